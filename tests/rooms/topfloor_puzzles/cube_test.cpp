/*
 * Drives the magic cube through its steps in a small scene: step 0 is the inflating cube, 1 the
 * jumping one, 2 the unfolding one, 4 the knocking one and 5 the ending. A scene test loads the
 * room, starts the step it needs, then taps world points and advances the fixed 1/60 s clock.
 * Results are read from the puzzle's own state, the cube's step index and the logged sounds. The
 * log gathers lines over the whole test, so a sound's count is a running total. Matching of knock
 * patterns is checked apart, on plain messages without a scene.
 */
#include "tests/rooms/topfloor_puzzles/cube_scene.h"

#include <algorithm>

#include "rooms/topfloor_puzzles/topfloor_inflate_cube.h"
#include "rooms/topfloor_puzzles/topfloor_jump_cube.h"
#include "rooms/topfloor_puzzles/topfloor_knock_cube.h"
#include "rooms/topfloor_puzzles/topfloor_unfold_cube.h"

namespace cube_tests {
namespace {

// Takes the parents into account, so graphics under a hidden puzzle count as not shown even when
// active themselves; a null transform counts as not shown too.
bool Shown(const engine::Transform* t) { return t != nullptr && t->gameObject()->activeInHierarchy(); }

using CubeTest = CubeScene;

TEST_F(CubeTest, EachPuzzleShowsOnlyWhileItsStepRuns) {
  Load();
  auto* inflate = Puzzle<TopFloorInflateCube>();
  auto* jump = Puzzle<TopFloorJumpCube>();
  EXPECT_TRUE(Shown(Cube()->graphicsPivot.Get()));  // the closed cube stands on the table before
  EXPECT_FALSE(inflate->gameObject()->activeSelf());
  EXPECT_FALSE(jump->gameObject()->activeSelf());

  StartAt(0);
  EXPECT_EQ(Step(), 0);
  EXPECT_FALSE(Shown(Cube()->graphicsPivot.Get()));
  EXPECT_TRUE(Shown(inflate->graphicsPivot.Get()));
  EXPECT_FALSE(jump->gameObject()->activeSelf());

  Cube()->SetSequenceIndex(1);
  Frames(1);
  EXPECT_FALSE(Shown(inflate->graphicsPivot.Get()));
  EXPECT_TRUE(jump->gameObject()->activeSelf());
  EXPECT_FALSE(Puzzle<TopFloorUnfoldCube>()->gameObject()->activeSelf());
}

TEST_F(CubeTest, ShowingTheCubeWhileAStepRunsKeepsTheClosedCubeAway) {
  Load();
  StartAt(0);
  Cube()->OnShowMagicObject();
  EXPECT_FALSE(Shown(Cube()->graphicsPivot.Get()));
}

TEST_F(CubeTest, TheEndingShowsTheEmptiedKnockCubeAndServesTheFood) {
  Load();
  StartAt(5);
  EXPECT_EQ(Step(), 5);
  EXPECT_TRUE(Logged("topfloor: the cube's ending starts"));
  EXPECT_TRUE(Puzzle<TopFloorKnockCube>()->gameObject()->activeSelf());
  EXPECT_TRUE(Logged("topfloor: Cube Food Left lands on Plate Left"));
  Seconds(8.2f);  // the ending's duration
  EXPECT_EQ(Step(), -1);  // finished
}

TEST_F(CubeTest, AShortcutPuzzleIsSolvedOnTheFrameAfterItShowsAndServesTheFood) {
  Load(R"({"object": 1, "component": "TopFloorCube", "fields": {"inflateCube": {"puzzleBase": {"ref": 200}}}})",
       R"(,{"id": 200, "name": "Spawn Food", "components": [{"type": "TopFloorSpawnFoodCube"}]})");
  // Starts the sequence directly because StartAt also runs a frame, and here the moment before
  // that frame matters: step 0 and no food before it, step 1 and the food after it.
  Cube()->StartSequence();
  EXPECT_EQ(Step(), 0);
  EXPECT_FALSE(Logged("topfloor: Cube Food Left lands on Plate Left"));
  Frames(1);
  EXPECT_EQ(Step(), 1);
  EXPECT_TRUE(Logged("topfloor: Cube Food Left lands on Plate Left"));
}

TEST_F(CubeTest, HidingTheCubeResetsEveryStepAndHidesItsPuzzles) {
  Load();
  StartAt(1);
  auto* jump = Puzzle<TopFloorJumpCube>();
  ASSERT_TRUE(jump->gameObject()->activeSelf());
  Cube()->OnHideMagicObject();  // as the ceremony's ritual does
  Frames(1);
  EXPECT_FALSE(jump->gameObject()->activeSelf());
  for (TopFloorMagicObjectStep* step : Cube()->sequence()) EXPECT_EQ(step->state(), TopFloorSequenceState::None);
  EXPECT_EQ(jump->currentHitPoint(), jump->hitPoints);
}

// ---- inflate ----

struct TapGate {
  float distance;
  int level;
};
class InflateGate : public CubeScene, public ::testing::WithParamInterface<TapGate> {};

TEST_P(InflateGate, OnlyTapsWithinFiveOfTheCubeInflateIt) {
  Load();
  StartAt(0);
  auto* inflate = Puzzle<TopFloorInflateCube>();
  // Shifts the tap along x at the cube's own depth. The 60-degree, 16:9 camera is about 12.5 units
  // away, so half its view is nearly 13 units wide: even the tap at -6 lands on the screen and
  // misses by distance alone.
  Tap(inflate->graphicsPivot->position() + engine::Vector3{GetParam().distance, 0.0f, 0.0f});
  EXPECT_EQ(inflate->inflationLevel(), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(Distances, InflateGate,
                         ::testing::Values(TapGate{0.0f, 1}, TapGate{4.8f, 1}, TapGate{5.2f, 0}, TapGate{-6.0f, 0}));

class InflateTest : public CubeScene {
 protected:
  // Taps on the cube `n` times, 0.2 s apart.
  void Taps(int n) {
    auto* inflate = Puzzle<TopFloorInflateCube>();
    for (int i = 0; i < n; ++i) {
      Tap(inflate->graphicsPivot->position());
      // A tap already takes two frames, so they come off the pause: 10 frames more make 12, which
      // is 0.2 s from one press to the next.
      Seconds(0.2f - 2 * kFrame);
    }
  }
};

TEST_F(InflateTest, UninterruptedTappingAtTheTopBurstsItOnce) {
  Load();
  StartAt(0);
  auto* inflate = Puzzle<TopFloorInflateCube>();
  Taps(4);
  EXPECT_EQ(inflate->inflationLevel(), 4);
  EXPECT_FALSE(inflate->hasExploded());
  Taps(4);  // strain past 0.6 s at the top level
  EXPECT_TRUE(inflate->hasExploded());
  Taps(3);  // taps during the burst change nothing
  EXPECT_EQ(Count("topfloor: sound inflateCube_explodeEffect"), 1);
  EXPECT_EQ(Step(), 1);
}

// Strain has to come from uninterrupted tapping: once the cube deflates, the counter is back at
// zero, so separate rounds of taps do not add up to a burst.
TEST_F(InflateTest, APauseAtTheTopLevelResetsTheStrain) {
  Load();
  StartAt(0);
  auto* inflate = Puzzle<TopFloorInflateCube>();
  Taps(5);  // 0.5 s of strain at the top level: not yet a burst
  EXPECT_GT(inflate->timeTappedAtMaxLevel(), 0.0f);
  Seconds(1.0f);  // idle 0.5 s after the last inflation, then deflating
  EXPECT_EQ(inflate->timeTappedAtMaxLevel(), 0.0f);
  EXPECT_FALSE(inflate->hasExploded());
  EXPECT_EQ(Step(), 0);
}

TEST_F(InflateTest, TheConfettiSoundOutlivesThePuzzleThatHidItself) {
  Load();
  StartAt(0);
  auto* inflate = Puzzle<TopFloorInflateCube>();
  Taps(9);
  ASSERT_EQ(Step(), 1);
  EXPECT_FALSE(Shown(inflate->graphicsPivot.Get()));
  EXPECT_GT(inflate->confettiTimer(), 0.0f);  // still counting while hidden
  // The timer must run on after the graphics are hidden; if it stopped with them, it would stay
  // above zero and the check after this second would fail.
  Seconds(1.0f);
  EXPECT_LE(inflate->confettiTimer(), 0.0f);
}

// ---- jump ----

struct FirstLanding {
  const char* crackOnFirstLand;
  bool costs;
};
class JumpFirstLanding : public CubeScene, public ::testing::WithParamInterface<FirstLanding> {};

// Only the flag differs between the two runs: with true the air tap is taken, its sound plays and
// hit points are lost; with false the tap is ignored and the landing is free. The crash sound is
// required in both, since unchanged hit points mean nothing without a landing.
TEST_P(JumpFirstLanding, TheFirstLandingCostsOnlyWhenTheCubeCracksOnIt) {
  Load(std::string(R"({"object": 40, "component": "TopFloorJumpCube", "fields": {"crackOnFrirstLand": )") +
       GetParam().crackOnFirstLand + "}}");
  StartAt(1);
  auto* jump = Puzzle<TopFloorJumpCube>();
  Seconds(0.45f);  // in the air, past the touch pause of the start
  ASSERT_TRUE(jump->IsInAir());
  Tap(jump->centerPivot->position());  // an air tap hangs the cube, unless touches are ignored
  Seconds(1.0f);
  ASSERT_TRUE(Logged("topfloor: sound crashEffect"));
  EXPECT_EQ(jump->currentHitPoint() < jump->hitPoints, GetParam().costs);
  EXPECT_EQ(Logged("topfloor: sound tappEffect"), GetParam().costs);
}

INSTANTIATE_TEST_SUITE_P(Flags, JumpFirstLanding, ::testing::Values(FirstLanding{"true", true}, FirstLanding{"false", false}));

TEST_F(CubeTest, TapsOnTheLandedJumpCubeBurstItAfterItsHitPoints) {
  Load();
  StartAt(1);
  auto* jump = Puzzle<TopFloorJumpCube>();
  for (int hop = 0; hop < 4 && Step() == 1; ++hop) {
    Seconds(1.2f);  // landed
    Tap(jump->centerPivot->position());
  }
  Seconds(1.2f);
  EXPECT_EQ(Step(), 2);
  EXPECT_LE(jump->currentHitPoint(), 0.0f);
  EXPECT_TRUE(Logged("topfloor: sound confettiEffect"));
}

TEST_F(CubeTest, AFingerUnderTheFallingJumpCubeHoldsItUpAndLetsItGoAboveTheFinger) {
  Load();
  StartAt(1);
  auto* jump = Puzzle<TopFloorJumpCube>();
  Seconds(0.45f);
  ASSERT_TRUE(jump->IsInAir());
  const engine::Vector3 finger = OnTable(0.0f, 2.5f, 0.0f);  // straight below the rising cube
  Press(finger);
  Frames(1);
  ASSERT_TRUE(jump->IsPinned());
  float fastest = 0.0f;
  bool pushedUp = false;
  for (int i = 0; i < 240 && jump->IsPinned(); ++i) {
    Frames(1);
    fastest = std::max(fastest, jump->velocity().Magnitude());
    // Counts upward speed only at or below the finger's height, 1.03 + 2.5 = 3.53, so the cube's
    // first rise above the finger cannot satisfy it.
    pushedUp = pushedUp || (jump->velocity().y > 0.0f && jump->transform()->position().y <= finger.y);
  }
  EXPECT_TRUE(pushedUp);
  EXPECT_FALSE(jump->IsPinned());  // it passed above the finger, which is still down
  EXPECT_GT(jump->transform()->position().y, finger.y);
  EXPECT_LE(fastest, 30.0f + 1e-3f);
  Release(finger);
  Frames(1);
}

// ---- unfold ----

struct Rolls {
  const char* moves;  // W right-high, S right-low, E left-low, N left-high
  int dropped;
  bool countdown;
};
class UnfoldRolls : public CubeScene, public ::testing::WithParamInterface<Rolls> {};

TEST_P(UnfoldRolls, EachRollLeavesOrCoversAFace) {
  Load();
  StartAt(2);
  auto* unfold = Puzzle<TopFloorUnfoldCube>();
  for (const char* m = GetParam().moves; *m != '\0'; ++m) {
    const bool right = *m == 'W' || *m == 'S';
    const bool high = *m == 'W' || *m == 'N';
    const engine::Vector3 root = unfold->transform()->position();
    // The heights lie on either side of the table's 1.03: 1.6 is the high side and 0.6 the low
    // one. The root is read again for each move, so every tap is measured from where it is at that
    // moment.
    Tap({root.x + (right ? 0.9f : -0.9f), high ? 1.6f : 0.6f, root.z});
    Seconds(0.45f);
  }
  EXPECT_EQ(unfold->droppedFaceCount(), GetParam().dropped);
  EXPECT_EQ(Logged("topfloor: sound unfoldCube_endingStartEffect"), GetParam().countdown);
}

// A roll leaves behind the face the cube stood on and needs a face on the side it comes down on.
// WWWW goes once round: three rolls leave three faces, and the fourth would come down on the gap
// left by the first. WSE stops at two for the same reason, as after W and S that gap points to E.
// WSWSW leaves five of the six faces, which starts the countdown; the last E of WSWSWE covers the
// fifth again, so four remain while the start sound stays in the log.
INSTANTIATE_TEST_SUITE_P(Layouts, UnfoldRolls,
                         ::testing::Values(Rolls{"W", 1, false}, Rolls{"WE", 0, false},      // back onto the face left behind
                                           Rolls{"WWWW", 3, false},                          // no face ahead: refused
                                           Rolls{"WSE", 2, false}, Rolls{"WSWS", 4, false},
                                           Rolls{"WSWSW", 5, true},
                                           Rolls{"WSWSWE", 4, true}));  // covering a face again

TEST_F(CubeTest, CoveringAFaceDuringTheCountdownCancelsIt) {
  Load();
  StartAt(2);
  auto* unfold = Puzzle<TopFloorUnfoldCube>();
  for (const char* m = "WSWSWE"; *m != '\0'; ++m) {
    const bool right = *m != 'E';
    const engine::Vector3 root = unfold->transform()->position();
    Tap({root.x + (right ? 0.9f : -0.9f), *m == 'W' ? 1.6f : 0.6f, root.z});
    Seconds(0.45f);
  }
  EXPECT_EQ(Count("topfloor: sound unfoldCube_endingCancelEffect"), 1);
  // A time below zero stands for no countdown; the wait after it shows that the step is not solved
  // later either.
  EXPECT_LT(unfold->endingAnimationTime(), 0.0f);
  Seconds(3.0f);
  EXPECT_EQ(Step(), 2);
}

TEST_F(CubeTest, TheUnfoldedCubeThrowsItsBallAndIsSolvedAfterTheCountdown) {
  Load();
  StartAt(2);
  auto* unfold = Puzzle<TopFloorUnfoldCube>();
  for (const char* m = "WSWSW"; *m != '\0'; ++m) {
    const engine::Vector3 root = unfold->transform()->position();
    Tap({root.x + 0.9f, *m == 'W' ? 1.6f : 0.6f, root.z});
    Seconds(0.45f);
  }
  Tap(unfold->transform()->position());  // touches during the countdown's end roll nothing
  Seconds(2.0f);
  EXPECT_TRUE(Logged("topfloor: sound unfoldCube_spitOutBallEffect"));
  Seconds(1.0f);
  EXPECT_EQ(Step(), 3);
  EXPECT_EQ(unfold->droppedFaceCount(), 0);  // every face back on the cube
}

// ---- knock ----

struct Pattern {
  std::vector<float> knocked, message;
  bool matches;
};
class KnockPattern : public ::testing::TestWithParam<Pattern> {};

TEST_P(KnockPattern, TheLastKnocksFollowTheMessagesIntervals) {
  Message knocked, message;
  knocked.timeStamps = GetParam().knocked;
  message.timeStamps = GetParam().message;
  EXPECT_EQ(knocked.HasPattern(message), GetParam().matches);
}

// Only the intervals count, not the moment of the first knock, and their differences are added up.
// In the second case the intervals are 0.1 and 0.7 against 0.4 and 0.4, so 0.3 + 0.3 = 0.6 is over
// the limit of 0.45. The fifth adds up to 0.4 and passes, the sixth to 0.48 and fails.
INSTANTIATE_TEST_SUITE_P(
    Tolerances, KnockPattern,
    ::testing::Values(Pattern{{0, 0.4f, 0.8f}, {0, 0.4f, 0.8f}, true},
                      Pattern{{1, 1.1f, 1.8f}, {0, 0.4f, 0.8f}, false},               // one interval 0.3 off
                      Pattern{{0, 0.2f, 1, 1.4f, 1.8f}, {0, 0.4f, 0.8f}, true},       // the tail matches
                      Pattern{{0, 0.4f}, {0, 0.4f, 0.8f}, false},                     // too few
                      Pattern{{0, 0.6f, 0.8f}, {0, 0.4f, 0.8f}, true},                // 0.2 + 0.2 within 0.45
                      Pattern{{0, 0.64f, 0.8f}, {0, 0.4f, 0.8f}, false}));            // 0.24 + 0.24 past 0.45

class KnockTest : public CubeScene {
 protected:
  // Looks at the state between whole frames, so one entered and left within a single frame goes
  // unnoticed. The assertion ends only this helper: the test that called it runs on after a
  // failure.
  void WaitFor(TopFloorKnockCube::State state, float most = 8.0f) {
    auto* knock = Puzzle<TopFloorKnockCube>();
    for (float t = 0.0f; t < most && knock->state() != state; t += kFrame) Frames(1);
    ASSERT_EQ(knock->state(), state);
  }
  // Presses follow one another by `gap`, which also leaves nearly `gap` of silence after the last
  // release; the tests on how an answer ends count on that.
  void Knock(int times, float gap) {
    auto* knock = Puzzle<TopFloorKnockCube>();
    for (int i = 0; i < times; ++i) {
      Tap(knock->graphicsPivot->position());
      Seconds(gap - 2 * kFrame);
    }
  }
};

TEST_F(KnockTest, AWrongAnswerReplaysTheMessageAndARightOneMovesOn) {
  Load();
  StartAt(4);
  auto* knock = Puzzle<TopFloorKnockCube>();
  WaitFor(TopFloorKnockCube::State::PlayerKnocking);
  EXPECT_EQ(Count("topfloor: sound knockCube_messageBeepEffect"), 3);
  Knock(2, 0.4f);
  WaitFor(TopFloorKnockCube::State::Decided, 4.0f);
  EXPECT_TRUE(Logged("topfloor: the knock cube hears 2 knocks, wrong"));
  EXPECT_EQ(knock->answeredMessages(), 0);

  WaitFor(TopFloorKnockCube::State::PlayerKnocking);
  EXPECT_EQ(Count("topfloor: sound knockCube_messageBeepEffect"), 6);  // the same three knocks
  Knock(3, 0.15f);  // the right count passes, whatever the rhythm
  WaitFor(TopFloorKnockCube::State::Decided, 4.0f);
  EXPECT_EQ(knock->answeredMessages(), 1);
  WaitFor(TopFloorKnockCube::State::PlayerKnocking);
  EXPECT_EQ(Count("topfloor: sound knockCube_messageBeepEffect"), 10);  // the next message has four
}

TEST_F(KnockTest, KnocksAtTheSameMomentArePlayedOnePerFrame) {
  Load(R"({"object": 70, "component": "TopFloorKnockCube", "fields": {"messages": [{"timeStamps": [0, 0, 0, 0.5]}]}})");
  StartAt(4);
  WaitFor(TopFloorKnockCube::State::MessagePlayback);
  // Takes the count on arrival, since a beep may already have been logged by then. From there a
  // frame may add one at most, and the final total of four shows that no knock is dropped.
  int last = Count("topfloor: sound knockCube_messageBeepEffect");
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    const int now = Count("topfloor: sound knockCube_messageBeepEffect");
    EXPECT_LE(now - last, 1) << "frame " << i;
    last = now;
  }
  EXPECT_EQ(last, 4);
}

TEST_F(KnockTest, TouchingTheCubeWhileAMessageComesInBlocksItForThreeSeconds) {
  Load();
  StartAt(4);
  auto* knock = Puzzle<TopFloorKnockCube>();
  Seconds(0.5f);
  Tap(knock->graphicsPivot->position());
  EXPECT_TRUE(Logged("topfloor: sound knockCube_receivingMessageCancelEffect"));
  Seconds(3.0f);
  // The two checks bracket the block: still idle 3 s after the touch, then a message received
  // within 2 s more, so the touch delays the message and does not end the puzzle.
  EXPECT_EQ(knock->state(), TopFloorKnockCube::State::Idle);
  WaitFor(TopFloorKnockCube::State::MessageReceived, 2.0f);
}

TEST_F(KnockTest, ATouchDuringPlaybackCancelsItBackToIdle) {
  Load();
  StartAt(4);
  auto* knock = Puzzle<TopFloorKnockCube>();
  WaitFor(TopFloorKnockCube::State::MessagePlayback);
  Tap(knock->graphicsPivot->position());
  EXPECT_EQ(knock->state(), TopFloorKnockCube::State::Idle);
  EXPECT_EQ(knock->chargingTime(), 0.0f);
}

TEST_F(KnockTest, OnceTheKnocksMatchAQuarterSecondOfSilenceEndsTheAnswer) {
  Load();
  StartAt(4);
  WaitFor(TopFloorKnockCube::State::PlayerKnocking);
  // The pauses after the first two knocks are also longer than a quarter second, but they do not
  // end the answer because two knocks do not match yet.
  Knock(3, 0.4f);  // the last knock's release is 0.4 s behind: the answer has ended
  EXPECT_EQ(Puzzle<TopFloorKnockCube>()->state(), TopFloorKnockCube::State::Deciding);
}

TEST_F(KnockTest, AnUnmatchedAnswerWaitsTwoSecondsOfSilence) {
  Load();
  StartAt(4);
  WaitFor(TopFloorKnockCube::State::PlayerKnocking);
  Knock(2, 0.4f);
  // Nearly 0.4 s of silence already lies behind the second knock, so this makes about 1.6 s, still
  // short of two; the 0.6 s further on brings it to about 2.2 s.
  Seconds(1.2f);
  EXPECT_EQ(Puzzle<TopFloorKnockCube>()->state(), TopFloorKnockCube::State::PlayerKnocking);
  Seconds(0.6f);
  EXPECT_EQ(Puzzle<TopFloorKnockCube>()->state(), TopFloorKnockCube::State::Deciding);
}

}  // namespace
}  // namespace cube_tests
