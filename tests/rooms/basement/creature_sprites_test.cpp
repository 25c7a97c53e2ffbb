// The creature sprites around the singing head, played through the touch input: the cave
// singers follow one eye, the ghosts and dancers fade in with the other eye and the ears, a
// quick tap sends a singer away, and pulling both eyes and both ears completes an achievement.
#include <gtest/gtest.h>

#include <cmath>

#include "core/save/achievements.h"
#include "rooms/basement/basement_monster_interaction.h"
#include "rooms/basement/basement_sprite_manager.h"
#include "rooms/basement/interaction_instrument_eye.h"
#include "rooms/basement/touch_sprite_cave.h"
#include "rooms/basement/touch_sprite_path.h"
#include "tests/rooms/basement/basement_song_fixture.h"

using namespace zanthe;
using State = TouchSpriteCave::CaveSpriteState;

namespace {

// SetUp loads the basement and waits until the switcher is ready to start, so a test can wake the
// head at once. The accessors look everything up in the current room at the call; after a test
// reloads the level it must call them again, since pointers taken earlier belong to the old room.
// HoldAndPull and HoldSingerEye leave fingers down and note their number in held_ for LetGo to
// lift, so a second hold before LetGo would overwrite the first.
class CreatureSpritesTest : public testing_support::BasementSongFixture {
 protected:
  void SetUp() override {
    BasementSongFixture::SetUp();
    LoadLevel(kBasement);
    ASSERT_NE(Sprites(), nullptr);
    ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  }
  static BasementSpriteManager* Sprites() {
    const Basement* room = CurrentBasement();
    return room != nullptr ? room->spriteManager.Get() : nullptr;
  }
  static SpriteMusicController& Music() { return Sprites()->spriteMusicController; }
  std::vector<TouchSpriteCave*> Singers() {
    std::vector<TouchSpriteCave*> out;
    for (const auto& s : Sprites()->caveHoleTouchSprites) out.push_back(s.Get());
    return out;
  }
  std::vector<TouchSpriteForegroundSquare*> Dancers() {
    std::vector<TouchSpriteForegroundSquare*> out;
    for (const auto& s : Sprites()->touchSprites) {
      // The list holds the base type, so the cast picks out the dancers. Their order is kept, and
      // the tests lean on it for the even and odd kinds.
      if (auto* d = dynamic_cast<TouchSpriteForegroundSquare*>(s.Get())) out.push_back(d);
    }
    return out;
  }
  // The eyes and the ears, as the music part reads them.
  IntereactionInstrumentEye& SingerEye() { return *Music().caveElfInstrument; }
  IntereactionInstrumentEye& GhostEye() { return *Music().ghostInstrument; }
  InteractionInstrumentDrag& Ear(int i) {
    return i == 0 ? *Music().foregroundDancerInstrument : *Music().foregroundDancerInstrument02;
  }
  engine::Vector2 BodyOnScreen(const TouchSprite& s) { return OnScreen(*s.spriteBodyTransRef); }
  // Presses every part on its own finger and pulls each `dx` sideways (away from the face).
  void HoldAndPull(const std::vector<InteractionInstrumentDrag*>& parts, float pixels) {
    std::vector<engine::Vector2> at;
    for (std::size_t f = 0; f < parts.size(); ++f) {
      // The starting points are kept because a part moves once it is pulled: later positions are
      // counted from here, not from where the part has got to.
      at.push_back(OnScreen(*parts[f]->transform()));
      Touch(engine::TouchPhase::Began, at[f], static_cast<int>(f) + 1);
    }
    Frames(kDt);
    for (int step = 1; step <= 8; ++step) {
      for (std::size_t f = 0; f < parts.size(); ++f) {
        // Away from the face depends on which side of the head the finger started. With 120 pixels
        // and eight steps, a part left of the head is sent to -15, -30 and so on to -120, one step
        // a frame.
        const float side = at[f].x < OnScreen(*Head()->transform()).x ? -1.0f : 1.0f;
        Touch(engine::TouchPhase::Moved, {at[f].x + side * pixels * static_cast<float>(step) / 8.0f, at[f].y},
              static_cast<int>(f) + 1);
      }
      Frames(kDt);
    }
    Frames(0.3f);
    held_ = parts.size();
  }
  void LetGo() {
    for (std::size_t f = 0; f < held_; ++f) Touch(engine::TouchPhase::Ended, {0.0f, 0.0f}, static_cast<int>(f) + 1);
    Frames(kDt);
    held_ = 0;
  }
  void HoldSingerEye() {
    const engine::Vector2 at = OnScreen(*SingerEye().transform());
    Touch(engine::TouchPhase::Began, at, 1);
    Frames(kDt);
    // The eye is pressed but not moved; holding it is enough to call the singers. This touch is
    // queued for the next frame, so the caller has to run one before looking.
    Touch(engine::TouchPhase::Stationary, at, 1);
    held_ = 1;
  }

 private:
  std::size_t held_ = 0;
};

TEST_F(CreatureSpritesTest, TheKindsAreBuiltFromTheirPlacesAndTheDancersAlternate) {
  ASSERT_EQ(Singers().size(), Sprites()->caveHoles.size());
  for (std::size_t k = 0; k < Singers().size(); ++k) {
    EXPECT_EQ(Singers()[k]->transform()->parent(), Sprites()->caveHoles[k]->Where());
    EXPECT_EQ(Singers()[k]->spriteBodyRef->sharedMaterial(), Music().caveElfMatInstance());
    EXPECT_EQ(Singers()[k]->State(), State::None);
  }
  EXPECT_EQ(Sprites()->ghostTouchSprites.size(), Sprites()->ghostSpawns.size());
  const auto dancers = Dancers();
  ASSERT_EQ(dancers.size(), 8u);
  for (std::size_t i = 0; i < dancers.size(); ++i) {
    SCOPED_TRACE(i);
    // Dancer 3, for example, is odd: it has a z offset of 0.1, draws with the second material and
    // starts at 3 / 8 = 0.375 of the path.
    const bool even = i % 2 == 0;
    EXPECT_FLOAT_EQ(dancers[i]->zOffset, even ? 0.0f : 0.1f);
    EXPECT_FLOAT_EQ(dancers[i]->splineOffsetTime, static_cast<float>(i) / 8.0f);
    EXPECT_EQ(dancers[i]->spriteBodyRef->sharedMaterial(),
              even ? Music().foregroundDancerMatInstance() : Music().foregroundDancerMatInstance02());
  }
  EXPECT_NE(Music().caveElfMatInstance(), Music().caveElfMaterial.Get()) << "each kind draws with its own copy";
}

TEST_F(CreatureSpritesTest, BeforeTheWakeUpTheSpritesStayHiddenAndTakeNoTouchButTheBeatGoesOn) {
  Frames(2.0f);
  EXPECT_FLOAT_EQ(Music()._ghostMatAlpha, 0.0f);
  EXPECT_FLOAT_EQ(Music()._foregroundDancerMatAlpha, 0.0f);
  EXPECT_FLOAT_EQ(Music().ghostMatInstance()->GetFloat("_Alpha"), 0.0f);
  for (TouchSpriteCave* s : Singers()) EXPECT_EQ(s->State(), State::None);
  EXPECT_GT(Music()._currentBeat, 0) << "the beats still count";
  // The head has not been woken, so a finger on a dancer must not be taken up. The count is read
  // while the finger is still down, as after the release it would say nothing.
  Touch(engine::TouchPhase::Began, BodyOnScreen(*Dancers()[3]));
  Frames(kDt);
  EXPECT_EQ(Sprites()->spriteTouchController.ActiveTouchCount(), 0u);
  Touch(engine::TouchPhase::Ended, BodyOnScreen(*Dancers()[3]));
  Frames(kDt);
}

TEST_F(CreatureSpritesTest, HoldingTheEyeBringsEverySingerOutAndLettingGoSendsThemBack) {
  WakeHead();
  HoldSingerEye();
  Frames(kDt);
  for (TouchSpriteCave* s : Singers()) EXPECT_EQ(s->State(), State::Appearing);
  // The singers start together but may take different times to come out, so the wait has to cover
  // the slowest.
  Frames(1.0f);
  for (TouchSpriteCave* s : Singers()) EXPECT_EQ(s->State(), State::Idling) << "each came out in its own time";
  LetGo();
  Frames(kDt);
  for (TouchSpriteCave* s : Singers()) EXPECT_EQ(s->State(), State::Disappearing);
  Frames(0.7f);
  for (TouchSpriteCave* s : Singers()) {
    EXPECT_EQ(s->State(), State::None);
    EXPECT_EQ(s->spriteBodyTransRef->localPosition(), s->hiddenPosition) << "back in its hole";
  }
}

TEST_F(CreatureSpritesTest, ASingerLetGoWhileComingOutFinishesBeforeItGoesBack) {
  WakeHead();
  HoldSingerEye();
  Frames(kDt);
  // The eye is released long before the singer is out. The release is not lost: once idle, the
  // singer finds the eye free and leaves a frame later.
  LetGo();
  TouchSpriteCave& singer = *Singers()[0];
  EXPECT_EQ(singer.State(), State::Appearing) << "a singer on its way out ignores the call back";
  ASSERT_TRUE(FramesUntil([&] { return singer.State() != State::Appearing; }, 1.0f));
  Frames(kDt);
  EXPECT_EQ(singer.State(), State::Disappearing) << "the eye is still free once it is out";
}

TEST_F(CreatureSpritesTest, AQuickTapSendsAnIdleSingerAwayAndAFreshOneComesBackWhileTheEyeIsHeld) {
  WakeHead();
  HoldSingerEye();
  Frames(1.2f);
  TouchSpriteCave& singer = *Singers()[1];
  ASSERT_EQ(singer.State(), State::Idling);
  // A press held longer than a tap does nothing.
  Touch(engine::TouchPhase::Began, BodyOnScreen(singer));
  Frames(0.4f);
  Touch(engine::TouchPhase::Ended, BodyOnScreen(singer));
  Frames(kDt);
  EXPECT_EQ(singer.State(), State::Idling);
  // Note and variation are read before the tap, since the singer that returns takes this note and
  // moves on by one body variation.
  const int nextNote = Sprites()->voiceNotes[static_cast<std::size_t>(Sprites()->_caveSingerVoiceNoteIndex)];
  const int variationBefore = singer.currentBodyVariationIndex;
  Tap(BodyOnScreen(singer));
  EXPECT_EQ(singer.State(), State::Disappearing);
  EXPECT_EQ(Singers()[0]->State(), State::Idling) << "only the tapped singer goes";
  ASSERT_TRUE(FramesUntil([&] { return singer.State() == State::Appearing; }, 1.0f));
  EXPECT_EQ(singer.currentBodyVariationIndex, variationBefore + 1) << "a fresh singer of the next kind";
  // The factor is one semitone, the twelfth root of two, so a note counts semitones above pitch 1:
  // note 3 gives about 1.189, note 12 about 2, an octave.
  EXPECT_NEAR(singer.VoiceNotePitch(), std::pow(1.05946f, static_cast<float>(nextNote)), 1e-3f) << "with the next voice";
  LetGo();
}

TEST_F(CreatureSpritesTest, GhostsAndDancersFadeInWhileTheirPartIsPulledAndOutAfter) {
  WakeHead();
  HoldAndPull({&GhostEye(), &Ear(1)}, 120.0f);
  EXPECT_GT(Music()._ghostMatAlpha, 0.2f);
  EXPECT_GT(Music()._foregroundDancerMatAlpha02, 0.2f);
  EXPECT_FLOAT_EQ(Music()._foregroundDancerMatAlpha, 0.0f) << "the other ear was not pulled";
  EXPECT_FLOAT_EQ(Music().ghostMatInstance()->GetFloat("_Alpha"), Music()._ghostMatAlpha);
  LetGo();
  Frames(1.0f);
  EXPECT_GT(Music()._foregroundDancerMatAlpha02, 0.2f) << "the ear stays out at the edge of its range";
  // An alpha of 1 takes a second to go; the two seconds also leave time for the ear's way back.
  Tap(OnScreen(*Ear(1).transform()));
  Frames(2.0f);
  EXPECT_FLOAT_EQ(Music()._foregroundDancerMatAlpha02, 0.0f) << "sent home, it fades at one per second";
}

TEST_F(CreatureSpritesTest, TheAchievementNeedsBothEyesTogetherAndBothEarsTogether) {
  struct Case {
    const char* what;
    // The parts of an inner list are pulled at once, the inner lists in turn with a release
    // between. {{2, 3}, {0}} pulls both ears, lets go, and then pulls the first eye alone.
    std::vector<std::vector<int>> pulls;  // parts pulled together: 0, 1 eyes; 2, 3 ears
    bool completed;
  };
  const Case cases[] = {
      {"one eye and one ear", {{0, 2}}, false},
      {"both eyes only", {{0, 1}}, false},
      {"both ears, then one eye", {{2, 3}, {0}}, false},
      {"both eyes, then both ears", {{0, 1}, {2, 3}}, true},
      {"both ears, then both eyes", {{2, 3}, {0, 1}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the reset, the last case could pass on the achievement that the case before it
    // completed.
    Achievements::ResetAchievementList();
    LoadLevel(kBasement);
    ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
    WakeHead();
    for (const auto& together : c.pulls) {
      std::vector<InteractionInstrumentDrag*> parts;
      for (int p : together) parts.push_back(p == 0 ? &SingerEye() : p == 1 ? &GhostEye() : &Ear(p - 2));
      HoldAndPull(parts, 60.0f);
      LetGo();
      Frames(1.0f);
    }
    EXPECT_EQ(Achievements::IsAchievementCompleted(Achievements::AchievementsList::ghostRainbow), c.completed);
  }
}

TEST_F(CreatureSpritesTest, WithNoPitchTheDancersStopSwingingAndTheBeatProgressionStops) {
  WakeHead();
  // A stem whose pitch nothing else writes stands in for the song's pitch.
  InstrumentTrackObject& drums = *Track(kDrums);
  const float pitch = drums.masterPitch;
  // From here the song counts as standing still. The first wait lets a beat set the progression
  // back to 0; the half second after it would show any swing that is left.
  Music().pitchInstrument = &drums;
  drums.masterPitch = 0.0f;
  Frames(1.5f);
  EXPECT_FLOAT_EQ(Music()._beatProgression, 0.0f) << "started again on a beat, it stays at its start";
  TouchSpriteForegroundSquare& dancer = *Dancers()[2];
  const float y = dancer.spriteBodyTransRef->position().y;
  Frames(0.5f);
  drums.masterPitch = pitch;
  EXPECT_FLOAT_EQ(Music()._beatProgression, 0.0f);
  EXPECT_NEAR(dancer.spriteBodyTransRef->position().y, y, 1e-4f);
  // Dancer 2 starts at 2 / 8 = 0.25 of the path, and without a swing its height is the path's
  // height there.
  EXPECT_NEAR(y, Sprites()->foregroundSquaresSpawnSpline->GetPoint(dancer.splineOffsetTime).y, 1e-3f)
      << "it sits on its path";
}

TEST_F(CreatureSpritesTest, TheDrawnListsComeRoundInTurnAndAnEmptyListGivesNothing) {
  BasementSpriteManager& m = *Sprites();
  const std::size_t n = m.caveSingerAppearRotationAnimationCurves.size();
  ASSERT_GE(n, 2u);
  // The sprites may have drawn from the list while the level was built, so the turn is put back to
  // the first curve.
  m._caveSingerAppearRotationAnimCurveIndex = 0;
  // Two rounds show the wrap: with three curves, i = 4 gives curve 1 again.
  for (std::size_t i = 0; i < 2 * n; ++i) {
    EXPECT_EQ(m.GetCaveSingerAppearRotationCurve(), &m.caveSingerAppearRotationAnimationCurves[i % n]);
  }
  EXPECT_EQ(m.GetCaveSingerBodyVariation(7), &m.caveSingerBodyVariations[7 % m.caveSingerBodyVariations.size()]);
  // Wrapping an index by the size of an empty list would divide by zero, so the getters have to
  // answer null before they wrap.
  m.ghostFlyAnimationCurves.clear();
  EXPECT_EQ(m.GetGhostFlyCurve(), nullptr);
  m.caveSingerBodyVariations.clear();
  EXPECT_EQ(m.GetCaveSingerBodyVariation(3), nullptr);
}

}  // namespace
