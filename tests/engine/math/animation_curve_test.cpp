/*
 * Pins how keyframe curves are built, edited and read, by making small curves and comparing
 * Evaluate with values worked out by hand. Between two keys the expected numbers follow the cubic
 * Hermite formula, or a Bezier form once tangent weights are switched on; outside the keys the
 * wrap modes decide. Editing calls are judged by the index they return and by the key list they
 * leave behind. Tests build their own curves, so they share no state and can run in any order.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

TEST(AnimationCurveTest, NoKeysReadZeroAndOneKeyReadsItsValue) {
  const AnimationCurve empty;
  const AnimationCurve one({Keyframe(2.0f, 7.0f, 5.0f, 5.0f)});
  // With fewer than two keys there is no segment to interpolate, so the answer may not depend on
  // time, not even when time is infinite or NaN.
  for (float t : {-100.0f, 0.0f, 2.0f, 3.5f, Mathf::Infinity, NAN}) {
    EXPECT_EQ(empty.Evaluate(t), 0.0f) << t;
    EXPECT_EQ(one.Evaluate(t), 7.0f) << t;
  }
  EXPECT_EQ(empty.length(), 0);
}

TEST(AnimationCurveTest, HermiteThroughTheKeys) {
  const AnimationCurve curve({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0), Keyframe(3, -1, 2, 2)});
  EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
  EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);
  EXPECT_EQ(curve.Evaluate(3.0f), -1.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);       // flat tangents: smoothstep
  // With flat tangents from 0 to 1 the formula shrinks to 3s² - 2s³; at s = 0.25 that is 0.1875 -
  // 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);
  // Second segment: h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1 at s = 0.5, dt = 2.
  EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 0.5f * 1 + 0.125f * 2 * 0 + 0.5f * -1 + -0.125f * 2 * 2);

  // The slope is (20 - 10) / (3 - 1) = 5, so time 2 must read 15. Tangents that differ from this
  // slope would bend the line between its ends.
  const AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
  for (float t = 1.0f; t <= 3.0f; t += 0.25f) EXPECT_NEAR(line.Evaluate(t), 10 + (t - 1) * 5, 1e-4f);
}

TEST(AnimationCurveTest, InfiniteTangentsStep) {
  const float inf = Mathf::Infinity;
  // An infinite out tangent on the left key turns only its own segment into a step. Fed into the
  // Hermite sum it would give infinity or NaN, so it has to be caught first.
  const AnimationCurve out({Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0), Keyframe(2, 9, 0, 0)});
  EXPECT_EQ(out.Evaluate(0.0f), 1.0f);
  EXPECT_EQ(out.Evaluate(0.999f), 1.0f);  // holds the left value
  EXPECT_EQ(out.Evaluate(1.0f), 5.0f);
  EXPECT_GT(out.Evaluate(1.5f), 5.0f);    // the next segment is smooth again
  // One infinite tangent at either end is enough, and its sign does not matter: here the right
  // key's negative in tangent makes the segment hold 1 until time 1.
  const AnimationCurve in({Keyframe(0, 1, 0, 0), Keyframe(1, 5, -inf, 0)});
  EXPECT_EQ(in.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(in.Evaluate(1.0f), 5.0f);
}

// One row of the wrap table: the mode given to both sides, the time to read and the value it must
// give.
struct WrapCase {
  WrapMode mode;
  float time;
  float expected;
};

// The keys span 2 time units from 1. Loop at 3.5 is 2.5 past the start, which wraps to 0.5;
// PingPong at 3.5 runs 0.5 back from the end and gives 1.5. An infinite time has no remainder, so
// the last two rows expect the value of the end key on that side.
TEST(AnimationCurveTest, EveryWrapModeBeforeAndAfterTheKeys) {
  // A straight line from (1, 0) to (3, 2): value = time - 1 inside.
  const WrapCase cases[] = {
      {WrapMode::Clamp, -1.5f, 0.0f},        {WrapMode::Clamp, 100.0f, 2.0f},
      {WrapMode::Default, 0.0f, 0.0f},       {WrapMode::Default, 4.0f, 2.0f},
      {WrapMode::Once, 0.5f, 0.0f},          {WrapMode::Once, 3.5f, 2.0f},
      {WrapMode::ClampForever, -1.0f, 0.0f}, {WrapMode::ClampForever, 9.0f, 2.0f},
      {WrapMode::Loop, 0.0f, 1.0f},          {WrapMode::Loop, -1.5f, 1.5f},
      {WrapMode::Loop, 3.5f, 0.5f},          {WrapMode::Loop, 6.5f, 1.5f},
      {WrapMode::PingPong, 0.0f, 1.0f},      {WrapMode::PingPong, -1.5f, 1.5f},
      {WrapMode::PingPong, 3.5f, 1.5f},      {WrapMode::PingPong, 0.5f, 0.5f},
      {WrapMode::PingPong, 6.5f, 1.5f},      {WrapMode::PingPong, -1.0f, 2.0f},
      {WrapMode::Loop, Mathf::Infinity, 2.0f}, {WrapMode::PingPong, -Mathf::Infinity, 0.0f},
  };
  for (const auto& c : cases) {
    AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
    curve.preWrapMode = c.mode;
    curve.postWrapMode = c.mode;
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f)
        << "mode " << static_cast<int>(c.mode) << " at " << c.time;
  }
  // The two sides wrap independently.
  AnimationCurve mixed = AnimationCurve::Linear(1, 0, 3, 2);
  mixed.preWrapMode = WrapMode::Clamp;
  mixed.postWrapMode = WrapMode::Loop;
  // Time 0 lies before the first key, so the clamped side gives 0; had the Loop mode leaked over,
  // the result would be 1.
  EXPECT_EQ(mixed.Evaluate(0.0f), 0.0f);
  EXPECT_NEAR(mixed.Evaluate(3.5f), 0.5f, 1e-5f);
}

TEST(AnimationCurveTest, KeysStaySortedThroughEdits) {
  // The keys are passed out of order on purpose: the segment search depends on ascending times, so
  // the constructor has to sort them.
  AnimationCurve curve({Keyframe(2, 20), Keyframe(0, 0), Keyframe(1, 10)});
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[0].time, 0.0f);
  EXPECT_EQ(curve.keys()[2].time, 2.0f);

  // AddKey returns the index where the key landed: among 0, 1, 1.5, 2 the new key is at 2. A
  // refused key gives -1 and leaves the list alone.
  EXPECT_EQ(curve.AddKey(1.5f, 15.0f), 2);
  EXPECT_EQ(curve.AddKey(1.5f, 99.0f), -1);  // a key already has that time
  EXPECT_EQ(curve.AddKey(Keyframe(NAN, 1.0f)), -1);
  EXPECT_EQ(curve.AddKey(-1.0f, -10.0f), 0);

  // Moving a key can change its index, so callers must go on with the returned one. The times go
  // from -1, 0, 1, 1.5, 2 to 0, 1, 1.5, 2, 5.
  EXPECT_EQ(curve.MoveKey(0, Keyframe(5, 50)), 4);  // now last
  EXPECT_EQ(curve.keys().back().value, 50.0f);
  EXPECT_EQ(curve.MoveKey(4, Keyframe(1, 77)), 4);  // 1 is taken: keeps its time
  EXPECT_EQ(curve.keys()[4].time, 5.0f);
  EXPECT_EQ(curve.keys()[4].value, 77.0f);
  EXPECT_EQ(curve.MoveKey(9, Keyframe(1, 1)), -1);

  // Removal shifts later keys down. The two refused indices, -1 and length(), are the nearest ones
  // outside the valid range.
  EXPECT_TRUE(curve.RemoveKey(0));
  EXPECT_FALSE(curve.RemoveKey(-1));
  EXPECT_FALSE(curve.RemoveKey(curve.length()));
  // Strictly less, because two keys at the same time would make a segment of zero length.
  for (int i = 1; i < curve.length(); ++i) EXPECT_LT(curve.keys()[i - 1].time, curve.keys()[i].time);

  // A NaN time cannot be ordered against other times, so SetKeys drops that key and keeps the one
  // at 4.
  curve.SetKeys({Keyframe(NAN, 3), Keyframe(4, 4)});
  EXPECT_EQ(curve.length(), 1);
}

TEST(AnimationCurveTest, WeightedKeys) {
  // Weights of 1/3 on both sides are the unweighted curve.
  Keyframe a(0, 0, 2, 2), b(2, 1, -1, -1);
  // Built before the weighted modes are set below, so it serves as the unweighted reference. These
  // keys name no weights, so the comparison also relies on their default being 1/3.
  const AnimationCurve plain({a, b});
  a.weightedMode = WeightedMode::Both;
  b.weightedMode = WeightedMode::Both;
  const AnimationCurve thirds({a, b});
  for (float t = 0.0f; t <= 2.0f; t += 0.125f) EXPECT_NEAR(thirds.Evaluate(t), plain.Evaluate(t), 1e-5f);

  // Heavier weights with flat tangents linger at the ends; the middle stays the midpoint.
  Keyframe c(0, 0, 0, 0, 1, 1), d(1, 1, 0, 0, 1, 1);
  c.weightedMode = WeightedMode::Out;
  d.weightedMode = WeightedMode::In;
  const AnimationCurve heavy({c, d});
  EXPECT_NEAR(heavy.Evaluate(0.5f), 0.5f, 1e-5f);
  // With both weights at 1, time along the segment is 4u³ - 6u² + 3u. It reaches 0.25 near u =
  // 0.103, where the value 3u² - 2u³ is about 0.0297.
  EXPECT_NEAR(heavy.Evaluate(0.25f), 0.0297246f, 1e-4f);
  c.outWeight = d.inWeight = 0.5f;
  // At weight 0.5 time is u³ - 1.5u² + 1.5u, so 0.25 falls near u = 0.202 and the value is about
  // 0.1059.
  EXPECT_NEAR(AnimationCurve({c, d}).Evaluate(0.25f), 0.1058925f, 1e-4f);
  float last = -1.0f;
  // A step of 1/64 is exact in binary, so the loop really reaches 1. Values that never fall show
  // that the solve for u does not jump between neighbouring times.
  for (float t = 0.0f; t <= 1.0f; t += 1.0f / 64) {
    const float v = heavy.Evaluate(t);
    EXPECT_GE(v, last);
    last = v;
  }
  // Only the flagged sides count: an In weight on the left key is ignored.
  Keyframe e(0, 0, 0, 0, 1, 1);
  e.weightedMode = WeightedMode::In;
  EXPECT_FLOAT_EQ(AnimationCurve({e, Keyframe(1, 1)}).Evaluate(0.25f), 0.15625f);
}

TEST(AnimationCurveTest, Factories) {
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 2, 2, 4);
  EXPECT_EQ(ease.Evaluate(1.0f), 3.0f);
  EXPECT_EQ(ease.keys()[0].outTangent, 0.0f);
  // Equal start and end times cannot give two keys, so the factories return a single one.
  EXPECT_EQ(AnimationCurve::EaseInOut(1, 2, 1, 4).length(), 1);
  EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 4).length(), 1);
  const AnimationCurve flat = AnimationCurve::Constant(0, 5, 3);
  EXPECT_EQ(flat.length(), 2);
  EXPECT_EQ(flat.Evaluate(2.5f), 3.0f);
}

}  // namespace
}  // namespace engine
