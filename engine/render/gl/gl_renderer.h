#pragma once
// Draws the render state with OpenGL 3.3 core into a render surface: each camera into its
// target (the screen or a render texture) with its viewport, clear and culling mask, its draws
// in queue and sorting order, through the generic programs the shader table picks. Give it to
// the render system as its backend. No GL type appears here.
#include <memory>
#include <string>

#include "engine/render/gl/picture.h"
#include "engine/render/gl/shader_table.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_surface.h"

namespace engine {

class GlRenderer final : public RenderBackend {
 public:
  // Null with the reason in *error when the surface's context cannot be made current or the
  // programs do not build. The surface must outlive the renderer.
  static std::unique_ptr<GlRenderer> Create(RenderSurface& surface, ShaderTable table, std::string* error);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void BeginFrame() override;
  void DrawCamera(Camera& camera) override;
  void DrawHandDrawn(Camera& camera) override;
  void EndFrame() override;

  // The screen as the last frame left it.
  Picture ReadScreen();
  RenderSurface& surface() const;
  std::int64_t framesDrawn() const;

 private:
  struct Impl;
  explicit GlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
