// The head's brain spun by touches in the basement: which releases spin it, which way, and that
// it spins once until the song it asked for plays.
#include <gtest/gtest.h>

#include "tests/rooms/basement/basement_song_fixture.h"

using namespace zanthe;

namespace {

// Plays the brain with finger 0 while finger 1 holds the scalp, since the brain can be touched
// only when the scalp is open. Release() goes through the whole gesture, from opening the scalp to
// closing it, and the tests then read the spin's state and direction. A started spin blocks the
// next until the new song plays, so a test that spins again has to wait for that. Tests about the
// scalp itself queue their touches step by step.
class BrainSpinTest : public testing_support::BasementSongFixture {
 protected:
  void SetUp() override {
    BasementSongFixture::SetUp();
    LoadLevel(kBasement);
    ASSERT_NE(Sequencer(), nullptr);
    ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  }
  // With the scalp held open, a release `dx` pixels right of where the finger came down,
  // moved there over `steps` frames, then held still for `still` seconds.
  void Release(float dx, int steps = 3, float still = 0.0f) {
    OpenScalp();
    // The position is read only after the scalp is open, because opening it may wake the head and
    // move the camera.
    const engine::Vector2 at = BrainOnScreen();
    Touch(engine::TouchPhase::Began, at);
    Frames(kDt);
    // With 500 pixels in 3 steps the finger moves about 167 pixels a frame, with 60 in 20 steps
    // just 3. With no steps the loop and its division are skipped, which makes a still tap.
    for (int i = 1; i <= steps; ++i) {
      Touch(engine::TouchPhase::Moved, {at.x + dx * static_cast<float>(i) / static_cast<float>(steps), at.y});
      Frames(kDt);
    }
    if (still > 0.0f) {
      Touch(engine::TouchPhase::Stationary, {at.x + dx, at.y});
      Frames(still);
    }
    Touch(engine::TouchPhase::Ended, {at.x + dx, at.y});
    Frames(kDt);
    CloseScalp();
  }
};

TEST_F(BrainSpinTest, WhichReleasesSpinTheBrainAndWhichWay) {
  struct Case {
    const char* what;
    float dx;  // pixels on a 1920-wide screen
    int steps;
    float still;
    int direction;  // 0: no spin
  };
  // Both speed and distance count: a fast release spins the brain, a slow one only if it was
  // turned far. Left and a still tap give 1, right gives -1.
  const Case cases[] = {{"a still tap", 0.0f, 0, 0.0f, 1},
                        {"a flick to the left", -500.0f, 3, 0.0f, 1},
                        {"a flick to the right", 500.0f, 3, 0.0f, -1},
                        {"a slow drag that turns it a little", 60.0f, 20, 0.3f, 0},
                        {"a slow drag to the right that turns it far", 400.0f, 20, 0.5f, -1},
                        {"a slow drag to the left that turns it far", -400.0f, 20, 0.5f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Brain()->canSpin);
    Release(c.dx, c.steps, c.still);
    EXPECT_EQ(Brain()->IsSpinning(), c.direction != 0);
    EXPECT_EQ(Brain()->GetSpinDirection(), c.direction);
    if (c.direction != 0) {
      ASSERT_TRUE(FramesUntil([] { return Switcher()._isReadyToPlayNext && !Brain()->IsSpinning(); }, 5.0f));
    }
    // The case without a spin has no song to wait for, so this pause lets the brain come to rest
    // before the next case.
    Frames(1.0f);
  }
}

TEST_F(BrainSpinTest, TheBrainIsOutOfReachWhileTheScalpRests) {
  WakeHead();
  EXPECT_FALSE(Brain()->isAvailableForTouches);
  // This tap leaves the scalp alone, unlike TapBrain(), which would open it first.
  TapBrainOnly();
  EXPECT_FALSE(Brain()->IsSpinning()) << "the scalp over it takes the tap";
  EXPECT_FALSE(Scalp()->IsDislocated()) << "a tap lifts the scalp too little to open it";
  OpenScalp();
  EXPECT_TRUE(Scalp()->IsDislocated());
  EXPECT_TRUE(Brain()->isAvailableForTouches);
  CloseScalp();
  Frames(0.5f);
  EXPECT_FALSE(Brain()->isAvailableForTouches);
}

TEST_F(BrainSpinTest, ClosingTheScalpLetsGoOfTheHeldBrainWithoutASpin) {
  OpenScalp();
  const engine::Vector2 at = BrainOnScreen();
  Touch(engine::TouchPhase::Began, at);
  Frames(0.4f);
  ASSERT_TRUE(Brain()->touch);
  // The scalp has to close while finger 0 is still down. The release queued afterwards then finds
  // no held brain and must not count as a tap.
  CloseScalp();
  EXPECT_FALSE(Brain()->touch);
  EXPECT_FALSE(Scalp()->IsDislocated());
  Touch(engine::TouchPhase::Ended, at);
  Frames(0.2f);
  EXPECT_FALSE(Brain()->IsSpinning());
  EXPECT_TRUE(Brain()->canSpin);
}

TEST_F(BrainSpinTest, TurningTheBrainChangesTheSongsSpeedAndItEasesBack) {
  OpenScalp();
  const engine::Vector2 at = BrainOnScreen();
  Touch(engine::TouchPhase::Began, at);
  Frames(kDt);
  // Ten steps of 6 pixels turn the brain 60 pixels to the left, slowly and not far enough for the
  // release to spin it.
  for (int i = 1; i <= 10; ++i) {
    Touch(engine::TouchPhase::Moved, {at.x - 6.0f * static_cast<float>(i), at.y});
    Frames(kDt);
  }
  Touch(engine::TouchPhase::Stationary, {at.x - 60.0f, at.y});
  Frames(0.3f);
  const float pitch = Brain()->trackObject->masterPitch;
  EXPECT_LT(pitch, 0.98f) << "turned to the left it slows the song down";
  Touch(engine::TouchPhase::Ended, {at.x - 60.0f, at.y});
  Frames(kDt);
  CloseScalp();
  Frames(1.0f);
  EXPECT_NEAR(Brain()->trackObject->masterPitch, 1.0f, 0.01f);
  EXPECT_FALSE(Brain()->IsSpinning());
}

TEST_F(BrainSpinTest, NoSecondSpinStartsBeforeTheNextSongPlays) {
  Release(0.0f);
  ASSERT_TRUE(Brain()->IsSpinning());
  EXPECT_FALSE(Brain()->canSpin);
  Frames(0.3f);
  const float spun = Brain()->GetCurrentSpinTime();
  // If this flick were accepted, the direction would become -1. The spin time read before it shows
  // that the first spin also goes on and does not start over.
  Release(500.0f);
  EXPECT_EQ(Brain()->GetSpinDirection(), 1) << "the spin under way goes on its way";
  EXPECT_GT(Brain()->GetCurrentSpinTime(), spun);
  ASSERT_TRUE(FramesUntil([] { return Switcher()._isReadyToPlayNext && !Brain()->IsSpinning(); }, 5.0f));
  EXPECT_EQ(Sequencer()->GetCurrentTrack(), 1) << "one switch, the first spin's way";
  EXPECT_TRUE(Brain()->canSpin);
}

}  // namespace

namespace {

TEST_F(BrainSpinTest, ATapWobbleKeepsTheScalpOnUntilItIsOver) {
  WakeHead();
  const engine::Vector2 at = OnScreen(*Scalp()->transform());
  Tap(at, 1);  // the wobble runs a quarter second
  Touch(engine::TouchPhase::Began, at, 1);
  Frames(kDt);
  // The scalp is up 150 pixels within a few frames, while the wobble from the tap is still
  // running. Slower steps would outlast the wobble and miss the case.
  for (int i = 1; i <= 3; ++i) {
    Touch(engine::TouchPhase::Moved, {at.x, at.y + 50.0f * static_cast<float>(i)}, 1);
    Frames(kDt);
  }
  EXPECT_GT(Scalp()->PullHeight(), 0.6f) << "pulled past the height that opens it";
  EXPECT_FALSE(Scalp()->IsDislocated());
  Touch(engine::TouchPhase::Stationary, {at.x, at.y + 150.0f}, 1);
  // Longer than the quarter second of the wobble, so the same unmoved finger now opens the scalp.
  Frames(0.3f);
  EXPECT_TRUE(Scalp()->IsDislocated());
  Touch(engine::TouchPhase::Ended, {at.x, at.y + 150.0f}, 1);
  Frames(kDt);
  EXPECT_FALSE(Scalp()->IsDislocated());
}

}  // namespace
