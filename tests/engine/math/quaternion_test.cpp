/*
 * Checks quaternions by what they do to vectors and by the angle between rotations, since q and -q
 * are the same rotation and their components can't be compared directly. Rotations are built from
 * Euler angles, an axis, a look direction or a pair of directions, then inverted, multiplied,
 * blended and read back. The expected directions follow left-handed axes: a yaw of +90 turns
 * forward to right. Input with no direction, such as a zero vector or zero quaternion, is expected
 * to give the identity. The tests share no state and can run in any order.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include "tests/support/math_expect.h"

#include <cmath>

namespace engine {
namespace {

using testing_support::ExpectNear;

// Measures the angle in degrees between a and b, so a quaternion and its negation count as equal.
// A NaN angle fails too, because NaN is not less than the bound.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float maxDegrees = 0.01f) {
  EXPECT_LT(Quaternion::Angle(a, b), maxDegrees)
      << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", "
      << b.y << ", " << b.z << ", " << b.w << ")";
}

// Goes the short way round the circle, so 359.99 and 0.01 are 0.02 apart, not 359.98.
float AngleDistance(float a, float b) { return std::fabs(Mathf::DeltaAngle(a, b)); }

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  // Positive pitch looks down, because x turns forward towards -y in these axes.
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
  // z, then x, then y: forward pitches down and the yaw no longer moves it.
  ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::Forward(), Vector3::Down());
  // Roll first takes right to up, and the yaw about up then leaves it there. With the yaw first,
  // right would go to back and the roll about z could not lift it.
  ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::Right(), Vector3::Up());
  // The rightmost factor acts first, so this product rolls by 70, pitches by -25 and yaws by 40,
  // while Euler takes the same angles in x, y, z order.
  const Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) *
                              Quaternion::AngleAxis(-25, Vector3::Right()) *
                              Quaternion::AngleAxis(70, Vector3::Forward());
  ExpectSameRotation(Quaternion::Euler(-25, 40, 70), composed);
  ExpectSameRotation(Quaternion::Euler(Vector3(-25, 40, 70)), composed);
}

TEST(QuaternionTest, EulerAnglesRoundTripAndReadBackInZeroTo360) {
  // Mixes negative angles, whole extra turns, pitches just short of 90, exact gimbal lock, and
  // pitches beyond 90 that have to be folded.
  const Vector3 table[] = {
      {0, 0, 0},      {30, 45, 60},    {-30, -45, -60}, {10, -170, 359}, {45, 45, 45},
      {89.9f, 10, 20}, {-89.9f, 200, 5}, {0, 270, 0},    {0, 0, -90},     {359.99f, 0.01f, 0},
      {90, 0, 0},     {90, 30, 10},    {-90, 20, 0},    {-90, -90, -90}, {180, 0, 0},
      {270, 10, 10},  {720, -720, 1080},
  };
  for (const Vector3& e : table) {
    const Quaternion q = Quaternion::Euler(e);
    const Vector3 back = q.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      // The range is half open: -30 has to read 330, and an angle just below zero must not round
      // up to 360 itself.
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // The angles may differ from the input yet give the same turn: {180, 0, 0} and {0, 180, 180}
    // are one rotation, so this check holds for the whole table.
    ExpectSameRotation(Quaternion::Euler(back), q, 1e-3f);
    // Away from +-90 pitch the angles themselves come back (pitch folded into [-90, 90]).
    const float pitch = Mathf::DeltaAngle(0.0f, e.x);
    // Leaves out the rows at 89.9, 90 and 270, where yaw and roll nearly or fully merge, and the
    // one at 180, which folds to another triple.
    if (std::fabs(pitch) < 89.0f) {
      EXPECT_LT(AngleDistance(back.x, e.x), 1e-3f) << e.x << " " << e.y << " " << e.z;
      EXPECT_LT(AngleDistance(back.y, e.y), 1e-3f) << e.x << " " << e.y << " " << e.z;
      EXPECT_LT(AngleDistance(back.z, e.z), 1e-3f) << e.x << " " << e.y << " " << e.z;
    }
  }
  // Gimbal lock: z reads 0 and y carries the turn.
  const Vector3 locked = Quaternion::Euler(90, 30, 10).EulerAngles();
  EXPECT_NEAR(locked.x, 90.0f, 1e-3f);
  EXPECT_EQ(locked.z, 0.0f);
  // At pitch 90, yaw and roll turn about the same line in opposite senses, so just their
  // difference counts: 30 - 10 = 20.
  EXPECT_NEAR(locked.y, 20.0f, 1e-3f);
  EXPECT_EQ(Quaternion::Identity().EulerAngles(), Vector3::Zero());
  EXPECT_NEAR(Quaternion::Euler(0, -10, 0).EulerAngles().y, 350.0f, 1e-3f);
}

TEST(QuaternionTest, EulerAnglesRebuildEveryRotationOfAGrid) {
  // The steps are exact in binary, so the loops hit both ends and also pitch +-90, where gimbal
  // lock sets in. One running maximum replaces a separate check for each of the 40425 rotations.
  float worst = 0.0f;
  for (float x = -180.0f; x <= 180.0f; x += 7.5f)
    for (float y = -360.0f; y <= 360.0f; y += 22.5f)
      for (float z = -180.0f; z <= 180.0f; z += 15.0f) {
        const Quaternion q = Quaternion::Euler(x, y, z);
        worst = Mathf::Max(worst, Quaternion::Angle(Quaternion::Euler(q.EulerAngles()), q));
      }
  EXPECT_LT(worst, 1e-3f);
}

TEST(QuaternionTest, SetEulerAnglesMatchesEuler) {
  Quaternion q;
  q.SetEulerAngles({10, 20, 30});
  ExpectSameRotation(q, Quaternion::Euler(10, 20, 30));
}

TEST(QuaternionTest, LookRotation) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
  const Quaternion zero = Quaternion::LookRotation(Vector3::Zero());
  // Equality also accepts the negated quaternion, so w is read by itself to pin the identity to +1
  // rather than -1.
  EXPECT_EQ(zero.w, 1.0f);
  ExpectNear(Quaternion::LookRotation(Vector3::Right()) * Vector3::Forward(), Vector3::Right());
  ExpectNear(Quaternion::LookRotation(Vector3::Right()) * Vector3::Up(), Vector3::Up());
  // This up is already square to forward but has length 1.41, and forward has length 5, so both
  // need scaling. The result is a pure roll.
  const Quaternion q = Quaternion::LookRotation({0, 0, 5}, {1, 1, 0});  // up gets orthonormalised
  ExpectNear(q * Vector3::Forward(), Vector3::Forward());
  ExpectNear(q * Vector3::Up(), Vector3(1, 1, 0).Normalized());
  // An up parallel to forward still gives a rotation with that forward.
  const Quaternion up = Quaternion::LookRotation(Vector3::Up(), Vector3::Up());
  // Up can't be kept here, since no direction square to forward is nearest to it. The forward
  // still has to be exact and the result free of NaN.
  ExpectNear(up * Vector3::Forward(), Vector3::Up());
  EXPECT_FALSE(std::isnan(up.w));
  ExpectNear(Quaternion::LookRotation(Vector3::Back()) * Vector3::Forward(), Vector3::Back());
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionOntoTheOther) {
  // Includes exact and nearly exact opposites, where the cross product gives no usable axis and
  // another perpendicular has to stand in, plus equal directions and vectors of unequal length.
  const Vector3 pairs[][2] = {
      {{1, 0, 0}, {0, 1, 0}},   {{0, 0, 1}, {0, 0, -1}}, {{1, 2, 3}, {1, 2, 3}},
      {{1, 0, 0}, {-1, 1e-7f, 0}}, {{0, 2, 0}, {3, 0, 4}}, {{0, 1, 0}, {0, -1, 0}},
  };
  for (const auto& p : pairs) {
    const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
    // Just the direction is matched, so both sides are normalised: {0, 2, 0} has length 2 and {3,
    // 0, 4} has length 5.
    ExpectNear(q * p[0].Normalized(), p[1].Normalized(), 1e-4f);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionTest, InverseAngleAndEquality) {
  const Quaternion q = Quaternion::Euler(10, 80, -30);
  ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::Identity());
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}, 1e-4f);
  // A zero quaternion has no inverse, and dividing by its squared length would give NaN.
  EXPECT_EQ(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::Identity());
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(90, Vector3::Up())),
              90.0f, 1e-3f);
  const Quaternion neg(-q.x, -q.y, -q.z, -q.w);
  EXPECT_EQ(q, neg);  // the same rotation
  EXPECT_NEAR(Quaternion::Angle(q, neg), 0.0f, 0.05f);
  // One degree of yaw must already count as different, which limits how loose equality may be.
  EXPECT_FALSE(q == Quaternion::Euler(10, 81, -30));
  EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::Identity());
  // The length is 5, so normalising gives (0, 0.6, 0, 0.8).
  const Quaternion mixed = Quaternion(0, 3, 0, 4).Normalized();
  EXPECT_NEAR(Quaternion::Dot(mixed, mixed), 1.0f, 1e-6f);
}

TEST(QuaternionTest, ProductComposesRotations) {
  const Quaternion a = Quaternion::Euler(30, 0, 10);
  const Quaternion b = Quaternion::Euler(0, 60, -20);
  const Vector3 v(1, -2, 0.5f);
  // The right factor acts first: b turns v, then a turns the result.
  ExpectNear((a * b) * v, a * (b * v), 1e-4f);
  ExpectNear(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right());
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
}

TEST(QuaternionTest, SlerpAndLerpTakeTheShortPath) {
  const Quaternion from = Quaternion::Identity();
  const Quaternion to = Quaternion::AngleAxis(90, Vector3::Up());
  ExpectSameRotation(Quaternion::Slerp(from, to, 0.0f), from);
  ExpectSameRotation(Quaternion::Slerp(from, to, 1.0f), to);
  ExpectSameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::AngleAxis(45, Vector3::Up()));
  // Slerp clamps t to 1, while the unclamped form below carries on: t = 2 doubles the 90 degrees
  // to 180.
  ExpectSameRotation(Quaternion::Slerp(from, to, 3.0f), to);
  ExpectSameRotation(Quaternion::SlerpUnclamped(from, to, 2.0f),
                     Quaternion::AngleAxis(180, Vector3::Up()));
  // Same rotation as to, but its dot product with from is about -0.71. Blending it without
  // flipping the sign would take the long way round.
  const Quaternion toNeg(-to.x, -to.y, -to.z, -to.w);
  ExpectSameRotation(Quaternion::Slerp(from, toNeg, 0.5f), Quaternion::AngleAxis(45, Vector3::Up()));
  // At t = 0.5 the normalised straight blend lies on the same arc point as Slerp, so 45 degrees is
  // exact here. At other values of t the two differ.
  ExpectSameRotation(Quaternion::Lerp(from, toNeg, 0.5f), Quaternion::AngleAxis(45, Vector3::Up()));
  const Quaternion l = Quaternion::LerpUnclamped(from, to, 0.3f);
  // A plain blend of the components at 0.3 has a squared length of about 0.88, so a value of 1
  // shows that the result is normalised again.
  EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-6f);
  ExpectSameRotation(Quaternion::Slerp(to, to, 0.5f), to);  // equal ends: no NaN
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostTheDelta) {
  const Quaternion from = Quaternion::Identity();
  const Quaternion to = Quaternion::AngleAxis(90, Vector3::Right());
  EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30.0f)), 30.0f, 1e-2f);
  // A step of 200 degrees exceeds the 90 that remain, so it has to stop on the target. The next
  // line has no distance left to divide by.
  ExpectSameRotation(Quaternion::RotateTowards(from, to, 200.0f), to);
  ExpectSameRotation(Quaternion::RotateTowards(to, to, 5.0f), to);
}

TEST(QuaternionTest, ToAngleAxis) {
  // Starts at a value no check expects, so a call that failed to write the angle would show.
  float angle = -1;
  Vector3 axis;
  // The axis has length 2 and has to come back with length 1.
  Quaternion::AngleAxis(120, {0, 0, 2}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 120.0f, 1e-3f);
  ExpectNear(axis, Vector3::Forward());
  Quaternion::Identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  // No turn means no axis, so right is the agreed answer, overwriting the forward axis left by the
  // call before.
  EXPECT_EQ(axis, Vector3::Right());
}

}  // namespace
}  // namespace engine
