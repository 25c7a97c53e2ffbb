// The singing head's teeth played as a keyboard through the touch input: the sleeping teeth
// swap for the playable ones at the wake-up, a finger slides from tooth to tooth, and each tooth
// sounds, fades and tilts on its own source.
#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "rooms/basement/basement_monster_interaction.h"
#include "rooms/basement/basement_monster_start_teeth.h"
#include "rooms/basement/teeth_player.h"
#include "tests/rooms/basement/basement_song_fixture.h"

using namespace zanthe;

namespace {

// The helpers address teeth by index: 0 to 6 are the upper row and 7 to 13 the lower. Each helper
// looks up the tooth's screen point when it is called, so a head in motion does not leave the
// finger aiming at an old place.
class PlayableTeethTest : public testing_support::BasementSongFixture {
 protected:
  void SetUp() override {
    BasementSongFixture::SetUp();
    LoadLevel(kBasement);
    ASSERT_NE(Head(), nullptr);
    ASSERT_NE(Teeth(), nullptr);
    ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  }
  TeethPlayer* Teeth() { return Head()->monsterInteraction->teethPlayer.Get(); }
  PlayableTooth& Tooth(int i) { return Teeth()->playableTeeth[static_cast<std::size_t>(i)]; }
  engine::AudioSource& Source(int i) { return *Tooth(i)._audioSource; }
  engine::Vector2 ToothOnScreen(int i) { return OnScreen(*Tooth(i).toothTransform); }
  BasementMonsterStartTeeth* SleepingTeeth() {
    return Head()->gameObject()->GetComponentInChildren<BasementMonsterStartTeeth>(true);
  }
  // Presses on tooth `i` and holds it `seconds`.
  void PressTooth(int i, float seconds) {
    // The press gets a frame of its own before the hold, because a note starts from the first held
    // frame and not from the press.
    Touch(engine::TouchPhase::Began, ToothOnScreen(i));
    Frames(kDt);
    Touch(engine::TouchPhase::Stationary, ToothOnScreen(i));
    Frames(seconds);
  }
  void SlideTo(int i, float seconds) {
    // The finger arrives on the new tooth in a single step and never crosses the teeth between.
    Touch(engine::TouchPhase::Moved, ToothOnScreen(i));
    Frames(kDt);
    Touch(engine::TouchPhase::Stationary, ToothOnScreen(i));
    Frames(seconds);
  }
  void Lift(int i) {
    Touch(engine::TouchPhase::Ended, ToothOnScreen(i));
    Frames(kDt);
  }
};

TEST_F(PlayableTeethTest, EveryToothFindsItsBoneUnderItsRowWithItsOwnSource) {
  ASSERT_EQ(Teeth()->playableTeeth.size(), 14u);
  for (int i = 0; i < 14; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Tooth(i).toothTransform);
    // The first seven teeth belong to the upper row and the rest to the lower, so tooth 7 is the
    // first of its row. The pan checks further down compare it with tooth 0 for that reason.
    const engine::Transform* row = i < 7 ? Teeth()->upperTeethParent.Get() : Teeth()->lowerTeethParent.Get();
    EXPECT_EQ(Tooth(i).toothTransform->parent(), row);
    ASSERT_TRUE(Tooth(i)._audioSource);
    EXPECT_EQ(Source(i).clip(), Tooth(i).toothNote.Get());
    EXPECT_FLOAT_EQ(Source(i).spatialBlend(), 0.0f);
    EXPECT_EQ(Source(i).gameObject(), Sequencer()->gameObject()) << "the sources sit with the song";
  }
  EXPECT_LT(Source(0).panStereo(), Source(6).panStereo()) << "along its row, left to right";
  EXPECT_FLOAT_EQ(Source(0).panStereo(), Source(7).panStereo()) << "both rows start at the same pan";
  EXPECT_GT(Tooth(0)._rotationDirection.x, 0.0f);
  EXPECT_LT(Tooth(7)._rotationDirection.x, 0.0f) << "the lower row tilts the other way";
}

TEST_F(PlayableTeethTest, TheSleepingTeethSwapForThePlayableTeethDuringTheWakeUp) {
  BasementMonsterStartTeeth* sleeping = SleepingTeeth();
  ASSERT_NE(sleeping, nullptr);
  Frames(1.0f);
  EXPECT_TRUE(sleeping->gameObject()->activeInHierarchy());
  EXPECT_FALSE(Teeth()->IsShowingPlayableTeeth());
  EXPECT_FALSE(Tooth(0).toothGO->activeSelf());
  EXPECT_FALSE(Teeth()->upperGumRenderer->enabled());
  EXPECT_FALSE(Teeth()->innerMouthRenderer->enabled());
  Tap(OnScreen(*Head()->transform()) - engine::Vector2{0.0f, 60.0f}, 2);
  EXPECT_TRUE(sleeping->gameObject()->activeInHierarchy()) << "the swap comes later in the wake-up";
  // Time for the wake-up to reach the swap. Right after the tap the sleeping teeth still have to
  // be there, so the mouth is not left empty.
  Frames(1.5f);
  EXPECT_FALSE(sleeping->gameObject()->activeInHierarchy());
  EXPECT_TRUE(Teeth()->IsShowingPlayableTeeth());
  for (const PlayableTooth& tooth : Teeth()->playableTeeth) EXPECT_TRUE(tooth.toothGO->activeInHierarchy());
  EXPECT_TRUE(Teeth()->upperGumRenderer->enabled());
  EXPECT_TRUE(Teeth()->lowerGumRenderer->enabled());
  EXPECT_TRUE(Teeth()->innerMouthRenderer->enabled());
}

TEST_F(PlayableTeethTest, BeforeTheSwapNoToothCanBeTouched) {
  Tap(OnScreen(*Head()->transform()) - engine::Vector2{0.0f, 60.0f}, 2);
  ASSERT_TRUE(Head()->InstrumentsAreActive());
  // The test needs the short stretch in which the instruments are active but the playable teeth
  // are not shown yet. If that stretch vanished, the press below would prove nothing.
  ASSERT_FALSE(Teeth()->IsShowingPlayableTeeth());
  PressTooth(3, 0.2f);
  EXPECT_FALSE(Head()->monsterInteraction->HasTeethTouch());
  // All fourteen are checked, since the press could reach a neighbour of the tooth it was aimed
  // at.
  for (int i = 0; i < 14; ++i) EXPECT_FALSE(Source(i).isPlaying()) << i;
  Lift(3);
}

TEST_F(PlayableTeethTest, APressPlaysFromItsFirstHeldFrameAndOneReleasedAtOnceNever) {
  WakeHead();
  ASSERT_TRUE(Teeth()->IsShowingPlayableTeeth());
  Touch(engine::TouchPhase::Began, ToothOnScreen(2));
  Frames(kDt);
  EXPECT_TRUE(Head()->monsterInteraction->HasTeethTouch()) << "the teeth claim the press";
  EXPECT_FALSE(Source(2).isPlaying()) << "nothing plays on the press itself";
  Touch(engine::TouchPhase::Ended, ToothOnScreen(2));
  // Half a second rather than one frame, so a note that started late would be noticed as well.
  Frames(0.5f);
  EXPECT_FALSE(Source(2).isPlaying());
  EXPECT_FALSE(Head()->monsterInteraction->HasTeethTouch());

  // One held frame after the press is enough to start the note at full volume.
  PressTooth(2, kDt);
  EXPECT_TRUE(Source(2).isPlaying());
  EXPECT_FLOAT_EQ(Source(2).volume(), 1.0f);
  EXPECT_TRUE(Head()->IsPlayingTeethReaction()) << "the head reacts to a started note";
  auto* notes = dynamic_cast<engine::ParticleSystem*>(CurrentBasement()->teethMusicalParticles.Get());
  ASSERT_NE(notes, nullptr);
  EXPECT_TRUE(notes->isPlaying()) << "notes fly from the tooth";
  // The finger's point on the plane z = 4.
  const engine::Ray ray = engine::Camera::main()->ScreenPointToRay({ToothOnScreen(2).x, ToothOnScreen(2).y, 0.0f});
  // Solves origin.z + t * direction.z = 4 for t. A ray from z = -10 with a z direction of 1, for
  // example, meets the plane at t = 14.
  const engine::Vector3 finger = ray.GetPoint((4.0f - ray.origin.z) / ray.direction.z);
  const engine::Vector3 tooth = Tooth(2).toothTransform->position();
  // The notes are placed halfway between the finger's point and the tooth.
  EXPECT_NEAR(notes->transform()->position().x, (finger.x + tooth.x) * 0.5f, 0.05f);
  EXPECT_NEAR(notes->transform()->position().y, (finger.y + tooth.y) * 0.5f, 0.05f);
  Lift(2);
}

TEST_F(PlayableTeethTest, ASlidingFingerRestartsEachToothItEntersAndTheOneItLeftFadesOut) {
  WakeHead();
  PressTooth(0, 0.3f);
  ASSERT_TRUE(Source(0).isPlaying());
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    SlideTo(i, 0.1f);
    EXPECT_TRUE(Source(i).isPlaying());
    EXPECT_LT(Source(i).time(), 0.15f) << "entered, it starts from the clip's start";
    EXPECT_FLOAT_EQ(Source(i).volume(), 1.0f);
    // The fade lasts a quarter second and the finger left about a tenth ago, so the volume has
    // dropped without reaching zero.
    EXPECT_LT(Source(i - 1).volume(), 1.0f) << "the tooth it left fades";
  }
  // Together with the tenth of a second spent on tooth 3 this comes to more than a quarter second,
  // so even tooth 2, the last one left, has finished its fade.
  Frames(0.2f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Source(i).isPlaying()) << i << " faded out within a quarter second";
    EXPECT_FLOAT_EQ(Source(i).volume(), 0.0f);
  }
  EXPECT_TRUE(Source(3).isPlaying());
  Lift(3);
  Frames(0.3f);
  EXPECT_FALSE(Source(3).isPlaying()) << "let go, the last tooth fades too";
}

TEST_F(PlayableTeethTest, AFingerThatComesBackBeforeTheFadeEndsResumesWithoutARestart) {
  WakeHead();
  PressTooth(8, 0.4f);
  const float before = Source(8).time();
  ASSERT_GT(before, 0.3f);
  // A tenth of a second away is shorter than the fade, so tooth 8 is still sounding when the
  // finger returns.
  SlideTo(9, 0.1f);
  ASSERT_TRUE(Source(8).isPlaying());
  SlideTo(8, 0.05f);
  EXPECT_TRUE(Source(8).isPlaying());
  // A restart would put the time at well under a tenth of a second, far below the more than 0.3
  // noted before the slide.
  EXPECT_GT(Source(8).time(), before) << "it goes on from where it was";
  EXPECT_FLOAT_EQ(Source(8).volume(), 1.0f);
  Lift(8);
}

TEST_F(PlayableTeethTest, APressedToothTiltsAlongItsCurveAndComesBackAfterTheRelease) {
  WakeHead();
  // Angles are measured from this tooth's own rest, so its posed rotation in the row does not
  // matter.
  const engine::Quaternion rest = Tooth(4).toothTransform->localRotation();
  // The extra tenth of a second takes the tilt past its end, where `_touchT` has to stop at 1
  // exactly.
  PressTooth(4, Teeth()->pressRotationTime + 0.1f);
  EXPECT_FLOAT_EQ(Tooth(4)._touchT, 1.0f);
  const float full = Teeth()->pressRotationCurve.Evaluate(1.0f);
  EXPECT_NEAR(engine::Quaternion::Angle(rest, Tooth(4).toothTransform->localRotation()), full, 0.5f);
  Lift(4);
  // The way back has its own duration, which need not match that of the press.
  Frames(Teeth()->releaseRotationTime + 0.1f);
  EXPECT_FLOAT_EQ(Tooth(4)._touchT, 0.0f);
  EXPECT_NEAR(engine::Quaternion::Angle(rest, Tooth(4).toothTransform->localRotation()), 0.0f, 0.5f);
}

}  // namespace
