// A puzzle object's steps run one at a time: each step that completes itself is reported to the
// analytics host with its keys, the music moves one mask per step change, the window opens for
// the last step and the finish is saved, all in the frames the rules name.
#include <gtest/gtest.h>

#include "core/save/achievements.h"
#include "tests/rooms/topfloor/topfloor_fixture.h"
#include "tests/support/tracked_events.h"

using namespace topfloor_tests;
using engine::TouchPhase;

namespace {

// The fixture's default object has three steps. The helpers look the puzzle, record and room up
// again on each call, so they stay right after a reload within one test.
class MagicObjectTest : public TopFloorFixture {
 protected:
  // Sets the state directly, as a step that finishes itself would. Nothing is reported or advanced
  // by the call: the object notices the state in a later frame, so a Frames(1) has to follow. The
  // index is not range-checked here.
  void Complete(int step) { Puzzle()->steps[static_cast<std::size_t>(step)]->SetState(TopFloorSequenceState::Completed); }
  bool Finished() const { return Record()->GetInfo(TopFloorMagicObjectType::TeaMachine)->isFinished; }
  int MusicIndex() const { return Room()->musicSequencer->currentPuzzleTrackIndex(); }
  std::vector<std::string> AchievementsSent() {
    return testing_support::TrackedProperties(sandbox.host(), "Achievement Completed");
  }
};

// Forget() before each stage empties the journal and the host's calls, so every comparison covers
// the events of that one stage alone.
TEST_F(MagicObjectTest, EachSelfCompletedStepIsReportedAndTheNextActivatedInThatFrame) {
  Load();
  Puzzle()->StartSequence();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"window shapes 2 1", "activate 0"}));
  EXPECT_EQ(MusicIndex(), 0) << "the selection picks entry 0 and step 0 picks it again";

  Forget();
  Complete(0);
  Frames(1);
  EXPECT_EQ(Solves(), (std::vector<HostEvent>{{"User Solves Puzzle", Solved("", "TeaMachine", 0)}}));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"complete 0", "activate 1"}));
  EXPECT_EQ(MusicIndex(), 1);

  Forget();
  Complete(1);
  Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"complete 1", "activate 2", "window opens"}))
      << "the window opens as the last step starts";

  Forget();
  Complete(2);
  Frames(1);
  EXPECT_EQ(Solves(), (std::vector<HostEvent>{{"User Solves Puzzle", Solved("", "TeaMachine", 2)}}));
  // With no step running the index is -1, the same value NextSequence starts from.
  EXPECT_EQ(Puzzle()->GetCurrentSequenceIndex(), -1);
  EXPECT_TRUE(Finished()) << "saved in the frame the last step completes";
  // Steps 0 to 2 used entries 0 to 2, so the finish takes entry 3.
  EXPECT_EQ(MusicIndex(), 3) << "the finish selects entry n";

  Forget();
  // The last step still stands at Completed here. Were it ticked again, it would be reported a
  // second time within these frames.
  Frames(5);
  EXPECT_TRUE(Solves().empty()) << "a finished object ticks no step";
  EXPECT_TRUE(Finished());
}

// The check at the top of the loop runs before each completion, so the achievement may only appear
// in the frame after step 5 completes. The list with exactly one entry rules out a second report.
TEST_F(MagicObjectTest, TheTeaMachinesEndingStepUnlocksItsAchievementOnce) {
  Load(R"(, "stepCount": 6)");
  Puzzle()->StartSequence();
  for (int step = 0; step < 6; ++step) {
    EXPECT_TRUE(AchievementsSent().empty()) << "before step " << step;
    Complete(step);
    Frames(1);
  }
  EXPECT_EQ(AchievementsSent(), (std::vector<std::string>{R"({"Achievement":"puzzleTea"})"}));
  EXPECT_TRUE(Achievements::IsAchievementCompleted(Achievements::AchievementsList::puzzleTea));
}

// Step 1 completes during its own activation, yet the object makes one step change per frame. The
// first frame reports step 0 and stops at index 1; the second reports step 1 and activates step 2.
// There is no Forget() between them, so the final list holds both reports.
TEST_F(MagicObjectTest, AStepThatCompletesAsItStartsIsReportedInTheNextFrame) {
  Load(R"(, "instantStep": 1)");
  Puzzle()->StartSequence();
  Complete(0);
  Frames(1);
  EXPECT_EQ(Solves().size(), 1u);
  EXPECT_TRUE(Puzzle()->steps[1]->IsCompleted());
  EXPECT_EQ(Puzzle()->GetCurrentSequenceIndex(), 1) << "left in the next frame";
  Frames(1);
  EXPECT_EQ(Solves(), (std::vector<HostEvent>{{"User Solves Puzzle", Solved("", "TeaMachine", 0)},
                                              {"User Solves Puzzle", Solved("", "TeaMachine", 1)}}));
  EXPECT_TRUE(Puzzle()->steps[2]->IsActive());
}

TEST_F(MagicObjectTest, NextSequenceFromIdleStartsStepZeroAndMovesTheMusic) {
  Load();
  // Called by hand because StartSequence, which otherwise hands the tracks over, is left out. It
  // selects no entry itself, hence -1; NextSequence then moves both the step and the music from -1
  // to 0.
  Puzzle()->SetMusicTracks();
  EXPECT_EQ(MusicIndex(), -1);
  Puzzle()->NextSequence();
  EXPECT_TRUE(Puzzle()->steps[0]->IsActive());
  EXPECT_EQ(MusicIndex(), 0);
}

TEST_F(MagicObjectTest, HidingTheObjectResetsItsStepsSoItCanBePlayedAgain) {
  Load();
  Puzzle()->StartSequence();
  for (int step = 0; step < 3; ++step) {
    Complete(step);
    Frames(1);
  }
  ASSERT_TRUE(Finished());
  Puzzle()->OnHideMagicObject();
  for (RecordingStep* step : Puzzle()->steps) EXPECT_EQ(step->state(), TopFloorSequenceState::None);
  Forget();
  Puzzle()->StartSequence();
  EXPECT_TRUE(Puzzle()->steps[0]->IsActive());
  // The finish had moved the music to entry 3, so 0 shows that the list starts over rather than
  // running on.
  EXPECT_EQ(MusicIndex(), 0) << "the next showing hands the music its track again";
  EXPECT_TRUE(Finished()) << "a replayed puzzle keeps its flag";
}

TEST_F(MagicObjectTest, AnalyticsTextsOfStepIndices) {
  const std::pair<int, const char*> cases[] = {{0, "0"}, {5, "5"}, {10, "10"}, {11, "11"}, {12, "12"}};
  for (const auto& [index, text] : cases) EXPECT_EQ(TopFloorMagicObject::SequenceIndexText(index), text) << index;
}

// Touches: new presses while the object plays, every held finger routed by its phase, from the
// last held to the first.
TEST_F(MagicObjectTest, TouchesReachEveryPartByPhaseFromTheLastHeldToTheFirst) {
  // Both steps get every touch, not just the active step 0, which is why each finger appears twice
  // in the journal.
  Load(R"(, "stepCount": 2)");
  Puzzle()->StartSequence();
  Forget();
  Touch(0, TouchPhase::Began, 400, 500);
  Touch(1, TouchPhase::Began, 600, 500);
  Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"start 1 at step 0", "start 1 at step 1", "start 0 at step 0",
                                                 "start 0 at step 1"}));
  Forget();
  Touch(0, TouchPhase::Stationary, 400, 500);
  // Finger 1 is released and finger 0 held still. Walking from the last held finger means that
  // dropping finger 1 does not shift the entry still to be visited.
  Touch(1, TouchPhase::Ended, 600, 500);
  Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"end 1 at step 0", "end 1 at step 1", "update 0 at step 0",
                                                 "update 0 at step 1"}));
  EXPECT_EQ(Puzzle()->touchController->touches.size(), 1u) << "a released finger leaves the list";
}

// Finger 0 goes down while the only step runs and is still held when the puzzle finishes. Its
// release must reach the step all the same, or the step would keep a touch that never ends.
TEST_F(MagicObjectTest, AFingerPressedWhilePlayingIsEndedAfterThePuzzleStopped) {
  Load(R"(, "stepCount": 1)");
  Puzzle()->StartSequence();
  Touch(0, TouchPhase::Began);
  Frames(1);
  Complete(0);
  Frames(1);
  ASSERT_FALSE(Puzzle()->IsActive());
  Forget();
  Touch(0, TouchPhase::Ended);
  Touch(1, TouchPhase::Began);
  Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"end 0 at step 0"})) << "and a new finger is not taken";
}

TEST_F(MagicObjectTest, TheAverageTouchCountsAtMostTwentyFingersAndIsZeroWithoutTouches) {
  Load();
  Puzzle()->StartSequence();
  // Ten pairs mirrored about the object's point on the screen average to it; a 21st finger far
  // to the right would pull the mean over if it counted.
  for (int i = 0; i < 10; ++i) {
    // The pairs run from 490 and 510 out to 400 and 600, each averaging 500. With finger 20
    // included the mean would be (20 x 500 + 990) / 21, about 523, well outside the tolerance.
    Touch(2 * i, TouchPhase::Began, 500.0f - 10.0f * (i + 1), 500);
    Touch(2 * i + 1, TouchPhase::Began, 500.0f + 10.0f * (i + 1), 500);
  }
  Touch(20, TouchPhase::Began, 990, 500);
  Frames(1);
  const engine::Vector3 mean = Puzzle()->touchController->averagedTouchPosition();
  EXPECT_NEAR(mean.x, 0.0f, 1e-4f);
  EXPECT_NEAR(mean.y, 0.0f, 1e-4f);
  // The uncounted finger 20 is released too, since a finger still held would feed the average.
  for (int f = 0; f <= 20; ++f) Touch(f, TouchPhase::Ended);
  Frames(2);
  EXPECT_EQ(Puzzle()->touchController->averagedTouchPosition(), engine::Vector3::Zero());
}

}  // namespace
