// The singing head's clips as the player sees them: the wake-up plays through before the bounce
// loop, a poke that leaves it asleep plays the poke, and blinks and bounce breakers wait until
// the head has been left alone for a while, the breaker growing with the song.
#include <gtest/gtest.h>

#include "rooms/basement/basement_monster_animation.h"
#include "rooms/basement/basement_monster_interaction.h"
#include "tests/rooms/basement/basement_song_fixture.h"

using namespace zanthe;

namespace {

// Drives the head through touches, as a player would, and reads back which clips its animation
// component is playing. SetUp leaves it loaded, asleep and ready, and each test then wakes, pokes,
// holds or spins it and lets frames pass. Waits are mostly built from a clip's own length or from
// kActivityHold, so they follow changes to either.
class HeadAnimationTest : public testing_support::BasementSongFixture {
 protected:
  void SetUp() override {
    BasementSongFixture::SetUp();
    LoadLevel(kBasement);
    ASSERT_NE(Head(), nullptr);
    ASSERT_NE(Animation(), nullptr);
    // Touches come only after the switcher reports ready; if that takes over 3 s, the assertion
    // fails and the test body does not run.
    ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  }
  BasementMonsterAnimation* Animation() { return Head()->monsterAnimation.Get(); }
  engine::Animation& Player() { return *Animation()->monsterAnimator; }
  // Looks the clip up by name, so two clips sharing a name could not be told apart, and the handle
  // must hold a clip.
  bool Playing(const engine::Handle<engine::AnimationClip>& clip) { return Player().IsPlaying(clip->name()); }
  void PokeHead() { Tap(OnScreen(*Head()->transform()) - engine::Vector2{0.0f, 60.0f}, 2); }
  // Began and Ended each get a frame of their own so that the press and the release are both seen.
  // The position is taken once, so the touch holds still and does not drag the ear.
  void HoldEar(float seconds) {
    const engine::Vector2 at = OnScreen(*Ears()[0]->transform());
    Touch(engine::TouchPhase::Began, at);
    Frames(kDt);
    Touch(engine::TouchPhase::Stationary, at);
    Frames(seconds);
    Touch(engine::TouchPhase::Ended, at);
    Frames(kDt);
  }
};

TEST_F(HeadAnimationTest, TheWakeUpPlaysThroughBeforeTheBounceLoopWhichFollowsTheSongsSpeed) {
  BasementMonsterAnimation& a = *Animation();
  Frames(0.5f);
  EXPECT_TRUE(Playing(a.idleStart)) << "asleep, it idles";
  PokeHead();
  EXPECT_TRUE(a.IsPlayingReactionBreaker());
  EXPECT_TRUE(a.IsPlayingIntroAnimation());
  EXPECT_TRUE(Playing(a.wakeupReaction));
  EXPECT_FALSE(Playing(a.bounceSmall)) << "the loop waits for the wake-up";
  // Waiting for the clip's length and a little more carries the test past the end of the wake-up,
  // into the loop.
  Frames(a.wakeupReaction->length() + 0.2f);
  EXPECT_FALSE(a.IsPlayingReactionBreaker());
  EXPECT_FALSE(Playing(a.wakeupReaction));
  EXPECT_TRUE(Playing(a.bounceSmall));
  EXPECT_EQ(a.GetBaseAnimationState(), BaseAnimationState::IdleBounceSmall);
  for (engine::AnimationState* s : Player().states()) {
    if (s->clip() == a.bounceSmall.Get() && s->enabled()) {
      // The loop's playback speed is the melody track's master pitch, which keeps the bounce in
      // time with the song.
      EXPECT_FLOAT_EQ(s->speed(), Track(kMelody)->masterPitch);
    }
  }
}

TEST_F(HeadAnimationTest, APokeThatLeavesTheHeadAsleepPlaysThePokeAndGoesBackToIdling) {
  BasementMonsterAnimation& a = *Animation();
  // With two touches needed, the single poke below cannot wake the head.
  Head()->monsterInteraction->_touchesBeforeActive = 2;
  Touch(engine::TouchPhase::Began, OnScreen(*Head()->transform()) - engine::Vector2{0.0f, 60.0f}, 2);
  Frames(kDt);
  EXPECT_TRUE(Playing(a.pokeGeneralReaction));
  EXPECT_FALSE(Head()->InstrumentsAreActive());
  Touch(engine::TouchPhase::Ended, OnScreen(*Head()->transform()) - engine::Vector2{0.0f, 60.0f}, 2);
  Frames(a.pokeGeneralReaction->length() + 0.5f);
  EXPECT_FALSE(Playing(a.pokeGeneralReaction));
  EXPECT_TRUE(Playing(a.idleStart));
}

TEST_F(HeadAnimationTest, BlinksWaitThreeSecondsAfterThePlayerLetsGo) {
  BasementMonsterAnimation& a = *Animation();
  // Equal bounds take the chance out of the interval: left alone, the head blinks about every 0.2
  // s.
  a.nextEyeBlinkTime = {0.2f, 0.2f};
  WakeHead();
  ASSERT_TRUE(FramesUntil([&] { return a.EyeBlinks() > 1; }, 15.0f)) << "left alone, it blinks every so often";
  const int before = a.EyeBlinks();
  // Two seconds would be room for about ten blinks, so an unchanged count shows that the hold
  // suppresses them.
  HoldEar(2.0f);
  EXPECT_EQ(a.EyeBlinks(), before) << "no blink while a part is held";
  Frames(BasementMonsterAnimation::kActivityHold - 0.3f);
  EXPECT_EQ(a.EyeBlinks(), before) << "nor within the hold after";
  // This ends about 0.5 s beyond the hold, more than the 0.2 s interval, so a blink is due.
  Frames(0.8f);
  EXPECT_GT(a.EyeBlinks(), before);
}

TEST_F(HeadAnimationTest, ABounceBreakerComesWhenTheHeadIsLeftAloneAndGrowsWithTheSong) {
  BasementMonsterAnimation& a = *Animation();
  a.nextBounceBreakerTime = {0.5f, 0.5f};
  WakeHead();
  // Covers the hold and the fixed 0.5 s wait, with time left over in which the breaker is current.
  Frames(BasementMonsterAnimation::kActivityHold + 1.0f);
  EXPECT_EQ(a.CurrentBounceBreaker(), a.bounceSmallBreaker.Get());
  ASSERT_TRUE(SpinAndSwitch(true));
  // The medium breaker expected below belongs to this next bundle, so the switch has to have
  // happened first.
  ASSERT_EQ(Switcher().currentTrackBundle, 1);
  HoldEar(0.2f);
  EXPECT_FALSE(Playing(a.bounceMediumBreaker)) << "a held part stops and holds the breakers";
  Frames(BasementMonsterAnimation::kActivityHold + 1.5f);
  EXPECT_EQ(a.CurrentBounceBreaker(), a.bounceMediumBreaker.Get());
}

}  // namespace

namespace {

TEST_F(HeadAnimationTest, ASpunBrainPlaysTheSpinReactionThroughAndTheHeadBouncesOnToTheNextSong) {
  BasementMonsterAnimation& a = *Animation();
  WakeHead();
  // Neither may be true beforehand, or the checks after the flick would pass without it.
  ASSERT_FALSE(a.IsPlayingReactionBreaker());
  ASSERT_FALSE(Playing(a.brainSpinReaction));
  OpenScalp();
  FlickBrainRightOnly();
  ASSERT_TRUE(FramesUntil([&] { return Playing(a.brainSpinReaction); }, 1.0f)) << "the switch's first frame";
  EXPECT_TRUE(a.IsPlayingReactionBreaker());
  // The base state already moves on to the next song's bounce while the spin reaction is still
  // playing; the loop itself is heard of only once the reaction ends.
  EXPECT_EQ(a.GetBaseAnimationState(), BaseAnimationState::IdleBounceLarge);
  EXPECT_EQ(Head()->GetBaseAnimationState(), BaseAnimationState::IdleBounceLarge);
  CloseScalp();
  ASSERT_TRUE(FramesUntil([&] { return !a.IsPlayingReactionBreaker(); }, a.brainSpinReaction->length() + 0.5f));
  Frames(0.5f);
  EXPECT_FALSE(Playing(a.brainSpinReaction));
  EXPECT_TRUE(Playing(a.bounceLarge));
}

}  // namespace

namespace {

TEST_F(HeadAnimationTest, APartsGrabAndTapPlayTheirHeadReactionsExceptDuringTheSpinReaction) {
  BasementMonsterAnimation& a = *Animation();
  WakeHead();
  Frames(1.0f);
  InteractionInstrumentDrag& ear = *Ears()[0];
  // Borrowing two different clips of the head's own lets the test tell the grab's reaction from
  // the tap's.
  ear.touchStartAnimation = a.bounceSmallBreaker;
  ear.tapAnimation = a.pokeGeneralReaction;
  const engine::Vector2 at = OnScreen(*ear.transform());
  Touch(engine::TouchPhase::Began, at);
  Frames(kDt);
  EXPECT_TRUE(Playing(a.bounceSmallBreaker)) << "the grab's reaction";
  Touch(engine::TouchPhase::Ended, at);
  Frames(kDt);
  EXPECT_TRUE(Playing(a.pokeGeneralReaction)) << "a quick release is a tap";
  // Gives the tap's reaction time to run out before the spin.
  Frames(2.0f);
  OpenScalp();
  FlickBrainRightOnly();
  ASSERT_TRUE(FramesUntil([&] { return a.IsPlayingReactionBreaker(); }, 1.0f));
  // Measured afresh, as the ear may have moved on screen since the first touch.
  const engine::Vector2 again = OnScreen(*ear.transform());
  Touch(engine::TouchPhase::Began, again);
  Frames(kDt);
  // Proves the ear was really grabbed, so the missing reactions below are not due to a touch that
  // missed.
  ASSERT_TRUE(ear.touch);
  Touch(engine::TouchPhase::Ended, again);
  Frames(kDt);
  EXPECT_FALSE(Playing(a.bounceSmallBreaker)) << "nothing interrupts the spin reaction";
  EXPECT_FALSE(Playing(a.pokeGeneralReaction));
  CloseScalp();
}

}  // namespace
