// The cave's light and stars on the song's beats, with a stand-in for the singing head that
// only says whether it has woken and records what it is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/object/game_object.h"
#include "kits/audio/audio_hub.h"
#include "rooms/basement/basement_audio_hubs.h"
#include "rooms/basement/basement_camera.h"
#include "rooms/basement/basement_head_link.h"
#include "tests/rooms/basement/basement_song_fixture.h"

using namespace zanthe;

namespace {

// Replaces the room's singing head so that a test decides when it wakes by setting `awake`. Calls
// from the room's scripts are stored for the test to read and have no other effect.
class StandInHead : public engine::Component, public IBasementHead {
  ENGINE_OBJECT(StandInHead, engine::Component)

 public:
  bool awake = false;
  std::vector<BaseAnimationState> states;
  int brainResets = 0;
  // The value -1 marks that no tint was requested, since the test that reads these expects 1.0 and
  // 0.5.
  float tintTarget = -1.0f, tintTime = -1.0f;

  bool InstrumentsAreActive() const override { return awake; }
  void SetBaseAnimationState(BaseAnimationState state) override { states.push_back(state); }
  void BrainReset() override { ++brainResets; }
  void SetSkinTintTarget(float target, float time) override {
    tintTarget = target;
    tintTime = time;
  }
  void SetMonsterShadowMaterial(float, float) override {}
};

// An ear whose stretch is whatever the test sets, in place of one that has to be dragged.
class StandInEar : public engine::Component, public IOverStretch {
  ENGINE_OBJECT(StandInEar, engine::Component)

 public:
  float stretch = 0.0f;
  float OverStretchAmount() const override { return stretch; }
};

class BasementBackgroundTest : public testing_support::BasementSongFixture {
 protected:
  void SetUp() override {
    BasementSongFixture::SetUp();
    LoadLevel(kBasement);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use Background()
    // without checking it again.
    ASSERT_NE(Background(), nullptr);
    head = engine::GameObject::Create("Stand-in Head")->AddComponent<StandInHead>();
    // The level must be loaded first, as this overwrites the head belonging to the room that was
    // just created.
    CurrentBasement()->basementMonster = head;
    // The star patterns' counts live on the loaded asset: start from a fresh one.
    SongProgressionEffectObject* set = Background()->songEffectStars01.Get();
    set->currentEffectIndex = 0;
    for (BeatProgressionEffect& p : set->progressionEffectPatterns) p.currentCycle = 0;
    ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  }
  int Beat() const { return Background()->_currentBeat; }
  // Runs until the background has counted `beat` beats.
  bool UntilBeat(int beat) {
    // The song has about two beats a second, so 0.6 seconds for each missing beat, plus one beat
    // to spare, leaves some slack: from 0 to beat 20 the limit is 12.6 seconds for about 10 of
    // music. A count already reached returns true.
    return FramesUntil([&] { return Beat() >= beat; }, 0.6f * static_cast<float>(beat - Beat() + 1));
  }

  StandInHead* head = nullptr;
};

TEST_F(BasementBackgroundTest, BeatsBeforeTheHeadWakesDoNothingAndTheFirstAfterCountsAsBeatZero) {
  Frames(2.0f);  // four beats of the song
  EXPECT_EQ(Beat(), 0);
  EXPECT_FALSE(Background()->_firstBeatHasHappened);
  EXPECT_FLOAT_EQ(Background()->_ambienceLightValue, 0.0f);
  head->awake = true;
  // The count is the number of beats handled, so reaching 1 means that beat 0 has just had its
  // effect.
  ASSERT_TRUE(UntilBeat(1));
  EXPECT_TRUE(Background()->_firstBeatHasHappened);
  const float pitch = Track(kMelody)->masterPitch;
  EXPECT_NEAR(Background()->_extraAmbienceOnBeatTarget, pitch * Background()->ambienceAlternatingBeatScale.x, 1e-5)
      << "beat 0 is even and large";
  // The flag already describes the next even beat. Even beats alternate between the large scale x
  // and the small scale y, which makes beat 0 large and beat 2 small.
  EXPECT_FALSE(Background()->_largeAmbienceBeat);
  EXPECT_EQ(Background()->songEffectStars01->currectEffectPattern()->currentCycle, 1) << "and it is a fourth beat";
  ASSERT_TRUE(UntilBeat(3));
  EXPECT_NEAR(Background()->_extraAmbienceOnBeatTarget, pitch * Background()->ambienceAlternatingBeatScale.y, 0.02f)
      << "beat 2 is the small one";
  Frames(1.0f);
  EXPECT_GT(Background()->_ambienceLightValue, 0.1f) << "the cave lights up";
}

TEST_F(BasementBackgroundTest, APatternOfFourCyclesLastsFiveBeforeTheNextComes) {
  SongProgressionEffectObject* set = Background()->songEffectStars01.Get();
  ASSERT_EQ(set->progressionEffectPatterns[0].cyclesUntilNext, 4);
  head->awake = true;
  // Cycles are counted on beats 0, 4, 8, 12 and 16, which gives 5. A count of 20 means that beats
  // 0 to 19 are done, so the pattern is still the first; beat 20 is the next fourth beat, and
  // there the second pattern starts with its own cycle 1.
  ASSERT_TRUE(UntilBeat(20));
  EXPECT_EQ(set->currentEffectIndex, 0) << "five cycles of four beats";
  EXPECT_EQ(set->progressionEffectPatterns[0].currentCycle, 5);
  ASSERT_TRUE(UntilBeat(21));
  EXPECT_EQ(set->currentEffectIndex, 1);
  EXPECT_EQ(set->progressionEffectPatterns[1].currentCycle, 1);
  // The new pattern's colour change sets out from the colour the old one was heading for, which
  // avoids a jump.
  EXPECT_EQ(set->previousColor, set->progressionEffectPatterns[0].targetColor);
}

TEST_F(BasementBackgroundTest, BeatsFollowTheSongAcrossASwitchAndLeaveTheMarkersTheyJoined) {
  head->awake = true;
  // Kept across the switch so that the test can later ask the first song's markers whether
  // anything still listens to them.
  AudioMarkerData* first = Background()->beatMarkers();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, Track(kDrums)->audioMarkerData.Get());
  FlickBrainRight();
  // While the brain spins the beats are not counted.
  Frames(0.3f);
  ASSERT_TRUE(Brain()->IsSpinning());
  const int during = Beat();
  Frames(0.5f);
  EXPECT_EQ(Beat(), during);
  // The checks that follow look at the moment the next song is ready, before any of its beats has
  // been counted; a later look would find the count above 0.
  ASSERT_TRUE(FramesUntil([] { return Switcher()._isReadyToPlayNext; }, 5.0f));
  ASSERT_EQ(Sequencer()->GetCurrentTrack(), 2);
  EXPECT_EQ(head->states.back(), BaseAnimationState::IdleBounceLarge);
  EXPECT_EQ(head->brainResets, 1);
  EXPECT_EQ(Beat(), 0) << "the count starts again with the new song";
  // The look is the last song's now, from the colour its first pattern leads to.
  SongProgressionEffectObject* look = Background()->songEffectStars01.Get();
  EXPECT_EQ(look, Switcher().trackBundles[2]->starPattern01.Get());
  EXPECT_EQ(look->currentEffectIndex, 0);
  EXPECT_EQ(look->previousColor, look->progressionEffectPatterns[0].targetColor);
  EXPECT_FALSE(Background()->_isSwitchingSong);
  EXPECT_TRUE(Background()->_largeAmbienceBeat);
  // The listener is looked up only after one more frame, which gives the background time to move
  // to the new song's drums.
  Frames(kDt);
  AudioMarkerData* next = Background()->beatMarkers();
  ASSERT_NE(next, first) << "the last song has beats of its own";
  EXPECT_EQ(next, Track(kDrums)->audioMarkerData.Get());
  EXPECT_EQ(first->OnMarkerTrigger.Count(), 0u) << "nothing left listening on the first song's beats";
  ASSERT_TRUE(UntilBeat(2)) << "the new song's beats reach the background";
  // The marker data is still read after the scene has gone, so it outlives the background. A
  // listener left on it would call into a destroyed object at the next beat.
  GoTo(kElevator);
  EXPECT_EQ(next->OnMarkerTrigger.Count(), 0u) << "the scene is gone and so is its listener";
  EXPECT_EQ(first->OnMarkerTrigger.Count(), 0u);
}

TEST_F(BasementBackgroundTest, TheSceneryShakesOnTheBeatsOnlyWhileTheEarsArePulledOut) {
  auto* left = engine::GameObject::Create("Left Ear")->AddComponent<StandInEar>();
  auto* right = engine::GameObject::Create("Right Ear")->AddComponent<StandInEar>();
  Background()->leftEarInstrument = left;
  Background()->rightEarInstrument = right;
  engine::Transform* holes = Background()->beatTransforms[0].transform.Get();
  ASSERT_NE(holes, nullptr);
  // A copy of the resting place, from which the heights below are measured.
  const engine::Vector3 rest = Background()->beatTransforms[0].initLocalPosition;
  head->awake = true;
  // Peak height of the scenery over the next `beats` beats.
  auto peak = [&](int beats) {
    float highest = 0.0f;
    const int until = Beat() + beats;
    FramesUntil(
        [&] {
          // Measured on every frame, inside the condition, because the shake rises and falls
          // between beats. Starting from 0 means that movement below the resting height counts as
          // none.
          highest = std::max(highest, holes->localPosition().y - rest.y);
          return Beat() >= until;
        },
        0.6f * static_cast<float>(beats + 1));
    return highest;
  };
  EXPECT_FLOAT_EQ(peak(4), 0.0f) << "ears at rest";
  left->stretch = 1.0f;
  right->stretch = 1.0f;
  // These waits let the shaking settle at its new strength before it is measured, so that the peak
  // does not mix the old state with the new one.
  Frames(1.0f);
  EXPECT_GT(peak(4), 0.1f) << "both ears pulled out";
  left->stretch = 0.0f;
  right->stretch = 0.0f;
  Frames(2.0f);
  EXPECT_LT(peak(4), 0.01f) << "back at rest";
}

TEST_F(BasementBackgroundTest, MovingTheBeatListenerLeavesTheMarkersItWasOn) {
  AudioMarkerData* drums = Background()->beatMarkers();
  ASSERT_NE(drums, nullptr);
  // Compared with the count before, not with a fixed number, so other listeners on the drums do
  // not disturb the check.
  const std::size_t before = drums->OnMarkerTrigger.Count();
  Background()->SetBeatInstrument(Track(kBass));  // a stem without beats of its own
  EXPECT_EQ(Background()->beatMarkers(), nullptr);
  EXPECT_EQ(drums->OnMarkerTrigger.Count(), before - 1);
  // The head is awake here, so the count stays at 0 for want of markers and not because beats are
  // ignored while it sleeps.
  head->awake = true;
  Frames(2.0f);
  EXPECT_EQ(Beat(), 0) << "no beats to count";
  Background()->SetBeatInstrument(Track(kDrums));
  EXPECT_EQ(Background()->beatMarkers(), drums);
  ASSERT_TRUE(UntilBeat(2));
}

TEST_F(BasementBackgroundTest, TheSongOpensUpOverTheHeadsFirstSecondAwake) {
  const engine::AnimationCurve& intro = Switcher().introLowpassCurve;
  Frames(1.0f);
  // A whole second has passed and the curve is still at its start: its time runs only once the
  // head is awake.
  EXPECT_FLOAT_EQ(Mixer("MasterLowpass"), intro.Evaluate(0.0f)) << "muffled while the head sleeps";
  head->awake = true;
  Frames(0.5f);
  EXPECT_NEAR(Mixer("MasterLowpass"), intro.Evaluate(Switcher()._introLowpassT), 1.0f);
  EXPECT_NEAR(Switcher()._introLowpassT, 0.5f, 2 * kDt);
  Frames(1.0f);
  // After 1.5 seconds awake the time stands at exactly 1, so it is held at the end of the curve
  // and does not run past it.
  EXPECT_FLOAT_EQ(Switcher()._introLowpassT, 1.0f);
  EXPECT_FLOAT_EQ(Mixer("MasterLowpass"), intro.Evaluate(1.0f));
}

TEST_F(BasementBackgroundTest, LeavingTintsTheHeadBackAndHaltsTheSong) {
  // Only three frames into the change of scene, so the head and the sequencer can still be
  // examined while the room is being left.
  GoTo(kElevator, 3 * kDt);
  EXPECT_FLOAT_EQ(head->tintTarget, 1.0f);
  EXPECT_FLOAT_EQ(head->tintTime, 0.5f);
  ASSERT_NE(Sequencer(), nullptr);
  EXPECT_TRUE(Switcher()._haltTrack);
}

TEST_F(BasementBackgroundTest, TheCameraMovesOnceFromItsStartToItsEndWhenWoken) {
  BasementCamera* camera = CurrentBasement()->basementCamera.Get();
  ASSERT_NE(camera, nullptr);
  const engine::Vector3 start = camera->startingPosition->position();
  const engine::Vector3 end = camera->endingPosition->position();
  EXPECT_LT((camera->transform()->position() - start).Magnitude(), 1e-4f);
  camera->Wakeup();
  // Halfway through, the camera must lie on the straight line between the two points at the
  // fraction the curve gives. The bounds on t below make sure that this is tested in the middle,
  // not at an end where the check would pass trivially.
  Frames(camera->cameraWakeupTime / 2);
  const float t = camera->cameraWakeupCurve.Evaluate(camera->_cameraT);
  EXPECT_LT((camera->transform()->position() - engine::Vector3::Lerp(start, end, t)).Magnitude(), 1e-4f);
  EXPECT_GT(t, 0.2f);
  EXPECT_LT(t, 0.8f);
  // Together with the first half this runs for one and a half times the movement's length, which
  // shows that the camera stops at its end and returns to the None state.
  Frames(camera->cameraWakeupTime);
  EXPECT_EQ(camera->_currentCameraState, BasementCameraState::None);
  EXPECT_LT((camera->transform()->position() - end).Magnitude(), 1e-4f);
}

TEST_F(BasementBackgroundTest, TheRoomsSoundBankHasEverySound) {
  const BasementAudioHub* bank = AudioHub::basementAudioHub.Get();
  ASSERT_NE(bank, nullptr);
  for (const auto* effect : {&bank->wakeupGrunt, &bank->wakeupScream, &bank->bodyPartGeneralGrab,
                             &bank->bodyPartGeneralRelease, &bank->openTopHead, &bank->closeTopHead, &bank->eyePopOut,
                             &bank->eyeSnapBack, &bank->noseSnapBack}) {
    // Checked fatally because the next line reads through the reference, for its clips and for its
    // name in the message.
    ASSERT_TRUE(*effect);
    EXPECT_FALSE((*effect)->Clips.empty()) << (*effect)->name();
  }
  for (const auto* loop : {&bank->mouthDraggingLoop, &bank->caveSpriteVoiceFemale, &bank->caveSpriteVoiceMale}) {
    ASSERT_TRUE(*loop);
    EXPECT_FALSE((*loop)->Clips.empty()) << (*loop)->name();
  }
}

}  // namespace
