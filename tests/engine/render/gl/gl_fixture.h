#pragma once
// Offscreen renders of tiny scenes: a 64 x 64 screen, the real render phase with the GL
// renderer as its backend, and pixel checks with a tolerance. Skips (with the reason) where no
// offscreen GL can be had, unless ZANTHE_REQUIRE_GL is set, when that is a failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/math/color.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_surface.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace testing_support {

inline ::testing::AssertionResult NearColor(const engine::Color32& got, const engine::Color& want, int tolerance = 3) {
  const engine::Color32 w(want);
  const int d[3] = {got.r - w.r, got.g - w.g, got.b - w.b};
  for (int v : d) {
    if (v > tolerance || v < -tolerance) {
      return ::testing::AssertionFailure() << "pixel (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                           << ") is not near (" << int(w.r) << ", " << int(w.g) << ", " << int(w.b) << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

class GlRenderTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    engine::Screen::SetSize(kSize, kSize, 0.0f);
    std::string error;
    surface_ = engine::OffscreenSurface::Create(kSize, kSize, &error);
    if (!surface_) {
      if (std::getenv("ZANTHE_REQUIRE_GL") != nullptr) FAIL() << "no offscreen OpenGL: " << error;
      GTEST_SKIP() << "no offscreen OpenGL here (" << error << "); the render tests need EGL on Mesa";
    }
    renderer_ = engine::GlRenderer::Create(*surface_, engine::ShaderTable(), &error);
    ASSERT_TRUE(renderer_) << error;
    render_.SetBackend(renderer_.get());
  }

  void TearDown() override {
    render_.SetBackend(nullptr);
    engine::Screen::ResetToDefaults();
  }

  // A shader named after a generic program (the empty table maps such names to it).
  engine::Shader* ShaderFor(const std::string& program) {
    shaders_.push_back(std::make_unique<engine::Shader>(program));
    return shaders_.back().get();
  }

  engine::Material* MakeMaterial(const std::string& program, const engine::Color& color) {
    materials_.push_back(std::make_unique<engine::Material>(ShaderFor(program)));
    materials_.back()->SetColor("_Color", color);
    return materials_.back().get();
  }

  engine::Camera* MakeCamera(const std::string& name, const engine::Vector3& at, float depth = 0.0f) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetPosition(at);
    auto* camera = g->AddComponent<engine::Camera>();
    camera->SetDepth(depth);
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color::Blue());
    return camera;
  }

  // A unit quad facing the cameras (which look along +z), scaled.
  engine::MeshRenderer* MakeQuad(const engine::Vector3& at, float size, engine::Material* material, int layer = 0) {
    engine::GameObject* g = engine::GameObject::Create("Quad");
    g->transform()->SetPosition(at);
    g->transform()->SetLocalScale({size, size, 1});
    g->SetLayer(layer);
    g->AddComponent<engine::MeshFilter>()->SetSharedMesh(Quad());
    auto* r = g->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(material);
    return r;
  }

  engine::Mesh* Quad() {
    if (!quad_) {
      quad_ = std::make_unique<engine::Mesh>("quad");
      quad_->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
      quad_->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
      quad_->SetTriangles({0, 1, 2, 0, 2, 3});
    }
    return quad_.get();
  }

  // Runs one frame and reads the screen back.
  engine::PixelImage Frame() {
    runtime_.Frame(0.02f);
    return renderer_->ReadScreen();
  }

  engine::Runtime runtime_{engine::RuntimeOptions{0.02f}};
  engine::RenderSystem render_{runtime_};
  std::unique_ptr<engine::OffscreenSurface> surface_;
  std::unique_ptr<engine::GlRenderer> renderer_;
  std::vector<std::unique_ptr<engine::Shader>> shaders_;
  std::vector<std::unique_ptr<engine::Material>> materials_;
  std::unique_ptr<engine::Mesh> quad_;
};

}  // namespace testing_support
