// The curve classes at their edges: normalised time, infinite times, missing keys and signs.
#include <gtest/gtest.h>

#include <limits>

#include "framework/util/animation_curve_extensions.h"
#include "framework/util/quaternion_animation_curve.h"
#include "framework/util/vector_animation_curve.h"
#include "framework/util/vector_curve_3d.h"

namespace {

using engine::AnimationCurve;
using engine::Quaternion;
using engine::Vector3;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares by the angle between the two rotations instead of by components, so the rounding that
// comes with building a quaternion from Euler angles stays within the 0.05 bound.
void ExpectRotation(const Quaternion& actual, const Vector3& euler) {
  EXPECT_NEAR(Quaternion::Angle(actual, Quaternion::Euler(euler)), 0.0f, 0.05f);
}

TEST(CurveExtensionsTest, DurationAndEndValuesAreZeroWithoutKeys) {
  const AnimationCurve empty;
  EXPECT_EQ(zanthe::AnimationCurveExtensions::Duration(empty), 0.0f);
  EXPECT_EQ(zanthe::AnimationCurveExtensions::StartValue(empty), 0.0f);
  EXPECT_EQ(zanthe::AnimationCurveExtensions::EndValue(empty), 0.0f);
  // The first key sits at 0.5, yet the expected duration is 3 and not 2.5: the duration is the
  // time of the last key, not the span between the keys.
  const AnimationCurve ramp = AnimationCurve::Linear(0.5f, 2.0f, 3.0f, -1.0f);
  EXPECT_EQ(zanthe::AnimationCurveExtensions::Duration(ramp), 3.0f);
  EXPECT_EQ(zanthe::AnimationCurveExtensions::StartValue(ramp), 2.0f);
  EXPECT_EQ(zanthe::AnimationCurveExtensions::EndValue(ramp), -1.0f);
}

TEST(VectorAnimationCurveTest, SignsApplyOnlyToFlaggedAxes) {
  zanthe::Vector2AnimationCurve curve;
  curve.x = AnimationCurve::Linear(0, 0, 2, 4);
  curve.y = AnimationCurve::Linear(0, 1, 1, 1);
  curve.alternateSignX = true;
  // At time 1 x reads 2 and is flagged, so the sign -1 turns it into -2. The unflagged y keeps its
  // 1.
  EXPECT_EQ(curve.Evaluate(1.0f, -1.0f), engine::Vector2(-2, 1));
  // The third component repeats x with its sign already applied.
  EXPECT_EQ(curve.EvaluateXYX(1.0f, -1.0f), Vector3(-2, 1, -2));
  EXPECT_EQ(curve.Duration(), 2.0f);
}

TEST(VectorAnimationCurveTest, NormalisedTimeIsClampedAndTheDurationKept) {
  zanthe::Vector3AnimationCurve curve;
  curve.x = AnimationCurve::Linear(0, 0, 2, 4);
  // y has no keys and reads 0. The axes last 2 and 4, and normalised time is scaled by the longer:
  // 0.5 becomes time 2, where x has reached 4 and z is at 4. 1.5 is clamped to 1, which is time 4.
  curve.z = AnimationCurve::Linear(0, 0, 4, 8);
  struct Case {
    float t;
    Vector3 expected;
  };
  const Case cases[] = {{0.5f, {4, 0, 4}}, {1.5f, {4, 0, 8}}, {-2.0f, {0, 0, 0}},
                        {kInf, {4, 0, 8}}, {-kInf, {0, 0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(curve.EvaluateNormalized(c.t, 1.0f), c.expected) << c.t;

  curve.z = AnimationCurve::Linear(0, 0, 1, 8);
  EXPECT_EQ(curve.Duration(), 2.0f) << "computed on every call";
  EXPECT_EQ(curve.EvaluateNormalized(1.0f, 1.0f).z, 8.0f) << "the first duration is kept";
  // This is the check that tells the two durations apart. With the kept 4, 0.25 becomes time 1 and
  // x is 2; with the recomputed 2 it would be time 0.5 and x would be 1. The z check above reads 8
  // in both cases.
  EXPECT_EQ(curve.EvaluateNormalized(0.25f, 1.0f).x, 2.0f);

  // Plain evaluation at infinite times holds the end keys.
  EXPECT_EQ(curve.Evaluate(kInf, 1.0f), Vector3(4, 0, 8));
  EXPECT_EQ(curve.Evaluate(-kInf, 1.0f), Vector3(0, 0, 0));
}

TEST(QuaternionAnimationCurveTest, InfiniteTimeReadsAtTwiceTheDuration) {
  zanthe::QuaternionAnimationCurve curve;
  curve.y = AnimationCurve::Linear(0, 0, 2.5f, 30);
  curve.y.postWrapMode = engine::WrapMode::Loop;  // so that reading past the end shows where
  curve.y.preWrapMode = engine::WrapMode::Loop;
  curve.z = AnimationCurve::Linear(0, 10, 3, 40);
  curve.alternateSignZ = true;
  // Never asked for the duration before: it is made on the spot (3, the longest axis).
  const Quaternion atInf = curve.Evaluate(kInf, -1.0f);
  EXPECT_EQ(curve.GetDuration(), 3.0f);
  // Twice the duration of 3 is time 6. y loops every 2.5, so 6 falls at 1 and gives 12 instead of
  // its end value 30. z does not loop: it holds 40, and its flag makes that -40.
  ExpectRotation(atInf, Vector3(0, curve.y.Evaluate(6.0f), -40));
  ExpectRotation(curve.Evaluate(-kInf, -1.0f), Vector3(0, curve.y.Evaluate(-6.0f), -10));
  ExpectRotation(curve.Evaluate(1.0f, -1.0f), Vector3(0, 12, -20));

  zanthe::QuaternionAnimationCurve none;
  // With no keys the duration is 0, so even an infinite time must come out as no rotation and not
  // as NaN.
  ExpectRotation(none.Evaluate(kInf, 1.0f), Vector3(0, 0, 0));
  EXPECT_EQ(none.GetDuration(), 0.0f);
}

TEST(VectorCurve3DTest, StartsAsAFlatEndedRampOnEveryAxis) {
  zanthe::VectorCurve3D curve;
  EXPECT_EQ(curve.Evaluate(0.0f), Vector3(0, 0, 0));
  EXPECT_EQ(curve.Evaluate(1.0f), Vector3(1, 1, 1));
  EXPECT_NEAR(curve.Evaluate(0.5f).y, 0.5f, 1e-6f);
  // With zero tangents the curve is 3t² - 2t³, which at 0.25 is 0.1875 - 0.03125 = 0.15625. A
  // straight ramp would give 0.25; at 0.5 the two agree.
  EXPECT_NEAR(curve.Evaluate(0.25f).z, 0.15625f, 1e-5f) << "zero tangents: smooth ends";
  EXPECT_EQ(curve.Evaluate(5.0f), Vector3(1, 1, 1));
  const zanthe::VectorDirectionInterpolations pair(Vector3(1, 2, 3), Vector3(0, 1, 0));
  EXPECT_EQ(pair.position, Vector3(1, 2, 3));
}

}  // namespace
