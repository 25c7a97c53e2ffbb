/*
 * Drives the tea machine from its closed top to its ending with scripted fingers on a fixed clock,
 * and judges it by the step index, the logged sounds and the sections' states. The step index is 0
 * while opening, 1 while lining up the sections, 2 while pumping, 3 during the ending and -1
 * afterwards. Each test loads and starts its own machine. The helpers that reach the later steps
 * leave finger 0 holding the top, so a test releases it only to see what letting go does.
 */
#include "tests/rooms/topfloor_puzzles/tea_machine_scene.h"

#include <array>
#include <vector>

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
  // PullOpen never lifts its finger, so this step is reached with the top still held.
  EXPECT_EQ(Step(), 1);  // the unlock
  Frames(20);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Section(i).IsVisible()) << i;
  EXPECT_GT(Machine()->open.GetOpenAmmount(), 0.7f);
}

TEST_F(TeaMachineTest, LettingGoOfTheMachineClosesItAndHidesTheSectionsAgain) {
  LoadMachine();
  Start();
  // Stops at 1.3 instead of 3.2, so the release comes while the sections are still popping out one
  // after another.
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
  // The limit of 60 frames makes a section that never sticks fail the assertion below instead of
  // hanging the test.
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

// The two holds lie well to either side of the 0.1 s limit, so a frame more or less cannot change
// the outcome.
INSTANTIATE_TEST_SUITE_P(Holds, StuckTimes, ::testing::Values(StuckCase{0.02f, false}, StuckCase{0.3f, true}));

TEST_F(TeaMachineTest, APressBesideTheClosedMachineBouncesTheBall) {
  LoadMachine();
  Start();
  // Three units to the side the finger misses the machine, so the ball answers and no press sound
  // is logged.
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
  // Finger 1 is still down here, so lifting finger 0 must stay silent.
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

namespace cube_tests {
namespace {

struct CouplingCase {
  std::vector<int> order;
  int turned;
  std::array<float, 3> factors;  // each section's turn per degree of the turned one's own
};

class Couplings : public TeaMachineScene, public ::testing::WithParamInterface<CouplingCase> {};

TEST_P(Couplings, TurningASectionTurnsThoseListedBeforeItByTheRunningProductInAlternatingDirections) {
  LoadMachine();
  Start();
  OpenAndHold();
  ASSERT_EQ(Step(), 1);
  // Replaced only after opening, so that each case sets its own coupling whatever order the
  // machine was built with.
  Machine()->unlockByDragSequence._affectanceList = GetParam().order;
  std::array<float, 3> before{};
  for (int i = 0; i < 3; ++i) before[static_cast<std::size_t>(i)] = Turn(i);
  TurnSection(GetParam().turned, 10.0f);
  const float own = Turn(GetParam().turned) - before[static_cast<std::size_t>(GetParam().turned)];
  // A swipe gives only roughly the 10 degrees asked for, so the other sections are measured
  // against the turn that really happened.
  ASSERT_NEAR(own, 10.0f, 0.5f);
  for (int i = 0; i < 3; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    EXPECT_NEAR(Turn(i) - before[k], GetParam().factors[k] * own, 1e-3f * std::fabs(own) + 1e-4f) << i;
  }
}

// The factors belong to places in the order, not to sections: the first listed turns by -1.5 and
// the second by 6.1845 when a later one is turned. With order 2, 0, 1, turning section 1 by 10
// degrees turns section 2 by -15 and section 0 by about 61.8. Sections listed after the turned one
// stay still, hence the zeros.
INSTANTIATE_TEST_SUITE_P(Orders, Couplings,
                         ::testing::Values(CouplingCase{{2, 0, 1}, 1, {6.1845f, 1.0f, -1.5f}},
                                           CouplingCase{{2, 0, 1}, 2, {0.0f, 0.0f, 1.0f}},
                                           CouplingCase{{2, 0, 1}, 0, {1.0f, 0.0f, -1.5f}},
                                           CouplingCase{{0, 1, 2}, 2, {-1.5f, 6.1845f, 1.0f}}));

TEST_F(TeaMachineTest, SectionsHeldInLineForTheSolveTimeUnlockTheMachineAndStartThePumping) {
  LoadMachine();
  Start();
  OpenAndHold();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Section(i).isPupilOpen) << i;  // the template's turns differ
  AlignSections();
  // At 0.6 s the indication has started but the solve time is still running; the further 1.6 s
  // below carries it past the end.
  Seconds(0.6f);
  EXPECT_TRUE(Logged("topfloor: sound alignedSegments_indicationStartEffect"));
  EXPECT_EQ(Step(), 1);
  Seconds(1.6f);
  EXPECT_TRUE(Logged("topfloor: sound alignedIndicationEndEffect"));
  EXPECT_EQ(Step(), 2);
  EXPECT_TRUE(Logged("topfloor: sound pumping_appearEffect"));
  EXPECT_TRUE(Machine()->legs.areLegsUnfolded);
  EXPECT_FALSE(Machine()->open.IsPopingEnabled());
}

TEST_F(TeaMachineTest, BreakingTheLineDuringTheSolveTimeStartsTheCountOver) {
  LoadMachine();
  Start();
  OpenAndHold();
  AlignSections();
  Seconds(1.0f);
  ASSERT_GT(Machine()->unlockByDragSequence._solvedTime, 0.0f);
  // The front of the order has nothing listed before it, so this turn moves that section alone and
  // leaves the others in line.
  TurnSection(Machine()->unlockByDragSequence._affectanceList.front(), 90.0f);
  EXPECT_TRUE(Logged("topfloor: sound alignedSegments_indicationEndEffect"));
  EXPECT_EQ(Machine()->unlockByDragSequence._solvedTime, 0.0f);
  Seconds(2.0f);
  EXPECT_EQ(Step(), 1);
}

TEST_F(TeaMachineTest, TwoSectionsFacingOppositeWaysCountAsInLine) {
  LoadMachine();
  Start();
  OpenAndHold();
  AlignSections();
  // A half turn keeps the section on the same line, so the solve time completes as if it had not
  // been turned.
  TurnSection(Machine()->unlockByDragSequence._affectanceList.front(), 180.0f);
  Seconds(2.2f);
  EXPECT_EQ(Step(), 2);
}




// Strokes for finger 0, which must already be holding the top. PushDown ends at height 0.2, where
// PullUp begins, so the two have to alternate or the finger jumps. The wait after each slide gives
// the top time to follow.
class PumpingTest : public TeaMachineScene {
 protected:
  void PushDown(const engine::Vector3& up) {
    Slide(up, OnTable(0, 0.2f, 0), 0.3f);
    Seconds(0.3f);
  }
  void PullUp(const engine::Vector3& up) {
    Slide(OnTable(0, 0.2f, 0), up, 0.3f);
    Seconds(0.3f);
  }
  float Pumped() const { return Machine()->pumpingSequence.pumpingTime(); }
};

TEST_F(PumpingTest, TenHalfStrokesFromTheFirstPullFinishThePumpingWithRisingFeedback) {
  LoadMachine();
  Start();
  const engine::Vector3 up = OpenUnlockAndHold();
  ASSERT_EQ(Step(), 2);
  EXPECT_EQ(Count("topfloor: sound pumping_pumpingUpEffect"), 1);  // the held finger reads low for a moment
  // One upward half stroke is already counted on entry, so five pushes and four pulls make the
  // ten. The last push ends the pumping, which is why no pull follows it.
  for (int i = 0; i < 5 && Step() == 2; ++i) {
    PushDown(up);
    if (i < 4) PullUp(up);
  }
  EXPECT_EQ(Count("topfloor: sound pumping_pumpingDownEffect"), 5);
  EXPECT_EQ(Count("topfloor: sound pumping_pumpingUpEffect"), 5);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(Count("topfloor: the tea machine's pump feedback at semitone " + std::to_string(n)), 1) << n;
  }
  EXPECT_EQ(Step(), 3);
  EXPECT_FALSE(Machine()->open.IsPulling());  // the pumping lets the fingers go
}

TEST_F(PumpingTest, WobblingMidwayOrPushingTwiceWithoutAPullCountsNothingMore) {
  LoadMachine();
  Start();
  const engine::Vector3 up = OpenUnlockAndHold();
  const float first = Pumped();
  for (int i = 0; i < 4; ++i) {
    // Going between 3.2 and 2.4 never gets low enough to count as a push.
    Slide(up, OnTable(0, 2.4f, 0), 0.2f);
    Slide(OnTable(0, 2.4f, 0), up, 0.2f);
  }
  EXPECT_EQ(Pumped(), first);
  PushDown(up);
  const float pushed = Pumped();
  EXPECT_GT(pushed, first);
  // Rising only to 2.4 does not count as a pull, so the push that follows has no new pull before
  // it and adds nothing.
  Slide(OnTable(0, 0.2f, 0), OnTable(0, 2.4f, 0), 0.3f);
  Seconds(0.3f);
  Slide(OnTable(0, 2.4f, 0), OnTable(0, 0.2f, 0), 0.3f);
  Seconds(0.3f);
  EXPECT_EQ(Pumped(), pushed);
}

TEST_F(PumpingTest, AStrokeWithoutAFingerOnTheMachineCountsNothing) {
  LoadMachine();
  Start();
  const engine::Vector3 up = OpenUnlockAndHold();
  const float first = Pumped();
  Release(up);
  Seconds(1.0f);  // the top springs to its rest height by itself
  // Lowering the rest height makes the top sink with no finger on it, the same movement as a push
  // but without a hold.
  Machine()->open.openNonInteractedTarget = 0.0f;
  Seconds(1.0f);
  EXPECT_EQ(Pumped(), first);
}

}  // namespace
}  // namespace cube_tests

namespace cube_tests {
namespace {

TEST_F(TeaMachineTest, ThroughTheEndingAPullNoLongerOpensTheMachine) {
  LoadMachine();
  Start();
  // Jumps straight to the ending, so the test needs no unlocking or pumping first.
  Machine()->SetSequenceIndex(3);
  Frames(1);
  ASSERT_EQ(Step(), 3);
  ASSERT_NE(Machine()->open.state(), TopFloorSequenceState::None);
  EXPECT_FALSE(Machine()->CanOpenTeaMachine());
  PullOpen(3.2f, 1.0f);
  Seconds(0.5f);
  // The top rests where nobody pulls it instead of following the finger up.
  EXPECT_NEAR(Machine()->open.currentDistance(), Machine()->open.openNonInteractedTarget, 0.01f);
}

TEST_F(TeaMachineTest, AfterTheLastStepTheMachineCannotBeOpened) {
  LoadMachine();
  Start();
  Machine()->SetSequenceIndex(3);
  Seconds(8.5f);  // the ending's duration
  EXPECT_EQ(Step(), -1);
  EXPECT_FALSE(Machine()->CanOpenTeaMachine());
}

}  // namespace
}  // namespace cube_tests
