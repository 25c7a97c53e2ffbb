#include "engine/render/gl/window_surface.h"

#include <algorithm>

#include "engine/platform/window.h"

namespace engine {

bool WindowSurface::MakeCurrent() {
  window_.MakeCurrent();
  return true;
}

// A minimised window can report 0; the renderer's viewport wants at least a pixel.
int WindowSurface::width() const { return std::max(1, window_.pixelWidth()); }
int WindowSurface::height() const { return std::max(1, window_.pixelHeight()); }

}  // namespace engine
