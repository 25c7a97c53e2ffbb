// The head's brain spun by touches in the basement: which releases spin it, which way, and that
// it spins once until the song it asked for plays.
#include <gtest/gtest.h>

#include "tests/rooms/basement/basement_song_fixture.h"

using namespace zanthe;

namespace {

class BrainSpinTest : public testing_support::BasementSongFixture {
 protected:
  void SetUp() override {
    BasementSongFixture::SetUp();
    LoadLevel(kBasement);
    ASSERT_NE(Sequencer(), nullptr);
    ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
  }
  // A release `dx` pixels right of where the finger came down, moved there over three frames.
  void Release(float dx) {
    const engine::Vector2 at = BrainOnScreen();
    Touch(engine::TouchPhase::Began, at);
    Frames(kDt);
    for (int i = 1; i <= 3; ++i) {
      Touch(engine::TouchPhase::Moved, {at.x + dx * static_cast<float>(i) / 3.0f, at.y});
      Frames(kDt);
    }
    Touch(engine::TouchPhase::Ended, {at.x + dx, at.y});
    Frames(kDt);
  }
};

TEST_F(BrainSpinTest, WhichReleasesSpinTheBrainAndWhichWay) {
  struct Case {
    const char* what;
    float dx;  // pixels on a 1920-wide screen
    int direction;  // 0: no spin
  };
  const Case cases[] = {{"a still tap", 0.0f, 1},          {"a flick to the left", -500.0f, 1},
                        {"a flick to the right", 500.0f, -1}, {"a drag too short for a flick", 250.0f, 0},
                        {"a drag to the left too short", -300.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Brain()->canSpin);
    Release(c.dx);
    EXPECT_EQ(Brain()->IsSpinning(), c.direction != 0);
    EXPECT_EQ(Brain()->GetSpinDirection(), c.direction);
    if (c.direction != 0) {
      ASSERT_TRUE(FramesUntil([] { return Switcher()._isReadyToPlayNext && !Brain()->IsSpinning(); }, 5.0f));
    }
  }
}

TEST_F(BrainSpinTest, NoSecondSpinStartsBeforeTheNextSongPlays) {
  Release(0.0f);
  ASSERT_TRUE(Brain()->IsSpinning());
  EXPECT_FALSE(Brain()->canSpin);
  Frames(0.3f);
  const float spun = Brain()->GetCurrentSpinTime();
  Release(500.0f);
  EXPECT_EQ(Brain()->GetSpinDirection(), 1) << "the spin under way goes on its way";
  EXPECT_GT(Brain()->GetCurrentSpinTime(), spun);
  ASSERT_TRUE(FramesUntil([] { return Switcher()._isReadyToPlayNext && !Brain()->IsSpinning(); }, 5.0f));
  EXPECT_EQ(Sequencer()->GetCurrentTrack(), 1) << "one switch, the first spin's way";
  EXPECT_TRUE(Brain()->canSpin);
}

}  // namespace
