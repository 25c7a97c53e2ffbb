#pragma once
// 4x4 matrix, column-major: m[col * 4 + row], acting on column vectors (M * v), so
// A * B applies B first. Projections follow a left-handed camera looking down +z whose clip
// space has x, y, z in [-1, 1] after the divide by w (z = -1 at zNear, +1 at zFar).
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {};  // zero by default

  // Element at (row, col); indices are taken modulo 4 (never memory outside the matrix).
  constexpr float& operator()(int row, int col) { return m[(col & 3) * 4 + (row & 3)]; }
  constexpr float operator()(int row, int col) const { return m[(col & 3) * 4 + (row & 3)]; }

  friend constexpr bool operator==(const Matrix4x4&, const Matrix4x4&) = default;

  static constexpr Matrix4x4 Zero() { return {}; }
  static constexpr Matrix4x4 Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
  }
  static constexpr Matrix4x4 Translate(const Vector3& t) {
    Matrix4x4 r = Identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
  }
  static constexpr Matrix4x4 Scale(const Vector3& s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    r.m[15] = 1.0f;
    return r;
  }
  static constexpr Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3(), q, Vector3::One()); }
  // Translation * Rotation * Scale: scales, then rotates, then moves (a transform's local
  // to parent matrix). The quaternion need not be exactly unit.
  static constexpr Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    const float k = n > 0.0f ? 2.0f / n : 0.0f;
    const float xx = q.x * q.x * k, yy = q.y * q.y * k, zz = q.z * q.z * k;
    const float xy = q.x * q.y * k, xz = q.x * q.z * k, yz = q.y * q.z * k;
    const float wx = q.w * q.x * k, wy = q.w * q.y * k, wz = q.w * q.z * k;
    Matrix4x4 r;
    r.m[0] = (1.0f - yy - zz) * s.x;
    r.m[1] = (xy + wz) * s.x;
    r.m[2] = (xz - wy) * s.x;
    r.m[4] = (xy - wz) * s.y;
    r.m[5] = (1.0f - xx - zz) * s.y;
    r.m[6] = (yz + wx) * s.y;
    r.m[8] = (xz + wy) * s.z;
    r.m[9] = (yz - wx) * s.z;
    r.m[10] = (1.0f - xx - yy) * s.z;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1.0f;
    return r;
  }
  // Perspective projection; fov is the vertical field of view in degrees, aspect = width /
  // height. Needs 0 < fov < 180, aspect != 0 and zNear != zFar.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  // Orthographic projection of the box [left, right] x [bottom, top] x [zNear, zFar] (view
  // space, +z forward). Needs left != right, bottom != top, zNear != zFar.
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // The pose (object to world) of something at from facing to, with up as LookRotation's.
  // Not a view matrix: invert it for world to camera.
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

  // The inverse; a singular (or non-finite) matrix gives Zero().
  Matrix4x4 Inverse() const;
  constexpr Matrix4x4 Transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) r.m[row * 4 + c] = m[c * 4 + row];
    return r;
  }
  float Determinant() const;

  constexpr Vector4 GetColumn(int i) const {
    const int c = (i & 3) * 4;
    return {m[c], m[c + 1], m[c + 2], m[c + 3]};
  }
  constexpr Vector4 GetRow(int i) const {
    const int r = i & 3;
    return {m[r], m[4 + r], m[8 + r], m[12 + r]};
  }
  constexpr void SetColumn(int i, const Vector4& v) {
    const int c = (i & 3) * 4;
    m[c] = v.x;
    m[c + 1] = v.y;
    m[c + 2] = v.z;
    m[c + 3] = v.w;
  }
  constexpr void SetRow(int i, const Vector4& v) {
    const int r = i & 3;
    m[r] = v.x;
    m[4 + r] = v.y;
    m[8 + r] = v.z;
    m[12 + r] = v.w;
  }

  // Full projective transform of a point (divides by w; w = 0 gives infinities).
  constexpr Vector3 MultiplyPoint(const Vector3& p) const {
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    const Vector3 a = MultiplyPoint3x4(p);
    return {a.x / w, a.y / w, a.z / w};
  }
  // Affine transform of a point (ignores the bottom row): the fast path for TRS matrices.
  constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Transforms a direction (no translation).
  constexpr Vector3 MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  // The rotation part with scale removed (from the z and y columns; shear is dropped).
  Quaternion Rotation() const;
  // Column lengths; x negative when the matrix mirrors, so Rotation() and LossyScale()
  // rebuild the upper 3x3 of a TRS matrix.
  Vector3 LossyScale() const;
};

constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      r.m[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] +
                         a.m[8 + row] * b.m[c * 4 + 2] + a.m[12 + row] * b.m[c * 4 + 3];
    }
  }
  return r;
}

constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

}  // namespace engine
