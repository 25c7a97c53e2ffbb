// The head's cheeks and mouth corners played through the touch input: a pulled part drives its
// blend amount and its mirror partner's, and a part lets go of its finger while the part that
// works against it is pulled.
#include <gtest/gtest.h>

#include "rooms/basement/basement_monster_interaction.h"
#include "rooms/basement/interaction_instrument_blend_shape.h"
#include "tests/rooms/basement/basement_song_fixture.h"

using namespace zanthe;

namespace {

// Pulls named parts of the awake head with numbered fingers and reads back how far each part has
// moved and how strongly it blends. Part() finds a part by its object's name, and Pull() drags it
// and leaves the finger down, so a test reads the held state first and must then queue the release
// itself. Tests with two parts give each its own finger number to keep the touches apart.
class BlendShapePartsTest : public testing_support::BasementSongFixture {
 protected:
  void SetUp() override {
    BasementSongFixture::SetUp();
    LoadLevel(kBasement);
    ASSERT_NE(Head(), nullptr);
    ASSERT_TRUE(FramesUntil([] { return Switcher().IsReadyToStart(); }, 3.0f));
    // Waking comes last because it works by a poke and needs the head in the scene; it does
    // nothing if the instruments are already active.
    WakeHead();
  }
  InteractionInstrumentBlendShape& Part(const char* name) {
    for (auto* p : Head()->gameObject()->GetComponentsInChildren<InteractionInstrumentBlendShape>()) {
      if (p->gameObject()->name() == name) return *p;
    }
    // The failure is recorded without stopping the test, so a reference still has to be returned;
    // the first part found stands in for the missing one.
    ADD_FAILURE() << "no part " << name;
    return *Head()->gameObject()->GetComponentInChildren<InteractionInstrumentBlendShape>();
  }
  // Presses the part with `finger` and drags it by (dx, dy) pixels over a few frames.
  void Pull(InteractionInstrumentBlendShape& part, float dx, float dy, int finger) {
    const engine::Vector2 at = OnScreen(*part.transform());
    Touch(engine::TouchPhase::Began, at, finger);
    Frames(kDt);
    // Six equal steps: a pull of -150 pixels moves the finger 25 pixels to the left each frame.
    for (int i = 1; i <= 6; ++i) {
      const float f = static_cast<float>(i) / 6.0f;
      Touch(engine::TouchPhase::Moved, {at.x + dx * f, at.y + dy * f}, finger);
      Frames(kDt);
    }
    // The finger stays where the drag ended while the part settles, so the values read afterwards
    // belong to a steady pull.
    Touch(engine::TouchPhase::Stationary, {at.x + dx, at.y + dy}, finger);
    Frames(0.4f);
  }
};

TEST_F(BlendShapePartsTest, APulledCheekDrivesItsBlendAndItsMirrorPartnerWithinItsClamp) {
  InteractionInstrumentBlendShape& left = Part("Left Cheek");
  InteractionInstrumentBlendShape& right = Part("Right Cheek");
  const float drums = Track(kDrums)->flangeDepth;
  Pull(left, -150.0f, 60.0f, 1);
  ASSERT_TRUE(left.touch);
  const engine::Vector3 d = left.GetTouchRepositioning();
  EXPECT_NEAR(d.Magnitude(), left.repositionClamp, 1e-3f) << "pulled as far as it goes";
  EXPECT_GE(d.x, left.movementClamp.x);
  EXPECT_LT(d.x, 0.0f);
  EXPECT_GT(d.y, 0.0f);
  // The curve is fed the squared distance divided by the clamp, not the plain ratio. At full
  // stretch that equals the clamp itself: with a clamp of 0.5 it is 0.25 / 0.5 = 0.5.
  const float expected = left.axisBlendValue.Evaluate(d.SqrMagnitude() / left.repositionClamp);
  EXPECT_NEAR(left.AmountRepositioned(), expected, 0.01f);
  EXPECT_NEAR(right.AmountRepositioned(), left.AmountRepositioned(), 1e-3f) << "the partner follows";
  EXPECT_NEAR(right.GetTouchRepositioning().x, d.x, 1e-5f);
  EXPECT_NEAR(right.GetTouchRepositioning().y, -d.y, 1e-5f) << "mirrored up and down";
  EXPECT_NE(Track(kDrums)->flangeDepth, drums) << "the cheek plays its stem";
  Touch(engine::TouchPhase::Ended, {0.0f, 0.0f}, 1);
  Frames(kDt);
}

TEST_F(BlendShapePartsTest, APartLetsGoOfItsFingerWhileItsOppositeIsPulled) {
  InteractionInstrumentBlendShape& cheek = Part("Left Cheek");
  InteractionInstrumentBlendShape& corner = Part("Left Mouth Corner");
  // The test depends on this pairing: the corner has to name the cheek as the part that works
  // against it.
  ASSERT_EQ(corner.antiEffect.Get(), &cheek);
  Pull(cheek, -120.0f, 0.0f, 1);
  ASSERT_GT(cheek.AmountRepositioned(), 0.1f);
  const engine::Vector2 at = OnScreen(*corner.transform());
  Touch(engine::TouchPhase::Began, at, 2);
  Frames(kDt);
  Touch(engine::TouchPhase::Moved, {at.x, at.y - 60.0f}, 2);
  Frames(kDt);
  EXPECT_FALSE(corner.touch) << "dropped at once";
  EXPECT_EQ(corner.GetTouchRepositioning(), engine::Vector3{});
  EXPECT_TRUE(cheek.touch) << "the pulled cheek keeps its finger";
  Touch(engine::TouchPhase::Ended, {at.x, at.y - 60.0f}, 2);
  Touch(engine::TouchPhase::Ended, {0.0f, 0.0f}, 1);
  Frames(kDt);
  // With the cheek back home the corner can be played again.
  Tap(OnScreen(*cheek.transform()), 1);
  Frames(1.5f);
  // The same 0.1 that counted as pulled above now has to be undercut, or the corner would be
  // dropped again.
  ASSERT_LT(cheek.AmountRepositioned(), 0.1f);
  Pull(corner, 0.0f, -60.0f, 2);
  EXPECT_TRUE(corner.touch);
  EXPECT_GT(corner.AmountRepositioned(), 0.1f);
  Touch(engine::TouchPhase::Ended, {0.0f, 0.0f}, 2);
  Frames(kDt);
}

}  // namespace
