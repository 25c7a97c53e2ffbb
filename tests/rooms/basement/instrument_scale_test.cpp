// The head's parts as they are held: a held part's bone grows and shrinks back when let go, a
// free part pulses on the song's beats, alternating large and small, and each touch plays the
// next note of the part's run; a wobbling jiggle bone feeds its controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "effects/jiggle_bone.h"
#include "engine/object/game_object.h"
#include "rooms/basement/interaction_instrument_eye.h"
#include "rooms/basement/interaction_instrument_touch.h"
#include "tests/rooms/basement/basement_song_fixture.h"

using namespace zanthe;

namespace {

// The mouth gets a bone controller made by the test, so the expected scales follow from the curves
// set here and not from the scene's data. Both selection curves end at 0.3 after half a second,
// and `scaleTarget` is where the result is read.
class InstrumentScaleTest : public testing_support::BasementSongFixture {
 protected:
  void SetUp() override {
    BasementSongFixture::SetUp();
    LoadLevel(kBasement);
    ASSERT_NE(Head(), nullptr);
    ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
    WakeHead();
    mouth = Head()->gameObject()->GetComponentInChildren<InteractionInstrumentTouch>();
    ASSERT_NE(mouth, nullptr);
    bone->scaleOnSelection = true;
    bone->scaleTime = 0.5f;
    bone->selectionScaleCurve = engine::AnimationCurve{{0.0f, 0.0f}, {1.0f, 0.3f}};
    bone->unselectionScaleCurve = engine::AnimationCurve{{0.0f, 0.0f}, {1.0f, 0.3f}};
    // The fixture owns the bone and the mouth only refers to it, so the bone has to live as long
    // as frames are run.
    mouth->boneController = engine::Handle<BoneControllerObject>(bone.get());
  }
  engine::Vector2 MouthOnScreen() { return OnScreen(*mouth->transform()); }

  std::unique_ptr<BoneControllerObject> bone = std::make_unique<BoneControllerObject>();
  InteractionInstrumentTouch* mouth = nullptr;
};

TEST_F(InstrumentScaleTest, AHeldPartGrowsToItsSelectedScaleWithoutPulseAndShrinksBackWhenLetGo) {
  Touch(engine::TouchPhase::Began, MouthOnScreen());
  Frames(kDt);
  ASSERT_TRUE(mouth->touch);
  Touch(engine::TouchPhase::Stationary, MouthOnScreen());
  // About a fifth of the half second, so the scale has left zero but is well short of 0.3.
  Frames(0.1f);
  EXPECT_GT(bone->scaleTarget, 0.0f);
  EXPECT_LT(bone->scaleTarget, 0.2f) << "it grows over the scale time";
  Frames(1.0f);
  EXPECT_NEAR(bone->scaleTarget, 0.3f, 0.01f) << "held, the beat's pulse is off";
  EXPECT_FLOAT_EQ(mouth->_selection._scaleWeightT, 1.0f);
  Touch(engine::TouchPhase::Ended, MouthOnScreen());
  Frames(kDt);
  Frames(1.0f);
  EXPECT_FLOAT_EQ(mouth->_selection._scaleWeightT, 0.0f);
  // A free part goes on pulsing, so the scale need not be zero here. The bound lies just above the
  // largest pulse of 0.15 and well below the held 0.3.
  EXPECT_LT(bone->scaleTarget, 0.16f) << "back to at most a beat's pulse";
}

TEST_F(InstrumentScaleTest, AFreePartPulsesOnTheBeatsAlternatingSmallAndLarge) {
  const int before = mouth->_currentBeat;
  // Starts the measuring at a fresh beat, so that the first peak is not taken from a pulse that is
  // already half over.
  ASSERT_TRUE(FramesUntil([&] { return mouth->_currentBeat > before; }, 1.0f)) << "the drums' beats reach the part";
  // Peaks of the next beats, each tagged with the size it was given.
  float small = 0.0f, large = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const int beat = mouth->_currentBeat;
    // Read before any frame runs, because the size belongs to the current beat and changes with
    // the next one.
    const bool big = mouth->_altBeatScale == mouth->alternatingBeatScale.y;
    float peak = 0.0f;
    // Ends with the beat, or after a second if no further beat comes, so a stopped song cannot
    // hang the test.
    for (float t = 0.0f; t < 1.0f && mouth->_currentBeat == beat; t += kDt) {
      Frames(kDt);
      // The frame just run may have started the next beat, whose scale must not count towards this
      // one's peak.
      if (mouth->_currentBeat == beat) peak = std::max(peak, bone->scaleTarget);
    }
    (big ? large : small) = std::max(big ? large : small, peak);
  }
  // With a small pulse of zero the ratio checked next would hold for nearly anything.
  EXPECT_GT(small, 0.01f);
  EXPECT_GT(large, small * 1.5f) << "the large pulse is about twice the small one";
  EXPECT_LE(large, 0.15f + 1e-4f);
}

// The drums carry other marker data after the switch, so the part has to leave the old beats and
// join the new ones. Checking only the new beats would miss a listener left behind on the old
// data.
TEST_F(InstrumentScaleTest, APartsBeatsFollowTheSongAcrossASwitch) {
  AudioMarkerData* first = Track(kDrums)->audioMarkerData.Get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(SpinAndSwitch(false));
  Frames(kDt);
  ASSERT_NE(Track(kDrums)->audioMarkerData.Get(), first);
  EXPECT_EQ(first->OnMarkerTrigger.Count(), 0u) << "nothing left listening on the first song's beats";
  const int before = mouth->_currentBeat;
  EXPECT_TRUE(FramesUntil([&] { return mouth->_currentBeat > before; }, 1.5f)) << "the new song's beats reach the part";
}

TEST_F(InstrumentScaleTest, APartWithoutSelectionScalingWritesNoScale) {
  bone->scaleOnSelection = false;
  // No curve here gives a negative scale, so an unchanged -1 shows that neither the press, the
  // hold, the release nor a beat wrote anything.
  bone->scaleTarget = -1.0f;
  Touch(engine::TouchPhase::Began, MouthOnScreen());
  Frames(0.5f);
  Touch(engine::TouchPhase::Ended, MouthOnScreen());
  Frames(1.0f);
  EXPECT_FLOAT_EQ(bone->scaleTarget, -1.0f);
}

TEST_F(InstrumentScaleTest, EachTouchPlaysTheNextNoteOfThePartsRun) {
  InstrumentNoteSequence notes;
  notes.noteSequences.resize(3);
  mouth->touchNotes = engine::Handle<InstrumentNoteSequence>(&notes);
  // `_currentNote` is the note that the next touch will play. The first tap plays note 0 and
  // leaves 1, and the third plays note 2 and wraps to 0.
  for (int expected : {1, 2, 0, 1}) {
    Tap(MouthOnScreen());
    EXPECT_EQ(notes._currentNote, expected);
  }
  // The mouth outlives this function but `notes` does not, so the handle is cleared before it can
  // dangle.
  mouth->touchNotes.Reset();
}

}  // namespace

namespace {

TEST_F(InstrumentScaleTest, AHeldEyesSocketGrowsOnItsOwnTimesWithoutTheBeat) {
  auto* eye = Head()->gameObject()->GetComponentInChildren<IntereactionInstrumentEye>();
  ASSERT_NE(eye, nullptr);
  BoneControllerObject socket;
  socket.scaleOnSelection = true;
  socket.scaleTime = 0.25f;
  socket.selectionScaleCurve = engine::AnimationCurve{{0.0f, 0.0f}, {1.0f, 0.2f}};
  socket.unselectionScaleCurve = engine::AnimationCurve{{0.0f, 0.0f}, {1.0f, 0.2f}};
  eye->eyeSocketController = engine::Handle<BoneControllerObject>(&socket);
  // Gives the eye beats to follow, so that a socket without a pulse is not just one that no beat
  // reached.
  eye->beatInstrument = Track(kDrums);
  const engine::Vector2 at = OnScreen(*eye->transform());
  Touch(engine::TouchPhase::Began, at);
  Frames(kDt);
  ASSERT_TRUE(eye->touch);
  Touch(engine::TouchPhase::Stationary, at);
  Frames(0.6f);
  EXPECT_NEAR(socket.scaleTarget, 0.2f, 0.01f);
  EXPECT_FLOAT_EQ(eye->_socketScale._scaleWeightT, 1.0f);
  Touch(engine::TouchPhase::Ended, at);
  Frames(kDt);
  float peak = 0.0f;
  for (float t = 0.0f; t < 1.5f; t += kDt) {
    Frames(kDt);
    // The shrinking takes a quarter second. Counting from 0.6 seconds on leaves it out and still
    // listens for beats during the remaining 0.9 seconds.
    if (t > 0.6f) peak = std::max(peak, socket.scaleTarget);
  }
  EXPECT_LT(peak, 0.005f) << "let go, the socket shrinks back and takes no pulse from the beats";
  eye->eyeSocketController.Reset();
}

}  // namespace

namespace {

TEST_F(InstrumentScaleTest, AWobblingJiggleBoneFeedsItsControllersJiggle) {
  engine::GameObject* child = engine::GameObject::Create("Mouth Jiggle");
  child->transform()->SetParent(mouth->transform(), false);
  mouth->jiggleBone = engine::Handle<JiggleBone>(child->AddComponent<JiggleBone>());
  Frames(0.5f);
  EXPECT_LT(bone->jiggleAmount.SqrMagnitude(), 1e-6f) << "a still head does not wobble";
  const engine::Vector3 from = Head()->transform()->position();
  for (int i = 1; i <= 5; ++i) {
    Head()->transform()->SetPosition(from + engine::Vector3{0.4f * static_cast<float>(i), 0.0f, 0.4f * static_cast<float>(i)});
    Frames(kDt);
  }
  float most = 0.0f;
  for (int i = 0; i < 20; ++i) {
    Frames(kDt);
    // A wobble swings through zero, so one frame could miss it; the largest of twenty is kept.
    most = std::max(most, bone->jiggleAmount.SqrMagnitude());
    // The head was moved along z as well as x, yet no wobble may reach the controller's z.
    EXPECT_FLOAT_EQ(bone->jiggleAmount.z, 0.0f);
  }
  EXPECT_GT(most, 1e-6f) << "moved, the bone wobbles and its controller takes the wobble";
  Head()->transform()->SetPosition(from);
}

}  // namespace
