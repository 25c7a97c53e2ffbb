// The rail-walk demo: the scene file and its touch script walk the player onto the second rail.
#include <gtest/gtest.h>

#include "core/rails/movement_controller_rail.h"
#include "core/rails/rail.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/platform/touch_script.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

// The test passes only if the player was seen past x 8 on the first rail and ends on the second,
// so a jump straight to the second rail would not do.
TEST(RailWalkScene, TheScriptedDragWalksOntoTheSecondRail) {
  testing_support::GameSandbox sandbox("rail-walk");
  engine::Runtime runtime;
  const std::string assets = testing_support::AssetsDir();
  ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(assets + "/scenes/rail_walk.scene.json", "rail_walk"), "");
  std::string error;
  auto script = engine::TouchScript::Load(assets + "/scripts/rail_walk.touches", &error);
  ASSERT_TRUE(script.has_value()) << error;
  // The length is read here because the next line moves the script into the input, which leaves
  // `script` without its contents.
  const float duration = script->duration();
  engine::Input::PlayScript(std::move(*script));

  auto walks = runtime.FindObjectsOfType<MovementControllerRail>();
  ASSERT_EQ(walks.size(), 1u);
  MovementControllerRail* walk = walks[0];
  Rail* first = runtime.FindGameObject("Rail A")->GetComponent<Rail>();
  Rail* second = runtime.FindGameObject("Rail B")->GetComponent<Rail>();
  bool walkedTheFirst = false;
  // The loop runs one second longer than the script, 60 more frames, so movement still under way
  // after the last touch can finish.
  for (int frame = 0; frame * (1.0f / 60.0f) < duration + 1.0f; ++frame) {
    runtime.Frame(1.0f / 60.0f);
    // This is noted during the loop, since the final state names just the second rail.
    if (walk->railMovementInfo().rail.Get() == first && walk->railMovementInfo().position.x > 8.0f) walkedTheFirst = true;
  }
  EXPECT_FALSE(walk->IsIdle());
  EXPECT_TRUE(walkedTheFirst);
  EXPECT_EQ(walk->railMovementInfo().rail.Get(), second);
  EXPECT_GT(walk->GetPlayerSplineTime(), 0.0f);
  runtime.Shutdown();
}
