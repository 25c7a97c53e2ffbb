// The singing head played through the touch input: waking it, and the ears pulled as
// instruments whose pull goes into the song's stems, the mixer and the scenery's shake.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/particles/particle_system.h"
#include "platform/tracking.h"
#include "rooms/basement/basement_monster_interaction.h"
#include "rooms/basement/interaction_instrument_eye.h"
#include "rooms/basement/interaction_instrument_nose.h"
#include "rooms/basement/interaction_instrument_touch.h"
#include "tests/rooms/basement/basement_song_fixture.h"

using namespace zanthe;

namespace {

// Every test starts from a loaded basement with the head still asleep and the switcher ready. The
// tests then act only as a finger would: Touch sets a phase and a point, and Frames runs the game
// so that the phase takes effect. A check made between a Touch and the next Frames would still see
// the old state.
class HeadInstrumentsTest : public testing_support::BasementSongFixture {
 protected:
  void SetUp() override {
    BasementSongFixture::SetUp();
    // This counter is static and outlives a test, so without the reset a wake-up from an earlier
    // test would break the check that exactly one was counted.
    Tracking::OnMonsterWakeUp = 0;
    LoadLevel(kBasement);
    ASSERT_NE(Head(), nullptr);
    // A fatal failure in SetUp keeps the test body from running, so a head that never loaded or a
    // switcher that is not ready within three seconds stops here instead of in a null access
    // later.
    ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  }
  BasementMonsterInteraction& Interaction() { return *Head()->monsterInteraction; }
  engine::Vector2 HeadOnScreen() { return OnScreen(*Head()->transform()) - engine::Vector2{0.0f, 60.0f}; }
  // Pulls an ear `dx` pixels sideways over `steps` frames and holds it `hold` seconds.
  void PullEar(InteractionInstrumentDrag& ear, float dx, int steps, float hold, bool release = true) {
    // Read once before the pull, so that the finger's path is exactly `dx` long however the ear
    // moves under it.
    const engine::Vector2 at = OnScreen(*ear.transform());
    Touch(engine::TouchPhase::Began, at);
    Frames(kDt);
    // Counting from 1 skips the point already pressed, and the last step lands exactly on `at.x +
    // dx`. With `dx` -200 and 10 steps the finger moves 20 pixels a frame.
    for (int i = 1; i <= steps; ++i) {
      Touch(engine::TouchPhase::Moved, {at.x + dx * static_cast<float>(i) / static_cast<float>(steps), at.y});
      Frames(kDt);
    }
    // A hold of zero leaves out the resting phase altogether, so the finger goes straight from
    // moving to lifted, as in a flick.
    if (hold > 0.0f) {
      Touch(engine::TouchPhase::Stationary, {at.x + dx, at.y});
      Frames(hold);
    }
    // Without the release the finger is still down when this returns, so frames run afterwards
    // count as more holding, and the caller has to end the touch if it needs the ear let go.
    if (!release) return;
    Touch(engine::TouchPhase::Ended, {at.x + dx, at.y});
    Frames(kDt);
  }
};

TEST_F(HeadInstrumentsTest, APokeOnTheHeadWakesItAndTheSongOpensUp) {
  // A second without any touch shows that the head does not wake by itself, and that the muffled
  // song and the full tint are its resting state.
  Frames(1.0f);
  EXPECT_FALSE(Head()->InstrumentsAreActive());
  EXPECT_FLOAT_EQ(Mixer("MasterLowpass"), 3000.0f) << "asleep, the song stays muffled";
  EXPECT_FLOAT_EQ(Head()->CurrentSkinTint(), 1.0f);
  Tap(HeadOnScreen());
  EXPECT_TRUE(Head()->InstrumentsAreActive());
  EXPECT_EQ(Head()->GetBaseAnimationState(), BaseAnimationState::IdleBounceSmall);
  EXPECT_EQ(Tracking::OnMonsterWakeUp, 1);
  // Longer than the one-second fade, so tint and lowpass must have landed exactly on their end
  // values; the checks allow no remainder.
  Frames(1.2f);
  EXPECT_FLOAT_EQ(Head()->CurrentSkinTint(), 0.0f) << "the tint fades over a second";
  EXPECT_FLOAT_EQ(Mixer("MasterLowpass"), 22000.0f);
}

// The cases share one loaded head, so each one sets up its own sleep and poke count before it
// presses. They separate where the press lands, which finger comes first in the frame, and how
// many pokes are still needed.
TEST_F(HeadInstrumentsTest, WhileAsleepOnlyTheFramesFirstPressIsAWakeUpAttempt) {
  struct Case {
    const char* what;
    bool firstOnHead, secondOnHead;
    int pokesToWake;
    bool awake;
  };
  const Case cases[] = {{"a press beside the head", false, false, 1, false},
                        {"a press beside it, then one on it in the same frame", false, true, 1, false},
                        {"a press on the head", true, false, 1, true},
                        {"a press on a head that needs two pokes", true, false, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The third case wakes the head. Without this reset the fourth would find it awake already and
    // fail whatever its own press did.
    Interaction().instrumentsAreActive = false;
    Interaction()._touchesBeforeActive = c.pokesToWake;
    const engine::Vector2 beside{200.0f, 200.0f};
    Touch(engine::TouchPhase::Began, c.firstOnHead ? HeadOnScreen() : beside, 0);
    // No frame runs between the two presses, so both arrive in the same one. The ids 0 and 1 keep
    // the fingers apart, and the one beside the head comes first.
    if (c.secondOnHead) Touch(engine::TouchPhase::Began, HeadOnScreen(), 1);
    Frames(2 * kDt);
    Touch(engine::TouchPhase::Ended, c.firstOnHead ? HeadOnScreen() : beside, 0);
    if (c.secondOnHead) Touch(engine::TouchPhase::Ended, HeadOnScreen(), 1);
    Frames(kDt);
    EXPECT_EQ(Head()->InstrumentsAreActive(), c.awake);
    // This holds for the waking case too: the press that wakes the head must not also grab an ear.
    for (InteractionInstrumentDrag* ear : Ears()) EXPECT_FALSE(ear->touch);
  }
}

TEST_F(HeadInstrumentsTest, APulledEarPlaysItsStemAndShakesTheSceneryThenSpringsBackToTheEdge) {
  WakeHead();
  InteractionInstrumentDrag& ear = *Ears()[0];
  InstrumentTrackObject& melody = *Track(kMelody);
  EXPECT_FLOAT_EQ(melody.flangeDepth, 0.0f);
  // Pulled 200 pixels and held for half a second so that the ear has time to reach its limit. The
  // finger stays down because the flange and the shake are checked during the hold.
  PullEar(ear, -200.0f, 10, 0.5f, false);
  ASSERT_TRUE(ear.touch);
  EXPECT_NEAR(ear.GetRepositionOverMaxClamp(), 1.0f, 0.02f) << "pulled as far as it goes";
  EXPECT_NEAR(melody.flangeDepth, 1.0f, 0.02f);
  EXPECT_GT(Background()->_smoothBeatShakeWeight, 0.3f) << "one ear of two, pulled all the way";
  Touch(engine::TouchPhase::Ended, OnScreen(*ear.transform()));
  // Long enough for the spring to settle. The two bounds that follow then tell an ear resting part
  // of the way out from one that went home and from one that stayed at the full pull.
  Frames(1.5f);
  EXPECT_FALSE(ear.touch);
  EXPECT_GT(ear.GetRepositionOverMaxClamp(), 0.1f) << "let go, it stays out at the edge of its first range";
  EXPECT_LT(ear.GetRepositionOverMaxClamp(), 0.9f);
}

// Time alone must not decide what counts as a tap. The ear is left out first, then gets a short
// pull that moves far and a short touch that hardly moves, and only the second may send it home.
TEST_F(HeadInstrumentsTest, AQuickTapSendsALeftOutEarHomeAndAQuickPullDoesNot) {
  WakeHead();
  InteractionInstrumentDrag& ear = *Ears()[1];
  PullEar(ear, 200.0f, 10, 0.3f);
  Frames(1.0f);
  const float left = ear.GetRepositionOverMaxClamp();
  // Without this the last check would also pass for an ear that had never left its place.
  ASSERT_GT(left, 0.1f);
  PullEar(ear, 100.0f, 3, 0.0f);  // within the tap time, but a real pull
  Frames(1.0f);
  EXPECT_GT(ear.GetRepositionOverMaxClamp(), 0.1f);
  // The ear rests away from its home now, so the tap is aimed at where it is at this moment.
  Tap(OnScreen(*ear.transform()));
  Frames(1.0f);
  EXPECT_LT(ear.GetRepositionOverMaxClamp(), 0.02f) << "a barely moving tap sends it home";
}

// One pull drives three tracks at once. Each slot gets a different track, type and curve, so a
// value written to the wrong track or through the wrong type shows up in one of the checks.
TEST_F(HeadInstrumentsTest, EachValueGoesToItsOwnStemWithItsOwnType) {
  WakeHead();
  InteractionInstrumentDrag& ear = *Ears()[0];
  ear.secondaryTrackObject = Sequencer()->tracks[kBass].trackObject;
  ear.secondaryValueType = InteractionInstrument::InstrumentValueType::MasterHighpass;
  ear.secondaryCurveValue = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
  // Left off so that the bass can be expected at the full 0.5 of its curve although the pull goes
  // on into the third range.
  ear.fadeOutSecondTrack = false;
  ear.thirdTrackObject = Sequencer()->tracks[kDrums].trackObject;
  // A type of None silences only the typed value. The clip pitch curve beside it still applies,
  // which is why the drums keep their volume but change their pitch.
  ear.thirdValueType = InteractionInstrument::InstrumentValueType::None;
  ear.thirdClipPitchValue = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 12.0f);
  const float drumsVolume = Track(kDrums)->audioVolume;
  PullEar(ear, -200.0f, 10, 0.5f, false);
  // How far the pull has gone into the third range. A full pull of 1.0 gives (2 - 1) / 1 / 2 =
  // 0.5, and a half pull of 0.5 gives 0, which is where the third range begins.
  const float s = (2.0f * ear.GetRepositionOverMaxClamp() - 1.0f) / 1.0f / 2.0f;
  // Near zero the expected pitch would be 1 and the flange untouched, so the checks would say
  // little about the third range.
  ASSERT_GT(s, 0.4f);
  EXPECT_NEAR(Track(kBass)->masterHighpass, 0.5f, 0.02f) << "the second value, past its first range";
  EXPECT_FLOAT_EQ(Track(kBass)->muffleBass, 1.0f) << "the bass's own ear was not touched";
  EXPECT_FLOAT_EQ(Track(kDrums)->audioVolume, drumsVolume) << "a third value of no type writes nothing";
  // With `s` at 0.5 the curve gives 6 semitones, and 1.05946 to the power of 6 is about 1.41.
  EXPECT_NEAR(Track(kDrums)->clipPitch, std::pow(1.05946f, 12.0f * s), 0.02f) << "a semitone a step";
  // The fade is not stopped at zero: it crosses zero at `s` = 0.2, and a full pull with `s` at 0.5
  // gives 1 - 2.5 = -1.5.
  EXPECT_NEAR(Track(kMelody)->flangeDepth, 1.0f - 5.0f * s, 0.02f) << "the third range fades the first out";
}

TEST_F(HeadInstrumentsTest, AnEarWithNoRangeBeyondItsFirstPlaysItsThirdValueFromTheStart) {
  WakeHead();
  InteractionInstrumentDrag& ear = *Ears()[0];
  // Equal clamps leave no width beyond the first range, so a share of that range cannot be worked
  // out by dividing by its width.
  ear.touchDragMaxClamp = ear.repositionClamp;
  ear.thirdTrackObject = Sequencer()->tracks[kDrums].trackObject;
  ear.thirdValueType = InteractionInstrument::InstrumentValueType::Volume;
  ear.thirdCurveValue = engine::AnimationCurve::Linear(0.0f, 0.7f, 1.0f, 0.2f);
  PullEar(ear, -200.0f, 10, 0.5f, false);
  // 0.7 is the curve's value at 0 and 0.2 its value at 1, so the third value is taken at its start
  // however far the ear is pulled. The unset pitch curve leaves the pitch at 1.
  EXPECT_FLOAT_EQ(Track(kDrums)->audioVolume, 0.7f);
  EXPECT_FLOAT_EQ(Track(kDrums)->clipPitch, 1.0f);
  // A division by the empty range would give infinity or NaN, and that would reach the flange
  // through the fade of the first value.
  EXPECT_TRUE(std::isfinite(Track(kMelody)->flangeDepth));
}

TEST_F(HeadInstrumentsTest, AnEarThatPlaysOnlyWhileHeldFallsSilentAQuarterSecondAfterRelease) {
  WakeHead();
  InteractionInstrumentDrag& ear = *Ears()[1];
  ear.onlyPlaysInstrumentOnTouch = true;
  // Keeps a return to the resting place out of the test, so that the silence has to come from the
  // multiplier.
  ear.alwaysReturnToInitialPosition = false;
  PullEar(ear, 200.0f, 10, 0.5f, false);
  EXPECT_FLOAT_EQ(ear._touchValueMultiplier, 1.0f);
  EXPECT_LT(Track(kBass)->muffleBass, 0.5f);
  Touch(engine::TouchPhase::Ended, OnScreen(*ear.transform()));
  // Just over the quarter second, so the multiplier has to be exactly zero and not merely close to
  // it.
  Frames(0.26f);
  EXPECT_FLOAT_EQ(ear._touchValueMultiplier, 0.0f);
  // Zero cannot be mistaken for an ear at rest, because an untouched ear leaves this value at 1.
  EXPECT_FLOAT_EQ(Track(kBass)->muffleBass, 0.0f) << "every value times a silent multiplier";
}

}  // namespace

namespace {

TEST_F(HeadInstrumentsTest, TheMouthPlaysMoreTheLongerItIsHeldAndFadesAsFastOnceLetGo) {
  WakeHead();
  auto* mouth = Head()->gameObject()->GetComponentInChildren<InteractionInstrumentTouch>();
  ASSERT_NE(mouth, nullptr);
  const engine::Vector2 at = OnScreen(*mouth->transform());
  Touch(engine::TouchPhase::Began, at);
  Frames(0.25f);
  // Half of the half second gives half of the curve's end value: 0.3 * 0.5 = 0.15. The tolerance
  // covers the frame the hold is counted from.
  EXPECT_NEAR(Track(kDrums)->masterHighpass, 0.15f, 0.02f) << "halfway through its half second";
  Touch(engine::TouchPhase::Stationary, at);
  Frames(0.5f);
  EXPECT_NEAR(Track(kDrums)->masterHighpass, 0.3f, 0.001f) << "no further than the curve's end";
  Touch(engine::TouchPhase::Ended, at);
  Frames(0.25f);
  // The finger was down for 0.75 seconds, but the fade starts from the half second at which the
  // hold stops counting. Were the whole time kept, a quarter second of fading would still leave
  // 0.5 and the full 0.3.
  EXPECT_NEAR(Track(kDrums)->masterHighpass, 0.15f, 0.02f);
  Frames(0.3f);
  EXPECT_FLOAT_EQ(Track(kDrums)->masterHighpass, 0.0f);
}

}  // namespace

namespace {

// The finger goes 40 pixels out, then 160, then back to 20, all in one touch. The first stop shows
// a distance that does not pop the eye, so the last one is known to be inside the range.
TEST_F(HeadInstrumentsTest, AnEyePopsOutOnceAtTheEndOfItsRangeAndSnapsBackOnlyWhenLetGoInside) {
  WakeHead();
  auto* eye = Head()->gameObject()->GetComponentInChildren<IntereactionInstrumentEye>();
  ASSERT_NE(eye, nullptr);
  const engine::Vector2 at = OnScreen(*eye->transform());
  Touch(engine::TouchPhase::Began, at);
  Frames(kDt);
  for (int i = 1; i <= 10; ++i) {
    Touch(engine::TouchPhase::Moved, {at.x - 4.0f * static_cast<float>(i), at.y});
    Frames(kDt);
  }
  Touch(engine::TouchPhase::Stationary, {at.x - 40.0f, at.y});
  // Resting at each stop gives an eye that trails the finger time to catch up before it is
  // checked.
  Frames(0.5f);
  EXPECT_FALSE(eye->HasPoppedOut()) << "a pull short of the end of its range";
  for (int i = 1; i <= 10; ++i) {
    Touch(engine::TouchPhase::Moved, {at.x - 40.0f - 12.0f * static_cast<float>(i), at.y});
    Frames(kDt);
  }
  Touch(engine::TouchPhase::Stationary, {at.x - 160.0f, at.y});
  Frames(0.5f);
  EXPECT_TRUE(eye->HasPoppedOut());
  // Back inside its range while still held, it stays out.
  for (int i = 1; i <= 10; ++i) {
    // Ten steps of 14 pixels bring the finger from 160 back to 20 pixels out.
    Touch(engine::TouchPhase::Moved, {at.x - 160.0f + 14.0f * static_cast<float>(i), at.y});
    Frames(kDt);
  }
  Touch(engine::TouchPhase::Stationary, {at.x - 20.0f, at.y});
  Frames(0.5f);
  EXPECT_TRUE(eye->HasPoppedOut());
  EXPECT_EQ(eye->PopCount(), 1);
  Touch(engine::TouchPhase::Ended, {at.x - 20.0f, at.y});
  Frames(kDt);
  EXPECT_FALSE(eye->HasPoppedOut());
  // Snapping back is not counted as another pop.
  EXPECT_EQ(eye->PopCount(), 1);
}

}  // namespace

namespace {

TEST_F(HeadInstrumentsTest, HoldingTheNoseDeepensTheFlangeAndLettingGoEndsIt) {
  WakeHead();
  auto* nose = Head()->gameObject()->GetComponentInChildren<InteractionInstrumentNose>();
  ASSERT_NE(nose, nullptr);
  const engine::Vector2 at = OnScreen(*nose->transform());
  Touch(engine::TouchPhase::Began, at);
  Frames(0.1f);
  // Read while the hold is still short of its quarter second, to show that the flange grows rather
  // than jumping to 0.8.
  const float early = Track(kBass)->flangeDepth;
  Touch(engine::TouchPhase::Stationary, at);
  Frames(1.0f);
  EXPECT_LT(early, 0.4f);
  EXPECT_NEAR(Track(kBass)->flangeDepth, 0.8f, 0.02f) << "a quarter second of holding reaches the curve's end";
  Touch(engine::TouchPhase::Ended, at);
  Frames(kDt);
  // Two frames are enough to reach exactly zero, so the nose stops at once where the mouth takes
  // half a second to fade.
  Frames(kDt);
  EXPECT_FLOAT_EQ(Track(kBass)->flangeDepth, 0.0f);
}

}  // namespace

namespace {

class HeadSoundsTest : public HeadInstrumentsTest {
 protected:
  // Whether a source plays a clip whose name holds `part`.
  bool Sounding(const char* part) {
    // Searches the sources of the whole runtime, so a test need not know which object plays a
    // sound. Part of the name is enough for a match, and the clip is tested for null before its
    // name is read.
    for (engine::AudioSource* source : runtime.FindObjectsOfType<engine::AudioSource>()) {
      if (source->isPlaying() && source->clip() != nullptr && source->clip()->name().find(part) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(HeadSoundsTest, AnEarSoundsAndGivesOffNotesWhenGrabbedAndSoundsWhenLetGo) {
  WakeHead();
  // Gives the sounds of the wake-up time to end. The checks that follow make sure that neither the
  // grab sound nor the notes were already playing before the ear is touched.
  Frames(1.0f);
  ASSERT_FALSE(Sounding("body_part_general_grab"));
  // A handle to some other kind of object gives null here and is caught by the next line.
  auto* notes = dynamic_cast<engine::ParticleSystem*>(CurrentBasement()->touchMusicalParticles.Get());
  ASSERT_NE(notes, nullptr);
  ASSERT_FALSE(notes->isPlaying());
  InteractionInstrumentDrag& ear = *Ears()[0];
  const engine::Vector2 at = OnScreen(*ear.transform());
  Touch(engine::TouchPhase::Began, at);
  Frames(kDt);
  EXPECT_TRUE(Sounding("body_part_general_grab"));
  EXPECT_FALSE(Sounding("body_part_general_release"));
  EXPECT_TRUE(notes->isPlaying());
  EXPECT_LT(std::abs(notes->transform()->position().x - ear.transform()->position().x),
            std::abs(notes->transform()->position().x - Head()->transform()->position().x)) << "between the finger and the ear";
  Touch(engine::TouchPhase::Ended, at);
  Frames(kDt);
  EXPECT_TRUE(Sounding("body_part_general_release"));
}

TEST_F(HeadSoundsTest, TheMouthsLoopPlaysWhileTheFingerMovesOnItAndFadesWhenItStops) {
  WakeHead();
  const engine::Vector2 at = OnScreen(*Head()->gameObject()->GetComponentInChildren<InteractionInstrumentTouch>()->transform());
  Touch(engine::TouchPhase::Began, at);
  Frames(kDt);
  for (int i = 1; i <= 20; ++i) {
    // The finger jumps between 6 and 0 pixels, so it moves in every frame yet stays on the mouth.
    // Step 20 is even and ends at `at`, so the resting phase that follows adds no last movement.
    Touch(engine::TouchPhase::Moved, {at.x + static_cast<float>(i % 2) * 6.0f, at.y});
    Frames(kDt);
  }
  InteractionInstrumentTouch& mouth = *Head()->gameObject()->GetComponentInChildren<InteractionInstrumentTouch>();
  EXPECT_TRUE(Sounding("mouth_dragging_loop"));
  EXPECT_GT(mouth._touchLoopVolumeMultiplier, 0.9f);
  Touch(engine::TouchPhase::Stationary, at);
  Frames(0.4f);
  EXPECT_FLOAT_EQ(mouth._touchLoopVolumeMultiplier, 0.0f) << "a still finger lets it fall away";
  Touch(engine::TouchPhase::Ended, at);
  Frames(kDt);
}

}  // namespace
