/*
 * Runs the HUD of the developer tools through real frames: the gestures that open it, its buttons,
 * the builder that makes its widgets, the subcomponents the manager runs and the level list. Input
 * is queued first and acts when a frame runs, so a check on input comes after Frame, Frames or
 * Tap. DebugHudTest installs the tools before the test body. DebugHudLevelsTest leaves that to the
 * test, which may boot the levels first or need the manager to be absent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/character_data.h"
#include "devtools/hud/debug_gui.h"
#include "devtools/hud/debug_manager.h"
#include "engine/object/scene.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/slider.h"
#include "tests/devtools/devtools_fixture.h"

namespace devtools_test {

enum class Flavour { Sweet, Sour, Bitter };

}  // namespace devtools_test

// A specialisation must stand in a namespace that encloses the template's own, so devtools_test is
// closed before it and opened again after. A name's place in the vector must match the
// enumerator's value: Sour is 1 and stands second.
template <>
struct zanthe::EnumNames<devtools_test::Flavour> {
  static const std::vector<std::string>& Get() {
    static const std::vector<std::string> names = {"Sweet", "Sour", "Bitter"};
    return names;
  }
};

namespace devtools_test {
namespace {

using engine::TouchPhase;
using zanthe::DebugManager;

class DebugHudTest : public DevtoolsTest {
 protected:
  // A fatal failure in Install makes the test framework skip the test body, so the tests use root
  // and manager without checking them.
  void SetUp() override { Install(); }
};

// A two-second hold is twenty times the 0.1 s threshold, so a HUD that toggled at each 0.1 s would
// flicker during it. Dropping to four fingers is enough to arm the next toggle.
TEST_F(DebugHudTest, FiveFingersHeldToggleTheHudOncePerHold) {
  EXPECT_FALSE(HudShown());
  Fingers(5, TouchPhase::Began);
  Frames(120);  // two seconds held
  EXPECT_TRUE(HudShown());
  // One finger lifted and put back: another 0.1 s of five fingers toggles again.
  Touch(4, TouchPhase::Ended, {920, 500});
  Frames(2);
  EXPECT_TRUE(HudShown());
  Touch(4, TouchPhase::Began, {920, 500});
  // 4 frames are 0.067 s, short of the threshold; the next 4 make 0.133 s, past it.
  Frames(4);
  EXPECT_TRUE(HudShown()) << "not yet 0.1 s";
  Frames(4);
  EXPECT_FALSE(HudShown());
}

TEST_F(DebugHudTest, FourOrSixFingersNeverOpenTheHud) {
  for (int count : {4, 6}) {
    SCOPED_TRACE(count);
    Fingers(count, TouchPhase::Began);
    Frames(60);
    EXPECT_FALSE(HudShown());
    // Lifting all the fingers lets the second round start from none rather than add to the first.
    Fingers(count, TouchPhase::Ended);
    Frames(2);
  }
}

TEST_F(DebugHudTest, QAndAHeldTogetherToggleTheHud) {
  engine::Input::QueueKey(engine::KeyCode::Q, true);
  Frames(3);
  EXPECT_FALSE(HudShown()) << "Q alone";
  engine::Input::QueueKey(engine::KeyCode::A, true);
  Frames(30);
  EXPECT_TRUE(HudShown());
  // Releasing one key of the pair arms the toggle again. The keys need no 0.1 s hold: the check
  // comes 2 frames, or 0.033 s, after A goes down.
  engine::Input::QueueKey(engine::KeyCode::A, false);
  Frames(2);
  engine::Input::QueueKey(engine::KeyCode::A, true);
  Frames(2);
  EXPECT_FALSE(HudShown());
}

TEST_F(DebugHudTest, TheHudButtonsShowTheConsoleAndTheCounter) {
  manager->SetHudActive(true);
  EXPECT_FALSE(manager->Logger->activeSelf());
  EXPECT_FALSE(manager->FPSCounter->activeSelf());
  Tap("HUD/Panels/Debug/Toggle Logger");
  Tap("HUD/Panels/Debug/Toggle FPS Counter");
  EXPECT_TRUE(manager->Logger->activeSelf());
  EXPECT_TRUE(manager->FPSCounter->activeSelf());
  Tap("HUD/Panels/Debug/Toggle Logger");
  EXPECT_FALSE(manager->Logger->activeSelf());
}

TEST_F(DebugHudTest, DisableDebugGuiKeepsTheHudClosedForTheRestOfTheProcess) {
  manager->SetHudActive(true);
  Tap("HUD/Panels/Debug/Disable Debug GUI");
  EXPECT_FALSE(HudShown());
  EXPECT_TRUE(DebugManager::isDisabled());
  // Both ways of opening the HUD are tried, for longer than either one needs.
  Fingers(5, TouchPhase::Began);
  engine::Input::QueueKey(engine::KeyCode::Q, true);
  engine::Input::QueueKey(engine::KeyCode::A, true);
  Frames(30);
  EXPECT_FALSE(HudShown());
}

TEST_F(DebugHudTest, TheBuilderNamesItsWidgetsAndMakesPanelsOnFirstUse) {
  zanthe::DebugGUI* builder = zanthe::DebugGUI::Instance();
  ASSERT_NE(builder, nullptr);
  // No starting value is passed, so the default of minus infinity applies and the slider takes (2
  // + 6) / 2 = 4.
  engine::Slider* slider = builder->Slider("Gain", 2.0f, 6.0f, nullptr);
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->value(), 4.0f) << "minus infinity starts in the middle";
  EXPECT_EQ(slider->gameObject()->name(), "Gain");
  EXPECT_EQ(slider->gameObject()->parent(), builder->panelGroup->gameObject()) << "the default panel";
  engine::Button* button = builder->Button("Go", nullptr, "Tuning");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->gameObject()->parent()->name(), "Tuning");
  // The same layout group pointer comes back, which shows that looking up a panel that exists
  // makes no second one.
  EXPECT_EQ(builder->FindPanel("Tuning"), button->gameObject()->parent()->GetComponent<engine::GridLayoutGroup>())
      << "found again, not made twice";
}

TEST_F(DebugHudTest, AnEnumerationDropdownListsTheMembersInDeclarationOrder) {
  // Starts at a member that is neither the initial choice nor the one picked later, so Bitter can
  // only arrive through the callback.
  Flavour chosen = Flavour::Sweet;
  engine::Dropdown* dropdown = zanthe::DebugGUI::Instance()->Dropdown<Flavour>(
      "Flavour", [&](Flavour f) { chosen = f; }, Flavour::Sour);
  ASSERT_NE(dropdown, nullptr);
  EXPECT_EQ(dropdown->options(), (std::vector<std::string>{"Sweet", "Sour", "Bitter"}));
  EXPECT_EQ(dropdown->value(), 1);
  dropdown->SetValue(2);
  EXPECT_EQ(chosen, Flavour::Bitter);
}

struct CountingSubcomponent : DebugManager::DebugSubcomponent {
  int starts = 0;
  int updates = 0;
  void Start() override { ++starts; }
  void Update() override { ++updates; }
};

TEST_F(DebugHudTest, ADebugSubcomponentStartsOnceAndUpdatesEveryFrame) {
  auto* sub = DebugManager::AddDebugSubcomponent<CountingSubcomponent>();
  ASSERT_NE(sub, nullptr);
  // Start has already run when AddDebugSubcomponent returns, before any frame; Update waits for
  // the frames.
  EXPECT_EQ(sub->starts, 1);
  Frames(3);
  EXPECT_EQ(sub->updates, 3);
}

class DebugHudLevelsTest : public DevtoolsTest {};

// Install is not called here, so there is no manager to own the subcomponent and the result is
// null.
TEST_F(DebugHudLevelsTest, NoSubcomponentIsMadeWithoutAManager) {
  EXPECT_EQ(DebugManager::AddDebugSubcomponent<CountingSubcomponent>(), nullptr);
}

TEST_F(DebugHudLevelsTest, TheHudListsTheLevelTableAndOpensALevel) {
  BootLevels(2);
  Install();
  manager->SetHudActive(true);
  Frame();
  engine::Transform* levels = root->transform()->Find("HUD/Panels/Levels");
  ASSERT_NE(levels, nullptr);
  // The list leaves out one scene of the build settings, hence the minus one.
  EXPECT_EQ(levels->childCount(), engine::SceneManager::sceneCountInBuildSettings() - 1) << "every level, no demo";
  Tap("HUD/Panels/Levels/7 Kitchen");
  // The load need not finish within the tap's own two frames, so up to five more are allowed.
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().buildIndex() == 7; }, 5));
  EXPECT_TRUE(HudShown()) << "the tools outlive the load";
}

// Copies the completion flags in list order, so a copy taken earlier stays as it was when the
// records change. CharacterData::Instance must not be null.
std::vector<bool> Completed() {
  std::vector<bool> flags;
  for (const auto& a : zanthe::CharacterData::Instance->achievementDataList) flags.push_back(a.isCompleted);
  return flags;
}

TEST_F(DebugHudLevelsTest, ToggleAchievementsTwiceRestoresEveryAchievement) {
  BootLevels(2);
  Install();
  ASSERT_NE(zanthe::CharacterData::Instance, nullptr);
  ASSERT_FALSE(zanthe::CharacterData::Instance->achievementDataList.empty());
  // With at least one achievement completed, the flip is checked from true to false as well.
  zanthe::CharacterData::Instance->achievementDataList.front().isCompleted = true;
  const std::vector<bool> before = Completed();
  manager->SetHudActive(true);
  Tap("HUD/Panels/Debug/Toggle Achiev.");
  // The toggle reloads the active scene, so the flags are read a few frames later and must have
  // survived the reload.
  Frames(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 2) << "reloaded";
  std::vector<bool> flipped = before;
  flipped.flip();
  EXPECT_EQ(Completed(), flipped);
  Tap("HUD/Panels/Debug/Toggle Achiev.");
  Frames(3);
  EXPECT_EQ(Completed(), before);
}

TEST_F(DebugHudLevelsTest, ToggleAchievementsWithoutAPlayerRecordOrScenesDoesNothing) {
  Install();
  ASSERT_EQ(zanthe::CharacterData::Instance, nullptr);
  manager->ToggleAchievementsStatus();
  Frame();
  EXPECT_EQ(zanthe::CharacterData::Instance, nullptr);
}

}  // namespace
}  // namespace devtools_test
