/*
 * Checks the two, three and four component vectors against results worked out by hand. Much of it
 * covers input without a usable direction, such as zero, tiny, parallel or opposite vectors, where
 * a careless division or arc cosine would give NaN. Signs of angles and cross products follow
 * left-handed axes. The tests are independent of each other.
 */
#include <gtest/gtest.h>

#include "tests/support/math_expect.h"

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {
namespace {

using testing_support::ExpectNear;

TEST(VectorTest, ZeroAndTinyVectorsNormaliseToExactlyZero) {
  // The cutoff is a length of 1e-5, itself included. Three components of 5e-6 give 8.7e-6 and fall
  // below it, while 1e-30 squared underflows to zero in a float.
  const Vector3 tiny[] = {Vector3::Zero(), {1e-6f, 0, 0}, {5e-6f, 5e-6f, 5e-6f}, {1e-5f, 0, 0},
                          {0, -1e-30f, 0}};
  for (const auto& v : tiny) {
    EXPECT_EQ(v.Normalized(), Vector3::Zero());
    // Normalize works in place, so it gets a copy of the table entry.
    Vector3 w = v;
    w.Normalize();
    EXPECT_EQ(w, Vector3::Zero());
    EXPECT_EQ(Vector2(v).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector4(v).Normalized(), Vector4::Zero());
  }
  // Just above the cutoff, so even this short vector gets its full direction.
  ExpectNear(Vector3(2e-5f, 0, 0).Normalized(), Vector3::Right());
  ExpectNear(Vector3(3, 4, 0).Normalized(), Vector3(0.6f, 0.8f, 0));
  EXPECT_NEAR(Vector2(-3, 4).Normalized().Magnitude(), 1.0f, 1e-6f);
}

TEST(VectorTest, AngleIsZeroForZeroOrTinyVectors) {
  EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
  EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Zero()), 0.0f);
  EXPECT_EQ(Vector3::Angle({1e-8f, 0, 0}, {0, 1e-8f, 0}), 0.0f);  // |a||b| < 1e-15
  EXPECT_EQ(Vector2::Angle(Vector2::Zero(), Vector2::Right()), 0.0f);
  EXPECT_NEAR(Vector3::Angle(Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
  // Rounding can push the cosine of opposite vectors just below -1, where an arc cosine gives NaN.
  EXPECT_NEAR(Vector3::Angle({1, 1, 0}, {-1, -1, 0}), 180.0f, 1e-3f);
  // The product of the lengths is 1e-6, far above the 1e-15 limit, so short vectors still have an
  // angle.
  EXPECT_NEAR(Vector3::Angle({1e-3f, 0, 0}, {0, 0, 1e-3f}), 90.0f, 1e-3f);
}

TEST(VectorTest, SignedAnglesFollowTheAxes) {
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);  // ccw +
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
  // Left-handed: turning forward to right about up is positive.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f,
              1e-4f);
  // Turning the axis over flips the sign, just as swapping the two vectors does.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()), -90.0f,
              1e-4f);
}

TEST(VectorTest, CrossFollowsTheLeftHandedAxes) {
  // The three products follow the cycle right, up, forward; swapping the factors would negate the
  // result.
  EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
  EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
  EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
  // 4 - 10 + 18 = 12.
  EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(VectorTest, SlerpTurnsTheDirectionAndLerpsTheLength) {
  // Lengths 2 and 4 at a right angle, so direction and length can be checked apart: halfway is 45
  // degrees round with length 3.
  const Vector3 a = Vector3::Right() * 2.0f;
  const Vector3 b = Vector3::Forward() * 4.0f;
  ExpectNear(Vector3::Slerp(a, b, 0.0f), a);
  ExpectNear(Vector3::Slerp(a, b, 1.0f), b);
  const Vector3 half = Vector3::Slerp(a, b, 0.5f);
  EXPECT_NEAR(half.Magnitude(), 3.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(half, a), 45.0f, 1e-3f);
  ExpectNear(Vector3::Slerp(a, b, 2.0f), b);  // clamped
  // t = 2 goes on through forward to 180 degrees from right, which is left. Just the direction is
  // compared.
  EXPECT_NEAR(Vector3::Angle(Vector3::SlerpUnclamped(a, b, 2.0f), Vector3::Left()), 0.0f, 1e-2f);

  // Parallel, opposite and zero ends never produce NaN.
  ExpectNear(Vector3::Slerp(a, a * 2.0f, 0.5f), a * 1.5f);
  // Opposite ends don't say which way to turn, so the test accepts any midpoint of length 1 that
  // is square to right.
  const Vector3 across = Vector3::Slerp(Vector3::Right(), Vector3::Left(), 0.5f);
  EXPECT_NEAR(across.Magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(across, Vector3::Right()), 0.0f, 1e-5f);
  // Zero has no direction to turn from, so the result is the straight blend, half of a.
  ExpectNear(Vector3::Slerp(Vector3::Zero(), a, 0.5f), a * 0.5f);
}

TEST(VectorTest, ProjectionsAndReflection) {
  // The target need not have length 1: the dot product 8 over the squared length 4 gives 2, times
  // {0, 2, 0}.
  ExpectNear(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
  EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::Zero()), Vector3::Zero());
  ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::Up()), {3, 0, 5});
  // Nothing projects onto a zero normal, so nothing is taken away.
  ExpectNear(Vector3::ProjectOnPlane({3, 4, 5}, Vector3::Zero()), {3, 4, 5});
  // The squared length is just 1e-12, so a zero test with a coarser limit would wrongly return
  // zero.
  ExpectNear(Vector3::Project({1, 1, 0}, {1e-6f, 0, 0}), {1, 0, 0});  // a short normal still works
  // Subtracts twice the part along the normal: y goes from -1 to -1 + 2 = 1.
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::Up()), Vector3(1, 1, 0));
  EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::Up()), Vector2(1, 1));
}

TEST(VectorTest, MovementAndClamping) {
  // The step of 5 is longer than the distance 1 and must land on the target without overshoot.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 1}, 5.0f), Vector3(0, 0, 1));
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 2.5f), {0, 0, 2.5f});
  // With both distance and step at zero, there must be no division by the distance.
  EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0.0f), Vector3(1, 1, 1));
  // The length is 50, so the vector is scaled by 0.1.
  ExpectNear(Vector3::ClampMagnitude({0, 30, 40}, 5.0f), {0, 3, 4});
  EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, 10.0f), Vector3(0, 3, 4));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2.0f), Vector3(2, 4, 6));
  // The unclamped form runs backwards past the start, while Lerp above stops at the end for t = 2.
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, -0.5f), Vector3(-1, -2, -3));
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
  EXPECT_EQ(Vector3::Min({1, 5, 3}, {2, 4, 6}), Vector3(1, 4, 3));
  EXPECT_EQ(Vector3::Max({1, 5, 3}, {2, 4, 6}), Vector3(2, 5, 6));
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 10.0f), Vector2(3, 4));
}

TEST(VectorTest, ArithmeticAndConversions) {
  Vector3 v{1, 2, 3};
  v += {1, 1, 1};
  v *= 2.0f;
  EXPECT_EQ(v, Vector3(4, 6, 8));
  EXPECT_EQ(-v / 2.0f, Vector3(-2, -3, -4));
  // A product of two vectors works component by component; it is neither dot nor cross.
  EXPECT_EQ(v * Vector3(0.5f, 2, 1), Vector3(2, 12, 8));
  EXPECT_EQ(2.0f * Vector2(1, 2) - Vector2(1, 1), Vector2(1, 3));

  // Widening fills the new components with 0, and narrowing drops the last ones.
  EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
  EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
  EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
  EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
  EXPECT_EQ(Vector2(Vector4(1, 2, 3, 4)), Vector2(1, 2));

  // Indices outside the vector address its last component, never other memory.
  Vector3 idx{1, 2, 3};
  EXPECT_EQ(idx[0], 1.0f);
  EXPECT_EQ(idx[2], 3.0f);
  EXPECT_EQ(idx[7], 3.0f);
  idx[1] = 9.0f;
  EXPECT_EQ(idx.y, 9.0f);
  // A negative index also gives the last component, not the first.
  EXPECT_EQ(Vector4(1, 2, 3, 4)[-1], 4.0f);
}

}  // namespace
}  // namespace engine
