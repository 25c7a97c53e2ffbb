/*
 * Plays a touch script against a demo scene and checks that a button tap opens the door fully and
 * a drag then closes it. The fixture applies the project settings to a runtime; the test loads the
 * scene, hooks the button's events and steps the frames. Events and the widest opening are
 * gathered on the way, because the final closed state would not show that the door had ever
 * opened.
 */
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_manager.h"
#include "kits/buttons/st_collider_button.h"
#include "kits/interactibles/open_close_interactible.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

using testing_support::AssetsDir;

class DoorButtonDemoTest : public ::testing::Test {
 protected:
  DoorButtonDemoTest() {
    scenes = sandbox.ApplyProjectSettings(runtime);
  }
  ~DoorButtonDemoTest() override {
    // The runtime shuts down while the scene manager still exists. Left to member order, the
    // manager, declared last, would be destroyed first.
    runtime.Shutdown();
    scenes.reset();
  }

  testing_support::GameSandbox sandbox{"door-demo"};
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
};

}  // namespace

TEST_F(DoorButtonDemoTest, TheScriptPressesTheButtonOpensTheDoorAndDragsItClosed) {
  ASSERT_TRUE(scenes);
  const std::string error =
      engine::SceneManager::LoadSceneFileNow(AssetsDir() + "/scenes/door_button_demo.scene.json", "door_button_demo");
  ASSERT_EQ(error, "");
  auto buttons = runtime.FindObjectsOfType<STColliderButton>();
  auto doors = runtime.FindObjectsOfType<OpenCloseInteractible>();
  ASSERT_EQ(buttons.size(), 1u);
  ASSERT_EQ(doors.size(), 1u);
  OpenCloseInteractible* door = doors[0];
  std::vector<std::string> events;
  // Makes one handler per event that appends its name, so the vector keeps the order of the calls
  // as well as their number.
  auto record = [&events](const char* name) {
    return [&events, name](STColliderButton*, STTouch*) { events.emplace_back(name); };
  };
  buttons[0]->OnSTColliderButtonPress.Add(record("press"));
  buttons[0]->OnSTColliderButtonRelease.Add(record("release"));
  buttons[0]->OnSTColliderButtonCancel.Add(record("cancel"));

  ASSERT_TRUE(testing_support::PlayTouchScript(AssetsDir() + "/scripts/door_button_demo.touches"));
  float widest = 0.0f;
  // 360 frames of 1/60 s give the script 6 seconds.
  for (int i = 0; i < 360; ++i) {
    runtime.Frame(1.0f / 60.0f);
    widest = std::max(widest, door->_currentOpenT);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
  EXPECT_FLOAT_EQ(widest, 1.0f) << "the tap opened the door fully";
  EXPECT_TRUE(door->_playerDidDrag);
  EXPECT_FALSE(door->_playerWantsOpen) << "released over the door, low and flicked down";
  EXPECT_FLOAT_EQ(door->_currentOpenT, 0.0f) << "dragged closed";
  EXPECT_LT(door->GetOpenAmount(), 0.0f) << "reads as closed";
}
