/*
 * Checks 4x4 transforms mainly by comparing two routes to the same result: a matrix against the
 * separate scale, rotation and move, or a matrix against its inverse. One table of poses feeds the
 * TRS, inverse and decomposition tests. Projection and look-at matrices are tested by where they
 * send known points, with the camera facing +z.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>
#include "tests/support/math_expect.h"

namespace engine {
namespace {

// Forwards to the shared helper with a looser default tolerance, and gives vectors and matrices
// one name to call.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  testing_support::ExpectNear(a, b, eps);
}

void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-4f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], eps) << "element " << i;
}

// The move, Euler angles and scale that go into one TRS matrix.
struct Pose {
  Vector3 t;
  Vector3 euler;
  Vector3 s;
};

// Beyond the identity and a plain pose, the table holds the awkward cases: a pitch of -90 degrees,
// a scale of 0.01 that makes the inverse large, and negative scales that mirror.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},       {{1, 2, 3}, {30, 45, 60}, {1, 1, 1}},
    {{-5, 0, 10}, {-90, 10, 0}, {2, 3, 4}},  {{0.1f, -7, 2}, {15, 200, -40}, {0.01f, 5, 1}},
    {{3, 3, 3}, {0, 90, 0}, {-1, 1, 1}},     {{0, -2, 0}, {10, 20, 30}, {1, -2, 0.5f}},
};

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
  for (const Pose& p : kPoses) {
    const Matrix4x4 m = Matrix4x4::TRS(p.t, Quaternion::Euler(p.euler), p.s);
    // Both orders are checked, so the result has to work as a left and as a right inverse.
    ExpectNear(m * m.Inverse(), Matrix4x4::Identity());
    ExpectNear(m.Inverse() * m, Matrix4x4::Identity());
    const Vector3 q(0.3f, -1.0f, 2.0f);
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(q)), q);
  }
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenMoves) {
  for (const Pose& p : kPoses) {
    const Quaternion r = Quaternion::Euler(p.euler);
    const Matrix4x4 m = Matrix4x4::TRS(p.t, r, p.s);
    const Vector3 v(1, 2, -3);
    ExpectNear(m.MultiplyPoint3x4(v), p.t + r * Vector3::Scale(p.s, v));
    ExpectNear(m.MultiplyPoint(v), p.t + r * Vector3::Scale(p.s, v));
    // MultiplyVector leaves out the move, since a direction has no position.
    ExpectNear(m.MultiplyVector(v), r * Vector3::Scale(p.s, v));
    ExpectNear(m, Matrix4x4::Translate(p.t) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(p.s));
  }
}

TEST(Matrix4x4Test, DecompositionRebuildsTheMatrix) {
  for (const Pose& p : kPoses) {
    const Matrix4x4 m = Matrix4x4::TRS(p.t, Quaternion::Euler(p.euler), p.s);
    EXPECT_EQ(m.GetPosition(), p.t);
    // The rebuilt matrix is compared instead of the parts, because a mirrored matrix can be split
    // into rotation and scale in more than one way.
    ExpectNear(Matrix4x4::TRS(m.GetPosition(), m.Rotation(), m.LossyScale()), m);
  }
  // With positive scales the split is unique, so here the parts themselves can be checked.
  const Matrix4x4 plain = Matrix4x4::TRS({}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  ExpectNear(plain.LossyScale(), {2, 3, 4});
  EXPECT_LT(Quaternion::Angle(plain.Rotation(), Quaternion::Euler(10, 20, 30)), 0.01f);
}

TEST(Matrix4x4Test, SingularInverseIsZero) {
  // Flattening y makes the determinant 0, so no inverse exists; the zero matrix is the signal, and
  // callers that divide blindly by the determinant would get infinities.
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).Inverse(), Matrix4x4::Zero());
  EXPECT_EQ(Matrix4x4::Zero().Inverse(), Matrix4x4::Zero());
  EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f);
}

TEST(Matrix4x4Test, LayoutIsColumnMajor) {
  Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
  // Element (row, column) is stored at column * 4 + row, so the move in column 3 fills slots 12 to
  // 14.
  EXPECT_EQ(m.m[12], 1.0f);
  EXPECT_EQ(m.m[13], 2.0f);
  EXPECT_EQ(m.m[14], 3.0f);
  EXPECT_EQ(m(0, 3), 1.0f);
  EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 1));
  m.SetColumn(0, {5, 6, 7, 8});
  EXPECT_EQ(m(1, 0), 6.0f);
  EXPECT_EQ(m.Transpose()(0, 1), 6.0f);
  // A row is spread over the array: row 2 writes slots 2, 6, 10 and 14, replacing the 3 that was
  // the z move.
  m.SetRow(2, {9, 9, 9, 9});
  EXPECT_EQ(m.m[14], 9.0f);
  EXPECT_EQ(Matrix4x4().m[0], 0.0f);  // default is zero
  EXPECT_EQ(Matrix4x4::Identity() * Vector4(1, 2, 3, 1), Vector4(1, 2, 3, 1));
}

TEST(Matrix4x4Test, ProductAppliesTheRightOperandFirst) {
  const Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 1});
  const Matrix4x4 b = Matrix4x4::TRS({0, 0, 5}, Quaternion::Euler(30, 0, 0), {2, 2, 2});
  const Vector3 p(1, 1, 1);
  ExpectNear((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)));
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumToMinusOneToOne) {
  const float fov = 60, aspect = 2, zNear = 0.5f, zFar = 100;
  const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
  // MultiplyPoint divides by w, without which the depth would not land on -1 and 1.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, zNear}).z, -1.0f, 1e-5f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, zFar}).z, 1.0f, 1e-4f);
  // At depth 10 half the view height is tan(30°) * 10, about 5.77, and the aspect of 2 doubles it
  // for x, so this point is the top right corner of the frustum.
  const float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad) * 10.0f;
  const Vector3 corner = p.MultiplyPoint({halfHeight * aspect, halfHeight, 10});
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  EXPECT_GT((p * Vector4(0, 0, 10, 1)).w, 0.0f);  // in front of a camera looking down +z
  EXPECT_LT((p * Vector4(0, 0, -10, 1)).w, 0.0f);
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToMinusOneToOne) {
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.3f, 50);
  ExpectNear(o.MultiplyPoint({-4, -2, 0.3f}), {-1, -1, -1}, 1e-5f);
  ExpectNear(o.MultiplyPoint({4, 2, 50}), {1, 1, 1}, 1e-5f);
  // 25.15 is midway between 0.3 and 50. It maps to depth 0 because orthographic depth is linear,
  // unlike perspective depth.
  ExpectNear(o.MultiplyPoint({0, 0, 25.15f}), {0, 0, 0}, 1e-5f);
}

TEST(Matrix4x4Test, LookAtIsThePoseFacingTheTarget) {
  // The matrix places an object and is not a view matrix: the local point one unit ahead lands one
  // unit from the eye toward the target, at z = 4.
  const Matrix4x4 m = Matrix4x4::LookAt({1, 2, 3}, {1, 2, 13}, Vector3::Up());
  ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {1, 2, 4});
  const Matrix4x4 side = Matrix4x4::LookAt({0, 0, 0}, {5, 0, 0}, Vector3::Up());
  ExpectNear(side.MultiplyVector(Vector3::Forward()), Vector3::Right());
}

}  // namespace
}  // namespace engine
