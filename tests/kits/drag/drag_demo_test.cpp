/*
 * Plays the drag demo from end to end: it loads the scene file, starts a recorded touch script,
 * runs the frame loop and checks where a 2D and a 3D toy end up. The fixture supplies the sandbox,
 * the runtime and the scene manager that loading relies on.
 */
#include <gtest/gtest.h>


#include <string>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_manager.h"
#include "kits/drag/touch_controller_2d.h"
#include "tests/support/game_sandbox.h"

namespace {

using testing_support::AssetsDir;

class DragDemoTest : public ::testing::Test {
 protected:
  DragDemoTest() {
    scenes = std::make_unique<engine::SceneManager>(runtime, std::vector<engine::BuildScene>{});
  }
  ~DragDemoTest() override {
    // The runtime shuts down while the scene manager that was built on it still exists.
    runtime.Shutdown();
    scenes.reset();
  }

  testing_support::GameSandbox sandbox{"drag",
                                       AssetsDir(), engine::Screen::kDesktopWidth, engine::Screen::kDesktopHeight};
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
};

}  // namespace

TEST_F(DragDemoTest, TheScriptDragsBothToysTowardsTheFingersEndPoints) {
  const std::string error =
      engine::SceneManager::LoadSceneFileNow(AssetsDir() + "/scenes/drag_demo.scene.json", "drag_demo");
  ASSERT_EQ(error, "");
  ASSERT_TRUE(testing_support::PlayTouchScript(AssetsDir() + "/scripts/drag_demo.touches"));
  engine::GameObject* toy2D = runtime.FindGameObject("Toy2D");
  engine::GameObject* toy3D = runtime.FindGameObject("Toy3D");
  ASSERT_NE(toy2D, nullptr);
  ASSERT_NE(toy3D, nullptr);
  auto* controller = runtime.FindGameObject("Room")->GetComponent<zanthe::TouchController2D>();
  ASSERT_NE(controller, nullptr);
  bool draggedSeen = false;
  // 240 frames of 1/60 s make four seconds. The drag is over by the end, so seeing it once on the
  // way is remembered in draggedSeen.
  for (int frame = 0; frame < 4 * 60; ++frame) {
    runtime.Frame(1.0f / 60.0f);
    draggedSeen = draggedSeen || controller->IsPlayerDraggingObject();
  }
  EXPECT_TRUE(draggedSeen);
  // The fingers end two units from where they pressed; the toys follow most of the way.
  const engine::Vector3 p2 = toy2D->transform()->position();
  const engine::Vector3 p3 = toy3D->transform()->position();
  // The pulls are vertical and opposite: x stays within 0.3 of its column while the 2D toy rises
  // and the 3D toy sinks.
  EXPECT_NEAR(p2.x, -3.0f, 0.3f);
  EXPECT_GT(p2.y, 1.5f);
  EXPECT_NEAR(p3.x, 3.0f, 0.3f);
  EXPECT_LT(p3.y, -1.0f);
  EXPECT_FALSE(controller->IsPlayerDraggingObject()) << "both fingers were lifted";
}
