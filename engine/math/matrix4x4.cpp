/*
 * Builds projection and pose matrices, and takes matrices apart into inverse, rotation and scale.
 * Determinant and Inverse start from the same 2x2 minors, computed in double and narrowed to float
 * only for the result. Rotation and LossyScale read the same upper 3x3 columns and belong
 * together, since a mirror is reported only in the scale.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

namespace engine {
namespace {

// 2x2 minors of the top two and the bottom two rows, shared by the determinant and the
// inverse (Laplace expansion along those row pairs). a(r, c) in double.
struct Minors {
  double a[4][4];
  // Column pairs in the order 01, 02, 03, 12, 13, 23. c uses the same order, so s[i] and c[5 - i]
  // cover complementary columns and are multiplied together in det.
  double s[6];
  double c[6];
  double det;
};

Minors ComputeMinors(const Matrix4x4& mat) {
  Minors k{};
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) k.a[r][col] = mat.m[col * 4 + r];
  const auto& a = k.a;
  k.s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  k.s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  k.s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  k.s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  k.s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  k.s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  k.c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  k.c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  k.c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  k.c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  k.c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  k.c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
  k.det = k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] + k.s[3] * k.c[2] -
          k.s[4] * k.c[1] + k.s[5] * k.c[0];
  return k;
}

}  // namespace

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
  const float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
  const float depth = zFar - zNear;
  Matrix4x4 r;
  r.m[0] = f / aspect;
  r.m[5] = f;
  // With zNear 1 and zFar 3 this is 2 and m[14] is -3, so z = 1 gives -1 / 1 = -1 and z = 3 gives
  // 3 / 3 = 1.
  r.m[10] = (zFar + zNear) / depth;
  r.m[11] = 1.0f;  // w = view z: +z is in front of the camera
  r.m[14] = -2.0f * zFar * zNear / depth;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 r;
  r.m[0] = 2.0f / (right - left);
  r.m[5] = 2.0f / (top - bottom);
  r.m[10] = 2.0f / (zFar - zNear);
  // Recentres the box: left 0 and right 4 give scale 0.5 and offset -1, so x = 0 lands on -1 and x
  // = 4 on 1.
  r.m[12] = -(right + left) / (right - left);
  r.m[13] = -(top + bottom) / (top - bottom);
  r.m[14] = -(zFar + zNear) / (zFar - zNear);
  r.m[15] = 1.0f;
  return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

float Matrix4x4::Determinant() const { return static_cast<float>(ComputeMinors(*this).det); }

Matrix4x4 Matrix4x4::Inverse() const {
  const Minors k = ComputeMinors(*this);
  // A tiny determinant still passes. Scale() by 1e-16 on each axis has determinant 1e-48, which
  // Determinant() rounds to 0 as a float, yet it is inverted here in double.
  if (k.det == 0.0 || !std::isfinite(k.det)) return Zero();
  const auto& a = k.a;
  const double* s = k.s;
  const double* c = k.c;
  const double inv = 1.0 / k.det;
  double b[4][4];
  // b is the adjugate: its columns 0 and 1 use the minors of the bottom rows, columns 2 and 3
  // those of the top rows.
  b[0][0] = a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3];
  b[0][1] = -a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3];
  b[0][2] = a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3];
  b[0][3] = -a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3];
  b[1][0] = -a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1];
  b[1][1] = a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1];
  b[1][2] = -a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1];
  b[1][3] = a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1];
  b[2][0] = a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0];
  b[2][1] = -a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0];
  b[2][2] = a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0];
  b[2][3] = -a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0];
  b[3][0] = -a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0];
  b[3][1] = a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0];
  b[3][2] = -a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0];
  b[3][3] = a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0];
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r.m[col * 4 + row] = static_cast<float>(b[row][col] * inv);
  return r;
}

Quaternion Matrix4x4::Rotation() const {
  const Vector3 up(m[4], m[5], m[6]);
  const Vector3 forward(m[8], m[9], m[10]);
  return Quaternion::LookRotation(forward, up);
}

Vector3 Matrix4x4::LossyScale() const {
  const Vector3 c0(m[0], m[1], m[2]);
  const Vector3 c1(m[4], m[5], m[6]);
  const Vector3 c2(m[8], m[9], m[10]);
  // The triple product is negative when an odd number of axes is flipped. Scale (2, -3, 4) gives
  // -24 and comes back as (-2, 3, 4); Rotation() then holds a half turn about z that makes up the
  // difference.
  const float mirror = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f ? -1.0f : 1.0f;
  return {c0.Magnitude() * mirror, c1.Magnitude(), c2.Magnitude()};
}

}  // namespace engine
