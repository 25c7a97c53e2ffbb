// The renderer drawing into a window on a real X server (Xvfb, started here), read back at the
// frame's end, before the window driver shows it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/loop/runtime.h"
#include "engine/loop/window_driver.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/window_surface.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "tests/engine/platform/xvfb.h"

using namespace engine;

namespace {

// The test's camera shows 10 units over the height, so in a window of 120 pixels one unit is 12
// pixels.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The X server is shared by the whole suite, while the window, renderer and runtime are built anew
// for each test.
class WindowRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The server is kept as a raw static pointer, so release hands its ownership to
    // TearDownTestSuite, which deletes it. When no binary is found or the start fails it stays
    // null, and SetUp decides what that means for the test.
    if (const auto binary = test_support::FindOnPath("Xvfb")) server_ = test_support::Xvfb::Start(*binary).release();
    if (server_ == nullptr) return;
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("DISPLAY", server_->display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    // SDL picks its video driver and display from the environment during this call, so the
    // variables above must be set before it.
    SDL_InitSubSystem(SDL_INIT_VIDEO);  // held to the end, as in the window tests
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (server_ == nullptr) {
      // Where GL is required, a missing server must count as a failure, because a skip could go
      // unnoticed.
      if (std::getenv("ZANTHE_REQUIRE_GL") != nullptr) FAIL() << "no Xvfb to open a window on";
      GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs the xvfb package)";
    }
    Screen::ResetToDefaults();
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    std::string error;
    window_ = Window::Open(options, &error);
    ASSERT_NE(window_, nullptr) << error;
    // Each object built from here on refers to earlier ones: the surface to the window, the
    // renderer to the surface, the render system to the runtime. The order cannot be changed
    // freely, and TearDown undoes it from the other end.
    surface_ = std::make_unique<WindowSurface>(*window_);
    renderer_ = GlRenderer::Create(*surface_, ShaderTable(), &error);
    ASSERT_NE(renderer_, nullptr) << error;
    runtime_ = std::make_unique<Runtime>(RuntimeOptions{0.02f});
    render_ = std::make_unique<RenderSystem>(*runtime_);
    render_->SetBackend(renderer_.get());
    driver_ = std::make_unique<WindowDriver>(*runtime_, *window_, DriverOptions{});
    // The picture has to be taken here because the back buffer's contents are undefined once the
    // buffers are swapped.
    driver_->onFrameEnd = [this] { shown_ = renderer_->ReadScreen(); };
  }
  // Also runs when SetUp stopped early, so render_ may be null here. The backend is detached
  // before the renderer goes, so the render system is never left pointing at a destroyed one.
  void TearDown() override {
    driver_.reset();
    if (render_) render_->SetBackend(nullptr);
    render_.reset();
    runtime_.reset();
    renderer_.reset();
    surface_.reset();
    window_.reset();
    Screen::ResetToDefaults();
  }

  static inline test_support::Xvfb* server_ = nullptr;
  // Outlive the scene that draws them.
  Mesh quad_{"quad"};
  Shader shader_{"UnlitColor"};
  Material red_{&shader_};
  std::unique_ptr<Window> window_;
  std::unique_ptr<WindowSurface> surface_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<WindowDriver> driver_;
  Picture shown_;
};

TEST_F(WindowRenderTest, ARedQuadDrawnIntoTheWindowReadsBackRedWhereItsProjectionSays) {
  GameObject* eye = GameObject::Create("Camera");
  eye->transform()->SetPosition({0, 0, -10});
  auto* camera = eye->AddComponent<Camera>();
  camera->SetClearFlags(CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color::Blue());
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);

  quad_.SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
  quad_.SetTriangles({0, 1, 2, 0, 2, 3});
  red_.SetColor("_Color", Color::Red());
  GameObject* g = GameObject::Create("Quad");
  const Vector3 at(2, 1, 0);
  const float size = 3;
  g->transform()->SetPosition(at);
  g->transform()->SetLocalScale({size, size, 1});
  g->AddComponent<MeshFilter>()->SetSharedMesh(&quad_);
  g->AddComponent<MeshRenderer>()->SetSharedMaterial(&red_);

  ASSERT_TRUE(driver_->Step());
  ASSERT_EQ(shown_.width, window_->pixelWidth());
  ASSERT_EQ(shown_.height, window_->pixelHeight());
  // The quad's opposite corners in pixels. With a drawable of 160 by 120 they are (86, 54) and
  // (122, 90).
  const Vector3 lo = camera->WorldToScreenPoint(at - Vector3(size / 2, size / 2, 0));
  const Vector3 hi = camera->WorldToScreenPoint(at + Vector3(size / 2, size / 2, 0));
  int inside = 0;
  for (int y = 0; y < shown_.height; ++y) {
    for (int x = 0; x < shown_.width; ++x) {
      // Coverage is decided at pixel centres, hence the half.
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // A pixel within one pixel of an edge is neither in nor out and goes unchecked, since
      // rounding may colour it either way.
      const bool in = px > lo.x + 1 && px < hi.x - 1 && py > lo.y + 1 && py < hi.y - 1;
      const bool out = px < lo.x - 1 || px > hi.x + 1 || py < lo.y - 1 || py > hi.y + 1;
      const Color32 p = shown_.Pixel(x, y);
      if (in) {
        ++inside;
        EXPECT_TRUE(p.r > 250 && p.g < 5 && p.b < 5) << "inside at " << x << ", " << y;
      } else if (out) {
        EXPECT_TRUE(p.r < 5 && p.g < 5 && p.b > 250) << "outside at " << x << ", " << y;
      }
    }
  }
  // Guards against a loop that checked nothing: the quad should hold about 34 by 34 inner pixels.
  EXPECT_GT(inside, 100);
}

}  // namespace
