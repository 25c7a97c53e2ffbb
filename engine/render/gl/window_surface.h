#pragma once
// A render surface over the platform's window: its own GL context and default framebuffer.
// The window driver shows each frame after the frame's end, so Present leaves it to that swap.
#include "engine/render/render_surface.h"

namespace engine {

class Window;

class WindowSurface final : public RenderSurface {
 public:
  // The window must outlive the surface.
  explicit WindowSurface(Window& window) : window_(window) {}

  bool MakeCurrent() override;
  int width() const override;
  int height() const override;
  unsigned framebuffer() const override { return 0; }

 private:
  Window& window_;
};

}  // namespace engine
