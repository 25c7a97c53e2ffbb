// The title scene from the build list, played with touches: the play button opens the front
// doors and fades into the lobby at the title's own pace; other touches leave it be.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/platform/player_prefs.h"
#include "engine/scene/scene_manager.h"
#include "kits/touch/simply_touch.h"
#include "rooms/frontend/front_door.h"
#include "rooms/frontend/logo.h"
#include "rooms/frontend/title_camera.h"
#include "rooms/frontend/title_scene.h"
#include "tests/support/game_sandbox.h"

namespace {

using zanthe::LevelManager;
using zanthe::TitleScene;
using State = TitleScene::State;

class TitleSceneTest : public ::testing::Test {
 protected:
  // The static level manager is reset before the scene loads, so no level from an earlier test
  // counts as the previous one. The load is checked with EXPECT because a fatal assertion cannot
  // be used in a constructor.
  TitleSceneTest() {
    engine::PlayerPrefs::SetInt("cross_promotion_enabled", 0);  // no promotion service in tests
    scenes = sandbox.ApplyProjectSettings(runtime);
    LevelManager::ResetForTests();
    EXPECT_TRUE(engine::SceneManager::LoadScene("TitleScene"));
    // The load takes effect with a frame, so the title can be looked up only after this one.
    Frame();
  }
  ~TitleSceneTest() override { runtime.Shutdown(); }

  void Frame() { runtime.Frame(1.0f / 60.0f); }
  // Looked up on every call instead of being stored, because the scene changes during a test; null
  // when there is no game.
  TitleScene* title() { return zanthe::Game::Instance() != nullptr ? zanthe::Game::Instance()->title() : nullptr; }

  // Until the play button shows and has popped in.
  void ReachIdle() {
    // The limit of 300 frames is five seconds, after which the assertion below reports the state
    // that was reached.
    for (int i = 0; i < 300 && title()->state() != State::Idle; ++i) Frame();
    ASSERT_EQ(title()->state(), State::Idle);
    // Being idle is not enough for a press: these 50 frames, about 0.83 seconds, give the button
    // time to grow to its place.
    for (int i = 0; i < 50; ++i) Frame();
  }
  engine::Vector2 Button() {
    // The position is projected anew for each touch, so it stays right when the camera has moved.
    const engine::Vector3 p =
        zanthe::Game::Instance()->mainCamera->WorldToScreenPoint(title()->playButton->transform()->position());
    return {p.x, p.y};
  }
  void Touch(engine::TouchPhase phase, engine::Vector2 at) {
    // Every touch uses finger 0 and costs one frame. Tests that count frames start counting after
    // the frame that delivered the release.
    engine::Input::Queue({0, phase, at});
    Frame();
  }
  int TilesHidden() {
    int n = 0;
    // Only calls that pass false are counted; a later call with true takes nothing back.
    for (const auto& call : sandbox.host().CallsTo("ToggleGrownups")) n += !std::get<bool>(call.args[0]);
    return n;
  }

  // Declared first and so destroyed last, after the runtime and the scene manager that were set up
  // through it.
  testing_support::GameSandbox sandbox{"title"};
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
};

TEST_F(TitleSceneTest, ThePlayButtonOpensTheDoorsAndFadesIntoTheLobbyOverTheTitlesOwnTime) {
  ASSERT_NE(title(), nullptr);
  EXPECT_EQ(title()->state(), State::FadingIn);
  EXPECT_FALSE(title()->playButton->IsEnabled()) << "hidden until the camera has flown in";
  ReachIdle();
  EXPECT_TRUE(title()->titleCamera->IsIntroDone());
  EXPECT_TRUE(title()->isPlayingMusic());

  Touch(engine::TouchPhase::Began, Button());
  EXPECT_EQ(title()->state(), State::Idle) << "a press alone does nothing yet";
  Touch(engine::TouchPhase::Ended, Button());
  EXPECT_EQ(title()->state(), State::HidingGUI);
  EXPECT_FALSE(zanthe::SimplyTouch::Instance()->IsRunning());
  EXPECT_TRUE(title()->titleCamera->isMovingToHouse());
  EXPECT_FALSE(title()->logo->allowsTouches());
  EXPECT_EQ(TilesHidden(), 1);

  // Half a second later the fade-out starts; the title's own one-second time, not the level's.
  int hiding = 0;
  // The counter goes up once per frame run, so 30 means exactly half a second at 60 frames a
  // second. The limit ends the loop if the state never changes.
  for (; title()->state() == State::HidingGUI && hiding < 100; ++hiding) Frame();
  EXPECT_EQ(hiding, 30);
  EXPECT_EQ(title()->state(), State::FadingOut);
  // Fading out lasts a single frame as a state; the level manager then carries the transition.
  Frame();
  EXPECT_EQ(title()->state(), State::LoadingScene);
  LevelManager* levels = LevelManager::Instance();
  ASSERT_TRUE(levels->IsPreparingToLoadLevel());
  int fading = 0;
  for (; levels->GetTransitionAmount() < 1.0f && fading < 200; ++fading) Frame();
  // Sixty frames are the title's one second, with one frame of leeway for where the fade begins
  // and ends.
  EXPECT_NEAR(fading, 60, 1);
  EXPECT_TRUE(title()->frontDoor->IsFullyOpen()) << "the doors stand open when the screen is covered";

  // Up to ten seconds are allowed for the covered screen to give way to the lobby.
  for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().name() != "Lobby"; ++i) Frame();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Lobby");
  ASSERT_NE(LevelManager::GetPreviousLevel(), nullptr);
  EXPECT_EQ(LevelManager::GetPreviousLevel()->levelName, "Title");
}

TEST_F(TitleSceneTest, ReleasingThePlayButtonElsewhereKeepsTheTitle) {
  ReachIdle();
  Touch(engine::TouchPhase::Began, Button());
  ASSERT_NE(title()->playButton->touch, nullptr);
  EXPECT_FALSE(title()->titleCamera->HasTouch()) << "the title claimed it first";
  // The finger moves away in a frame of its own, so the button sees it leave before it lifts.
  Touch(engine::TouchPhase::Moved, {100.0f, 100.0f});
  Touch(engine::TouchPhase::Ended, {100.0f, 100.0f});
  EXPECT_EQ(title()->state(), State::Idle);
  EXPECT_EQ(title()->playButton->touch, nullptr);
  EXPECT_EQ(TilesHidden(), 0) << "the tiles stay";
  // A full second is twice the wait between an accepted press and the fade-out, so a late reaction
  // would show as well.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FALSE(title()->frontDoor->IsFullyOpen());
  EXPECT_TRUE(zanthe::SimplyTouch::Instance()->IsRunning());
}

TEST_F(TitleSceneTest, AFingerDraggingTheCameraCannotPressThePlayButton) {
  ReachIdle();
  // The start point has to miss the button and be one that the camera accepts, which the next
  // expectation confirms.
  const engine::Vector2 sky{300.0f, 1000.0f};
  Touch(engine::TouchPhase::Began, sky);
  EXPECT_TRUE(title()->titleCamera->HasTouch());
  // The finger rests on the button for two frames, giving it more than one chance to take a touch
  // that belongs to the camera.
  Touch(engine::TouchPhase::Moved, Button());
  Touch(engine::TouchPhase::Moved, Button());
  EXPECT_EQ(title()->playButton->touch, nullptr);
  Touch(engine::TouchPhase::Ended, Button());
  // One more frame after the release would bring out a delayed press.
  Frame();
  EXPECT_EQ(title()->state(), State::Idle);
  EXPECT_FALSE(title()->titleCamera->HasTouch());
}

}  // namespace
