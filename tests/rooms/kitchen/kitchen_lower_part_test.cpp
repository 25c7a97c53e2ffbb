// The big monster's lower part takes resting hoses into its idle animation once the kitchen has
// not been touched for a while, and hands them back to physics when they are used; fingers and
// frames go through the real kitchen.
#include "engine/animation/animation.h"
#include "engine/base/time.h"
#include "engine/platform/screen.h"
#include "rooms/kitchen/kitchen_big_monster_lower_part.h"
#include "tests/rooms/kitchen/kitchen_vacuum_scene.h"

namespace kitchen_test {
namespace {

using engine::TouchPhase;
using engine::Vector3;
using zanthe::KitchenVacuum;

// Each load replaces the runtime's scene and fills the four pointers below again, so a test that
// loads twice must not keep old values of them across the second load.
class LowerPartTest : public KitchenRoomTest {
 protected:
  // The spring value is written into the scene text, so it has to be chosen before loading. A
  // failed ASSERT in here returns from this helper only, and the calling test goes on.
  void LoadLowerPart(float blowerSpring = 2.0f) {
    Load({}, kHoseRefs, HoseScene(blowerSpring) + kLowerPart);
    lower = runtime.FindGameObject("Lower Part")->GetComponent<zanthe::KitchenBigMonsterLowerPart>();
    sucker = kitchen->suctioningVacuum.Get();
    ASSERT_NE(lower, nullptr);
    suck = lower->animator.GetAnimatedVaccum(KitchenVacuum::VacuumStates::Suck);
    blow = lower->animator.GetAnimatedVaccum(KitchenVacuum::VacuumStates::Blow);
    ASSERT_NE(suck, nullptr);
    ASSERT_NE(blow, nullptr);
    ASSERT_EQ(suck->vacuum.Get(), sucker) << "bound to the kitchen's hose of its kind";
  }
  // A tap on the empty floor, far from both hoses: the room's last touch.
  void TapTheFloor() {
    Touch(5, TouchPhase::Began, {0.0f, 0.2f, 0.0f});
    Frame();
    Touch(5, TouchPhase::Ended, {0.0f, 0.2f, 0.0f});
    Frame();
  }
  // Steps frames until the condition holds and returns the simulated seconds it took: 0 if it held
  // already, -1 if it still fails at the limit. The condition is tested before each frame, and
  // once more after the last.
  template <class F>
  float SecondsUntil(F done, float limit) {
    for (int i = 0; i * kStep < limit; ++i) {
      if (done()) return static_cast<float>(i) * kStep;
      Frame();
    }
    return done() ? limit : -1.0f;
  }

  zanthe::KitchenBigMonsterLowerPart* lower = nullptr;
  KitchenVacuum* sucker = nullptr;
  zanthe::AnimatedVacuum* suck = nullptr;
  zanthe::AnimatedVacuum* blow = nullptr;
};

TEST_F(LowerPartTest, ARestingHoseGoesIdleAQuarterSecondAfterTheRoomsLastTouchIsTenSecondsOld) {
  LoadLowerPart();
  Seconds(2.0f);  // the hoses settle
  TapTheFloor();
  // The count starts after the frame that handled the finger's release. A hose that never goes
  // idle gives -1, which fails the range check below as well.
  const float took = SecondsUntil([&] { return suck->isAnimating; }, 12.0f);
  EXPECT_NEAR(took, 10.25f, 0.1f) << "never earlier";
  EXPECT_TRUE(blow->isAnimating);
  Seconds(1.0f);
  EXPECT_NEAR(suck->animationWeight, 0.5f, 0.05f) << "blends in at 0.5 a second";
  EXPECT_TRUE(sucker->rigidbody()->isKinematic()) << "the animation holds the hose";
  EXPECT_FALSE(sucker->hose->enabled()) << "and switches its tube off";
}

TEST_F(LowerPartTest, GrabbingAnIdleHoseHandsItBackToPhysicsAtOnce) {
  LoadLowerPart();
  Seconds(2.0f);
  TapTheFloor();
  // At 0.5 a second the weight needs about 0.8 s to pass 0.4, so this point comes near 11.05 s,
  // inside the limit of 13.
  ASSERT_GE(SecondsUntil([&] { return suck->animationWeight > 0.4f; }, 13.0f), 0.0f);
  // Read while the animation still holds the hose, so the finger lands where the hose is now and
  // not where it settled before.
  const Vector3 at = sucker->transform()->position();
  Touch(0, TouchPhase::Began, at);
  Frame();
  EXPECT_FALSE(suck->isAnimating) << "out at once";
  const float out = SecondsUntil([&] { return suck->animationWeight == 0.0f; }, 1.0f);
  EXPECT_LE(out, 0.1f) << "blends out within 0.1 s";
  Frames(2);
  EXPECT_FALSE(sucker->rigidbody()->isKinematic());
  EXPECT_TRUE(sucker->hose->enabled());
  EXPECT_LT(lower->animator.idleBreakerCheckTime(), 0.1f) << "the breaker wait starts again";
  Touch(0, TouchPhase::Ended, at);
  Frames(2);
}

TEST_F(LowerPartTest, AnIdleBreakerPlaysOnlyWhileBothHosesAreIdle) {
  struct Case {
    float blowerSpring;
    bool breaker;
  };
  // The two cases differ only in the blower's spring. With 3.6 the blower never counts as resting,
  // so the sucker is idle alone and the breaker has to stay away.
  for (const Case c : {Case{2.0f, true}, Case{3.6f, false}}) {
    SCOPED_TRACE(c.breaker ? "both at rest" : "the blower hangs low");
    LoadLowerPart(c.blowerSpring);
    engine::Animation* animation = lower->animator.animation.Get();
    ASSERT_NE(animation, nullptr);
    Seconds(2.0f);
    TapTheFloor();
    bool played = false;
    // Going idle uses up about 10.25 s of the 26, which leaves more than 15 s for the breaker. The
    // clip is polled after every frame and the loop ends at the first sighting.
    for (int i = 0; i * kStep < 26.0f && !played; ++i) {
      Frame();
      played = animation->IsPlaying("hoses_idle_breaker_wiggle");
    }
    EXPECT_EQ(played, c.breaker);
    // This can fail only in the second case, where it checks that the blower itself never went
    // idle; with a breaker expected it holds whatever the blower does.
    EXPECT_FALSE(blow->isAnimating && !c.breaker);
  }
}

TEST_F(LowerPartTest, AScreenSizeChangeReappliesThePositionersScaleOnce) {
  LoadLowerPart();
  engine::Transform* t = lower->transform();
  EXPECT_EQ(t->localScale().x, 2.0f) << "the positioner's scale from setup";
  // A scale of 3 differs from the positioner's 2, so the value read later tells whether the
  // positioner has written again.
  t->SetLocalScale({3.0f, 3.0f, 3.0f});
  Frames(2);
  EXPECT_EQ(t->localScale().x, 3.0f) << "nothing while the screen stays";
  engine::Screen::SetResolution(1280, 720, false);
  Frames(2);
  EXPECT_EQ(t->localScale().x, 2.0f);
  t->SetLocalScale({3.0f, 3.0f, 3.0f});
  Frames(2);
  EXPECT_EQ(t->localScale().x, 3.0f) << "once per change";
  // The screen size is static and outlives this test, so the desktop size is put back for the
  // tests that follow.
  engine::Screen::SetResolution(engine::Screen::kDesktopWidth, engine::Screen::kDesktopHeight, false);
}

}  // namespace
}  // namespace kitchen_test
