#pragma once
// A render surface with no display: an OpenGL 3.3 core context on EGL's surfaceless platform
// (Mesa; llvmpipe when there is no GPU) drawing into a framebuffer object of its own.
#include <memory>
#include <string>

#include "engine/render/render_surface.h"

namespace engine {

class OffscreenSurface final : public RenderSurface {
 public:
  // Null, with the reason in *error, when EGL, its surfaceless platform or GL 3.3 core cannot
  // be had. Sizes below 1 become 1.
  static std::unique_ptr<OffscreenSurface> Create(int width, int height, std::string* error);
  ~OffscreenSurface() override;
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  bool MakeCurrent() override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  unsigned framebuffer() const override { return framebuffer_; }
  // Makes the framebuffer anew at the new size (its pixels are lost); the same size does nothing.
  void Resize(int width, int height);

  struct Egl;  // the display and context, defined with the code

 private:
  explicit OffscreenSurface(std::unique_ptr<Egl> egl);
  void MakeFramebuffer();
  void FreeFramebuffer();

  std::unique_ptr<Egl> egl_;
  int width_ = 1;
  int height_ = 1;
  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
  unsigned depthStencil_ = 0;
};

}  // namespace engine
