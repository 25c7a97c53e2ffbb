/*
 * Checks the wrapper that plays, emits, tints, turns and resets a particle system together with
 * the systems below it. A wrapper is built from a root system and holds a further wrapper for each
 * nested one, so most calls on the root pass down the tree. Authored values are captured at
 * construction, so a system must be fully set up, sub-emitter lists included, before it is
 * wrapped. Play bursts at once, while Emit depends on the clock and needs frames between calls.
 */
#include "effects/particle_system_wrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/effects/effects_fixture.h"

namespace effects_test {
namespace {

using engine::MinMaxCurve;
using engine::ParticleSystemCurveMode;
using zanthe::MinMaxCurveWrapper;
using zanthe::ParticleSystemWrapper;

using Wrappers = EffectsTest;

// Each Get scales the authored curve, not the result of the last Get. After halving 1 to 2,
// doubling gives 2 to 4; scaling the stored curve again would give 1 to 2.
TEST_F(Wrappers, ScalingAlwaysStartsFromTheAuthoredValues) {
  MinMaxCurveWrapper range(MinMaxCurve(1.0f, 2.0f));
  MinMaxCurve half = range.Get(0.5f);
  EXPECT_FLOAT_EQ(half.constantMin, 0.5f);
  EXPECT_FLOAT_EQ(half.constantMax, 1.0f);
  MinMaxCurve doubled = range.Get(2.0f);
  EXPECT_FLOAT_EQ(doubled.constantMin, 2.0f);
  EXPECT_FLOAT_EQ(doubled.constantMax, 4.0f);
  EXPECT_FLOAT_EQ(range.curve.constantMax, 4.0f);  // the stored curve follows

  MinMaxCurveWrapper single(MinMaxCurve(3.0f));
  single.Get(0.1f);
  // 3 times 2 is 6; had the earlier 0.1 stuck, this would be 0.6.
  EXPECT_FLOAT_EQ(single.Get(2.0f).constant, 6.0f);

  const engine::AnimationCurve shape{engine::Keyframe(0.0f, 1.0f), engine::Keyframe(1.0f, 0.0f)};
  MinMaxCurveWrapper curved(MinMaxCurve(4.0f, shape));
  curved.Get(0.25f);
  const MinMaxCurve c = curved.Get(0.5f);
  EXPECT_EQ(c.mode, ParticleSystemCurveMode::Curve);
  EXPECT_FLOAT_EQ(c.curveMultiplier, 0.5f);  // the multiplier is replaced, not scaled
  // The keys of the curve stay as authored; only the multiplier changes.
  EXPECT_FLOAT_EQ(c.curve.Evaluate(0.0f), 1.0f);
}

// The burst is rate times modifier: 2.5 gives 2, 7.5 gives 8 and 12.5 gives 12, each half going to
// the even neighbour, while 1.25 simply rounds to 1.
TEST_F(Wrappers, PlayBurstsTheRoundedRateWithHalvesToEven) {
  struct Case {
    float modifier;
    int burst;
  };
  // Rate 10.
  const std::vector<Case> cases = {{1.0f, 10}, {0.25f, 2}, {0.75f, 8}, {1.25f, 12}, {0.125f, 1}, {0.0f, 0}, {2.0f, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE("modifier " + std::to_string(c.modifier));
    // A fresh system for each case, because bursts add to the particles already alive.
    engine::ParticleSystem* system = MakeSystem("burst", 10.0f);
    ParticleSystemWrapper wrapper(system, std::nullopt, false);
    wrapper.Play(c.modifier, 1.0f, 1.0f, 1.0f);
    // Counted without running a frame, since Play emits immediately.
    EXPECT_EQ(system->particleCount(), c.burst);
  }
}

// After the rate modifier, Play takes the modifiers for speed, size and radius in that order. The
// second call must ignore the first: speed 3 x 0.5 = 1.5, size 1 to 2 doubled is 2 to 4, and
// radius 0.5 x 2 = 1.
TEST_F(Wrappers, PlaySetsSpeedSizeAndRadiusFromTheAuthoredValues) {
  engine::ParticleSystem* system = MakeSystem("puff", 4.0f);
  system->main.startSpeed = MinMaxCurve(3.0f);
  system->main.startSize = MinMaxCurve(1.0f, 2.0f);
  system->shape.radius = 0.5f;
  ParticleSystemWrapper wrapper(system, std::nullopt, false);
  wrapper.Play(1.0f, 2.0f, 0.5f, 4.0f);
  wrapper.Play(1.0f, 0.5f, 2.0f, 2.0f);
  EXPECT_FLOAT_EQ(system->main.startSpeed.constant, 1.5f);
  EXPECT_FLOAT_EQ(system->main.startSize.constantMin, 2.0f);
  EXPECT_FLOAT_EQ(system->main.startSize.constantMax, 4.0f);
  EXPECT_FLOAT_EQ(system->shape.radius, 1.0f);

  engine::ParticleSystem* flat = MakeSystem("flat", 4.0f);
  flat->shape.enabled = false;
  ParticleSystemWrapper noShape(flat, std::nullopt, false);
  // A disabled shape is recorded with size 0, whatever radius it holds.
  EXPECT_FLOAT_EQ(noShape.startShapeSize, 0.0f);
}

// Both children are wrapped, but the one in the root's sub-emitter list is flagged and passed over
// by Play, as its particles are meant to come from the engine.
TEST_F(Wrappers, SubEmittersAreNotEmittedByTheWrapperThatListsThem) {
  engine::ParticleSystem* root = MakeSystem("root", 10.0f);
  engine::ParticleSystem* listed = MakeSystem("listed", 10.0f, root->transform());
  engine::ParticleSystem* plain = MakeSystem("plain", 10.0f, root->transform());
  root->subEmitters.AddSubEmitter(listed, engine::ParticleSystemSubEmitterType::Death);
  ParticleSystemWrapper wrapper(root, std::nullopt, false);
  ASSERT_EQ(wrapper.subEmitters.size(), 2u);
  EXPECT_TRUE(wrapper.subEmitters[0].isSubemitterParticle);
  EXPECT_FALSE(wrapper.subEmitters[1].isSubemitterParticle);
  wrapper.Play(1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(root->particleCount(), 10);
  EXPECT_EQ(listed->particleCount(), 0);
  EXPECT_EQ(plain->particleCount(), 10);
}

// Play gives the root four particles that live 0.125 s, or two frames. Each death then triggers
// the sub-emitter's burst of 2, so its own rate of 10 plays no part in the 8.
TEST_F(Wrappers, TheEngineSpawnsASubEmittersParticlesWhenThePlayedOnesDie) {
  engine::ParticleSystem* root = MakeSystem("root", 4.0f);
  root->main.startLifetime = engine::MinMaxCurve(0.125f);
  engine::ParticleSystem* sparks = MakeSystem("sparks", 10.0f, root->transform());
  sparks->emission.bursts = {engine::ParticleBurst(0.0f, 2.0f)};
  root->subEmitters.enabled = true;
  root->subEmitters.AddSubEmitter(sparks, engine::ParticleSystemSubEmitterType::Death);
  ParticleSystemWrapper wrapper(root, std::nullopt, false);
  wrapper.Play(1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(sparks->particleCount(), 0);
  // Three frames, 0.1875 s, take the particles clearly past their lifetime.
  Frames(3);
  EXPECT_EQ(root->particleCount(), 0);
  EXPECT_EQ(sparks->particleCount(), 8);  // two at each of the four deaths
}

// A wrapper takes in every system below its root, not just direct children, and each nested
// wrapper does the same for its own subtree. The root's wrapper therefore holds child and
// grandchild, and the child's holds the grandchild once more, so one Play reaches the grandchild
// twice: 10 + 10.
TEST_F(Wrappers, NestedSystemsAreWrappedAgainAtEveryLevel) {
  engine::ParticleSystem* root = MakeSystem("root", 10.0f);
  engine::ParticleSystem* child = MakeSystem("child", 10.0f, root->transform());
  engine::ParticleSystem* grandchild = MakeSystem("grandchild", 10.0f, child->transform());
  ParticleSystemWrapper wrapper(root, std::nullopt, false);
  ASSERT_EQ(wrapper.subEmitters.size(), 2u);
  EXPECT_EQ(wrapper.subEmitters[0].subEmitters.size(), 1u);
  wrapper.Play(1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(root->particleCount(), 10);
  EXPECT_EQ(child->particleCount(), 10);
  EXPECT_EQ(grandchild->particleCount(), 20);  // by the root's wrapper and by the child's

  // Listed by the child only: the child's wrapper leaves it, the root's still plays it.
  child->Clear();
  grandchild->Clear();
  child->subEmitters.AddSubEmitter(grandchild, engine::ParticleSystemSubEmitterType::Birth);
  // Built anew because the sub-emitter flag is already settled in a constructed wrapper. Only the
  // root's pass now plays the grandchild, so 10 remain.
  ParticleSystemWrapper again(root, std::nullopt, false);
  again.Play(1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(grandchild->particleCount(), 10);
}

// Each system follows its own rate although both are asked by the same call, and each due answer
// adds one particle. The counts match the emissions because the particles are still alive at the
// end of the second.
TEST_F(Wrappers, EmitAsksEachRuleAndMovesTheSystem) {
  engine::ParticleSystem* root = MakeSystem("root", 4.0f);
  engine::ParticleSystem* fast = MakeSystem("fast", 8.0f, root->transform());
  ParticleSystemWrapper wrapper(root, std::nullopt, false);
  for (int frame = 0; frame < 16; ++frame) {  // one second
    Frame();
    wrapper.Emit({1.0f, 2.0f, 3.0f}, engine::Quaternion::Euler({0.0f, 90.0f, 0.0f}));
  }
  EXPECT_EQ(root->particleCount(), 3);  // more than 1/4 s apart: frames 5, 10 and 15
  EXPECT_EQ(fast->particleCount(), 5);  // more than 1/8 s apart: every third frame
  EXPECT_EQ(root->transform()->position(), engine::Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(Wrappers, ColourRotationAndResetReachEverySystem) {
  engine::ParticleSystem* root = MakeSystem("root", 10.0f);
  engine::ParticleSystem* child = MakeSystem("child", 10.0f, root->transform());
  const engine::Quaternion childTurn = engine::Quaternion::Euler({0.0f, 0.0f, 30.0f});
  child->transform()->SetRotation(childTurn);
  ParticleSystemWrapper wrapper(root, std::nullopt, false);

  // Black with 0.5 must come out as mid-grey on the child as well as on the root.
  wrapper.SetStartColor(engine::Color::Black(), 0.5f);
  for (engine::ParticleSystem* s : {root, child}) {
    const engine::Color c = s->main.startColor.CurrentValue();
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
  }

  const engine::Quaternion top = engine::Quaternion::Euler({90.0f, 0.0f, 0.0f});
  // The root takes the first rotation. The child must keep its own world rotation even though its
  // parent has just turned beneath it.
  wrapper.SetRotation(top, engine::Quaternion::Euler({0.0f, 45.0f, 0.0f}));
  EXPECT_LT(engine::Quaternion::Angle(root->transform()->rotation(), top), 0.01f);
  EXPECT_LT(engine::Quaternion::Angle(child->transform()->rotation(), childTurn), 0.01f);

  wrapper.Play(1.0f, 1.0f, 1.0f, 1.0f);
  // MakeSystem switches this off, so it is set here to let the root start again after Reset. No
  // frame has run since, so playing and having no particles go together.
  root->main.playOnAwake = true;
  wrapper.Reset();
  EXPECT_EQ(root->particleCount(), 0);
  EXPECT_EQ(child->particleCount(), 0);
  EXPECT_TRUE(wrapper.IsPlaying());  // the root plays again on waking
}

}  // namespace
}  // namespace effects_test
