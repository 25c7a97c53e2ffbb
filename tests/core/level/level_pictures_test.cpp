// The level scenes drawn offscreen: in every level's picture, its floor and each door in view
// show their own colours where the camera's projection puts them, so a person can find the way
// out of every room. Skips where no offscreen GL can be had (unless ZANTHE_REQUIRE_GL is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/host/game_types.h"
#include "core/level/level_manager.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/offscreen_surface.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Lit surfaces are their colour times a shade between 0.45 and 1: the pixel must be such a
// multiple of the colour.
::testing::AssertionResult Shows(const engine::Color32& pixel, const engine::Color& color) {
  const float p[3] = {pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f};
  const float c[3] = {color.r, color.g, color.b};
  const float cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
  const float shade = cc > 0 ? (p[0] * c[0] + p[1] * c[1] + p[2] * c[2]) / cc : 0.0f;
  float off = 0;
  for (int i = 0; i < 3; ++i) off = std::max(off, std::abs(p[i] - shade * c[i]));
  if (shade >= 0.4f && shade <= 1.05f && off < 0.04f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b)
                                       << ") is not a shade of (" << c[0] << ", " << c[1] << ", " << c[2] << ")";
}

class LevelPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LevelManager::ResetForTests();
    app::RegisterGameTypes();
    scenes = sandbox.ApplyProjectSettings(runtime);
    std::string error;
    surface = engine::OffscreenSurface::Create(kWidth, kHeight, &error);
    if (!surface) {
      if (std::getenv("ZANTHE_REQUIRE_GL") != nullptr) FAIL() << "no offscreen OpenGL: " << error;
      GTEST_SKIP() << "no offscreen OpenGL here (" << error << "); the pictures need EGL on Mesa";
    }
    auto table = engine::ShaderTable::Load(engine::AssetDatabase::root() + "/shaders/shader_table.json", &error);
    ASSERT_TRUE(table) << error;
    renderer = engine::GlRenderer::Create(*surface, std::move(*table), &error);
    ASSERT_TRUE(renderer) << error;
    render.SetBackend(renderer.get());
  }
  void TearDown() override {
    render.SetBackend(nullptr);
    runtime.Shutdown();
    scenes.reset();
    LevelManager::ResetForTests();
  }

  // The pixel where the camera sees a world point, or false when it is off the picture.
  bool PixelOf(const engine::Camera& camera, const engine::Vector3& world, const engine::PixelImage& image,
               engine::Color32& out) const {
    const engine::Vector3 s = camera.WorldToScreenPoint(world);
    if (s.z <= 0 || s.x < 2 || s.y < 2 || s.x > kWidth - 2 || s.y > kHeight - 2) return false;
    out = image.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    return true;
  }

  testing_support::GameSandbox sandbox{"level-pictures", testing_support::AssetsDir(), kWidth, kHeight};
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
  engine::RenderSystem render{runtime};
  std::unique_ptr<engine::OffscreenSurface> surface;
  std::unique_ptr<engine::GlRenderer> renderer;
};

TEST_F(LevelPicturesTest, EveryLevelShowsItsFloorAndTheDoorsInView) {
  for (int level = 1; level < engine::SceneManager::sceneCountInBuildSettings(); ++level) {
    if (engine::SceneManager::buildList()[level].name == "demo") continue;
    SCOPED_TRACE("build index " + std::to_string(level));
    LevelManager::ResetForTests();
    ASSERT_TRUE(engine::SceneManager::LoadScene(level));
    for (int i = 0; i < 60; ++i) runtime.Frame(1.0f / 60.0f);  // past the fade in
    const engine::PixelImage image = renderer->ReadScreen();
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    int doors = 0, floors = 0;
    for (engine::MeshRenderer* r : runtime.FindObjectsOfType<engine::MeshRenderer>()) {
      const std::string& name = r->gameObject()->name();
      if (name != "Door" && name != "Floor" && name != "Ground") continue;
      // A door's face towards the room; the floor a little in front of the camera.
      const engine::Bounds b = r->bounds();
      const engine::Vector3 at = name == "Door" ? b.center
                                                : engine::Vector3(camera->transform()->position().x, b.max().y,
                                                                  camera->transform()->position().z + 4);
      engine::Color32 pixel;
      if (!PixelOf(*camera, at, image, pixel)) continue;
      EXPECT_TRUE(Shows(pixel, r->sharedMaterial()->color())) << r->gameObject()->transform()->parent()->gameObject()->name();
      (name == "Door" ? doors : floors) += 1;
    }
    EXPECT_GE(doors, 1) << "a door in view";
    EXPECT_EQ(floors, 1);
  }
}

}  // namespace
