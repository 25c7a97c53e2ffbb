// The demo room: a swiping camera over two screens, loaded from its scene file and driven by its
// touch script.
#include <gtest/gtest.h>

#include "core/camera/camera_target_controller.h"
#include "platform/tracking.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene_manager.h"
#include "kits/touch/simply_touch.h"
#include "tests/support/game_sandbox.h"
#include "tests/support/math_expect.h"

using namespace zanthe;

namespace {

using testing_support::AssetsDir;

TEST(CameraSwipeScene, TheScriptedSwipeArrivesAtTheSecondScreenWithTouchBackOn) {
  testing_support::GameSandbox sandbox("camera-scene");
  engine::Runtime runtime;
  engine::SceneManager scenes(runtime, {});
  // The loader returns an error text that is empty on success, so comparing with an empty string
  // prints the reason when loading fails.
  const std::string error =
      engine::SceneManager::LoadSceneFileNow(AssetsDir() + "/scenes/camera_swipe.scene.json", "camera_swipe");
  ASSERT_EQ(error, "");
  ASSERT_TRUE(testing_support::PlayTouchScript(AssetsDir() + "/scripts/camera_swipe.touches"));

  const auto controllers = runtime.FindObjectsOfType<CameraTargetController>();
  ASSERT_EQ(controllers.size(), 1u);
  CameraTargetController* controller = controllers.front();
  ASSERT_EQ(controller->targets.size(), 2u);
  // Three seconds at 60 frames a second leave room for the scripted touches, the pan and the
  // easing that follows it.
  for (int frame = 0; frame < 3 * 60; ++frame) runtime.Frame(1.0f / 60.0f);

  EXPECT_EQ(controller->GetCurrentTargetIndex(), 1);
  EXPECT_EQ(controller->GetCameraCurrentID(), 1);
  EXPECT_TRUE(controller->CameraTimeIsOne());
  ASSERT_NE(SimplyTouch::Instance(), nullptr);
  EXPECT_TRUE(SimplyTouch::Instance()->IsRunning()) << "touch is back on after the pan";
  // The tolerance allows for a camera that approaches its screen by easing and may still be a
  // little short of it.
  testing_support::ExpectNear(controller->transform()->position(),
                              controller->targets[1].transform->position(), 1e-2f);
  // The log holds the index of the screen being left, so a single 0 means one switch away from the
  // first screen and no accidental second one.
  EXPECT_EQ(Tracking::ScreenChanges(), std::vector<int>{0});
  runtime.Shutdown();
}

}  // namespace
