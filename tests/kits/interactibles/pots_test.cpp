/*
 * Taps a lidded pot and a spinning bowl and checks their timing against the engine clock. The pot
 * tests step to chosen times around the jumps. The bowl tests set a known spin speed and then
 * count particles and read the dough's rise over a fixed number of frames. Since a press, a lift
 * and each step all consume frames, expected times are taken from the clock after the taps.
 */
#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "kits/interactibles/bowl_spin_on_tap_drag.h"
#include "kits/interactibles/tap_pot_with_lid.h"
#include "tests/kits/interactibles/prop_test_support.h"

using namespace zanthe;
using namespace zanthe::prop_test;
using engine::TouchPhase;

namespace {

using PotTest = PropTest;

// Rises from 0 to 1 at half time and returns to 0, so a jump that has run its course leaves its
// object where it began.
engine::AnimationCurve Hump() {
  return engine::AnimationCurve{engine::Keyframe(0.0f, 0.0f), engine::Keyframe(0.5f, 1.0f), engine::Keyframe(1.0f, 0.0f)};
}

TapPotWithLid* MakeLidPot(PropTest& t) {
  auto* pot = t.MakeProp<TapPotWithLid>("pot");
  pot->potTransform = pot->transform();
  engine::GameObject* lid = engine::GameObject::Create("lid");
  lid->transform()->SetParent(pot->transform());
  lid->transform()->SetLocalPosition({0, 2, 0});
  pot->lidTransform = lid->transform();
  pot->potJumpCurve = Hump();
  pot->lidJumpCurve = Hump();
  return pot;
}

// Presses at each time (seconds after start), lifting one frame later.
void PressAt(PropTest& t, float start, std::initializer_list<float> offsets) {
  for (float at : offsets) {
    // Steps to a time counted from `start`, so the two frames used by one tap do not push the next
    // one back.
    t.StepTo(start + at);
    t.Touch(TouchPhase::Began);
    t.Touch(TouchPhase::Ended);
  }
}

}  // namespace

TEST_F(PotTest, LidTapsCloserThanTheGuardMakeOneJump) {
  struct Case {
    float gap;
    int jumps;
  };
  // The gaps stand on either side of the guard time: 0.25 s is swallowed, 0.35 s starts a second
  // jump.
  for (const Case c : {Case{0.25f, 1}, Case{0.35f, 2}}) {
    auto* pot = MakeLidPot(*this);
    Start();
    // The clock runs on between the cases, so each one begins a second after the present time.
    const float start = engine::Time::time() + 1.0f;
    PressAt(*this, start, {0.0f, c.gap});
    EXPECT_EQ(pot->jumps(), c.jumps) << "taps " << c.gap << " s apart";
    // Removes the first pot and lets the frames pass, so that it cannot take the second case's
    // taps.
    engine::GameObject::Destroy(pot->gameObject());
    Frames(2);
  }
}

TEST_F(PotTest, TheLidJumpsOnThePotAndBothComeToRest) {
  auto* pot = MakeLidPot(*this);
  Start();
  StepTo(1.0f);
  Tap();
  // Near the middle of the 0.3 s hop, where the curve peaks; two frames are taken off for those
  // the tap has used.
  StepTo(engine::Time::time() + 0.15f - 2 * kFrame);
  EXPECT_GT(pot->transform()->position().y, 0.05f) << "the pot hops over 0.3 s";
  // About 0.31 s after the tap: the pot's hop is over and its time reads -1, the value at rest,
  // while the lid is still in the air.
  StepTo(engine::Time::time() + 0.2f);
  EXPECT_FLOAT_EQ(pot->_potJumpTime, -1.0f);
  EXPECT_GT(pot->_lidJumpTime, 0.0f) << "the lid takes 0.5 s";
  StepTo(engine::Time::time() + 0.3f);
  EXPECT_FLOAT_EQ(pot->_lidJumpTime, -1.0f);
  EXPECT_NEAR(pot->transform()->position().y, 0.0f, 1e-3f);
  EXPECT_NEAR(pot->lidTransform->localPosition().y, 2.0f, 1e-3f);
}

class BowlTest : public PropTest {
 protected:
  BowlSpinOnTapDrag* MakeBowl(float velocity, float dampening) {
    auto* bowl = MakeProp<BowlSpinOnTapDrag>("bowl");
    bowl->spinTransform = bowl->transform();
    bowl->bowlTransform = bowl->transform();
    // Both components are equal, so a touch gives exactly this speed.
    bowl->velocityOnTouch = {velocity, velocity};
    bowl->dampening = dampening;
    engine::GameObject* dough = engine::GameObject::Create("dough");
    dough->transform()->SetParent(bowl->transform());
    bowl->doughTransform.emplace_back(dough->transform());
    bowl->riseAmountMultiplier = 0.5f;
    auto* particles = engine::GameObject::Create("flour")->AddComponent<engine::ParticleSystem>();
    // Set far above what these tests emit, so the particle limit cannot hide an emission.
    particles->main.maxParticles = 100000;
    bowl->bowlParticles = particles;
    return bowl;
  }
};

TEST_F(BowlTest, AtFullSpeedItEmitsTwoParticlesEveryFrameAndTheDoughRises) {
  auto* bowl = MakeBowl(1000.0f, 0.0f);
  Start();
  Tap();
  const int before = bowl->particlesEmitted();
  Frames(10);
  EXPECT_EQ(bowl->particlesEmitted() - before, 20);
  EXPECT_EQ(bowl->bowlParticles->particleCount() >= 20, true);
  Frames(100);
  // The two bounds below fit a rise of 0.8: a scale of 1 + 0.8 and a height of 0.8 * 0.5.
  EXPECT_GT(bowl->_doughRiseTarget, 0.8f);
  EXPECT_GT(bowl->doughTransform[0]->localScale().x, 1.8f);
  EXPECT_GT(bowl->doughTransform[0]->position().y, 0.4f);
}

TEST_F(BowlTest, At850ItEmitsTwoEvery015SecondsAndTheDoughSinks) {
  auto* bowl = MakeBowl(1000.0f, 0.0f);
  Start();
  Tap();
  Frames(100);
  const float risen = bowl->_doughRiseTarget;
  // Set directly, because with no dampening the bowl would stay at 1000.
  bowl->_angularSpinVelocity = 850.0f;
  Frames(8);  // past the last emission's wait
  const int before = bowl->particlesEmitted();
  // 1.5 s holds ten intervals of 0.15 s, with two particles each.
  Frames(75);  // 1.5 s
  EXPECT_EQ(bowl->particlesEmitted() - before, 20) << "2 every 0.15 s";
  EXPECT_LT(bowl->_doughRiseTarget, risen);
}

TEST_F(BowlTest, ASpinAtFullSpeedStopsTwoSecondsLaterWithDampening500) {
  auto* bowl = MakeBowl(1000.0f, 500.0f);
  Start();
  Touch(TouchPhase::Began);
  EXPECT_FLOAT_EQ(bowl->_angularSpinVelocity, 1000.0f);
  const float reached = engine::Time::time();
  // 1000 / 500 is 2 s. The checks stand two frames before and one frame after it, so stopping
  // early or late both fail.
  StepTo(reached + 2.0f - 2 * kFrame);
  EXPECT_GT(bowl->_angularSpinVelocity, 0.0f);
  StepTo(reached + 2.0f + kFrame);
  EXPECT_FLOAT_EQ(bowl->_angularSpinVelocity, 0.0f);
  const int emitted = bowl->particlesEmitted();
  Frames(10);
  EXPECT_EQ(bowl->particlesEmitted(), emitted) << "no particles at rest";
}
