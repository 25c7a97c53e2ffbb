#include "tests/rooms/topfloor_puzzles/tea_machine_scene.h"

namespace cube_tests {
namespace {

using Section = TopFloorTeaMachineSection;
using SectionState = TopFloorTeaMachineSection::State;
using TeaMachineTest = TeaMachineScene;

TEST_F(TeaMachineTest, PullingTheTopUpPopsTheSectionsOneByOneAndOpensTheMachine) {
  LoadMachine();
  Start();
  EXPECT_EQ(Step(), 0);
  EXPECT_FALSE(Section(0).IsVisible());
  PullOpen(3.2f, 2.0f);
  EXPECT_EQ(Count("topfloor: sound segment_plopEffect"), 3);
  EXPECT_EQ(Count("topfloor: sound opening_touchPressEffect"), 1);
  EXPECT_EQ(Step(), 1);  // the unlock
  Frames(20);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Section(i).IsVisible()) << i;
  EXPECT_GT(Machine()->open.GetOpenAmmount(), 0.7f);
}

TEST_F(TeaMachineTest, LettingGoOfTheMachineClosesItAndHidesTheSectionsAgain) {
  LoadMachine();
  Start();
  const engine::Vector3 up = PullOpen(1.3f, 1.5f);
  EXPECT_EQ(Machine()->open.currentSection(), 2);
  Release(up);
  Seconds(1.0f);
  EXPECT_EQ(Count("topfloor: sound opening_touchReleaseEffect"), 1);
  EXPECT_EQ(Machine()->open.currentSection(), 0);
  EXPECT_LT(Machine()->open.currentDistance(), 0.05f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Section(i).state, SectionState::InHiding) << i;
}

struct StuckCase {
  float holdSeconds;
  bool pops;
};

class StuckTimes : public TeaMachineScene, public ::testing::WithParamInterface<StuckCase> {};

// The first section sticks at its rim, 0.4 open; it pops only once held there for 0.1 s.
TEST_P(StuckTimes, ASectionStuckAtTheRimPopsOnlyAfterItsStuckTime) {
  LoadMachine();
  Start();
  const engine::Vector3 grab = OnTable(0, 0.5f, 0);
  Press(grab);
  Frames(1);
  const engine::Vector3 rim = OnTable(0, 0.55f, 0);
  Move(rim);
  for (int i = 0; i < 60 && Section(0).state != SectionState::Stuck; ++i) Frames(1);  // the spring reaches the rim
  ASSERT_EQ(Section(0).state, SectionState::Stuck) << Machine()->open.currentDistance() << " " << Machine()->open.IsPulling();
  Seconds(GetParam().holdSeconds);
  Release(rim);
  Frames(2);
  EXPECT_EQ(Count("topfloor: sound segment_plopEffect"), GetParam().pops ? 1 : 0);
  if (!GetParam().pops) {
    EXPECT_EQ(Section(0).state, SectionState::HidingFromStuck);
  }
}

INSTANTIATE_TEST_SUITE_P(Holds, StuckTimes, ::testing::Values(StuckCase{0.02f, false}, StuckCase{0.3f, true}));

TEST_F(TeaMachineTest, APressBesideTheClosedMachineBouncesTheBall) {
  LoadMachine();
  Start();
  Tap(OnTable(3.0f, 0.5f, 0));
  EXPECT_TRUE(Logged("topfloor: the tea machine's ball bounces 0.6"));
  EXPECT_FALSE(Logged("topfloor: sound opening_touchPressEffect"));
}

TEST_F(TeaMachineTest, OnlyTheFirstFingerSoundsThePressAndOnlyTheLastTheRelease) {
  LoadMachine();
  Start();
  Press(OnTable(0, 0.5f, 0), 0);
  Frames(1);
  Press(OnTable(0.3f, 0.6f, 0), 1);
  Frames(1);
  Release(OnTable(0, 0.5f, 0), 0);
  Frames(1);
  EXPECT_EQ(Count("topfloor: sound opening_touchPressEffect"), 1);
  EXPECT_EQ(Count("topfloor: sound opening_touchReleaseEffect"), 0);
  Release(OnTable(0.3f, 0.6f, 0), 1);
  Frames(1);
  EXPECT_EQ(Count("topfloor: sound opening_touchReleaseEffect"), 1);
}

}  // namespace
}  // namespace cube_tests
