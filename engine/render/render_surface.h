#pragma once
// Where the screen's cameras draw: an offscreen buffer or a window. It owns the GL context the
// renderer draws with; the renderer only asks for it to be current and for its framebuffer.
namespace engine {

class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  // Makes the surface's context current on the calling thread; false when that fails.
  virtual bool MakeCurrent() = 0;
  // In pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The GL framebuffer object name the screen is drawn into (0: a window's own).
  virtual unsigned framebuffer() const = 0;
  // Shows the finished frame (a window swaps its buffers; offscreen keeps it to be read).
  virtual void Present() {}
};

}  // namespace engine
