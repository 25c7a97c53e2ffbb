#pragma once
// Unit quaternion rotations in the left-handed space (+x right, +y up, +z forward).
// Angles in degrees. Euler angles apply z first, then x, then y: Euler(x, y, z) = qY * qX * qZ.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  // Raw components; not normalised (Normalize() when building from mixed components).
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Same rotation within float noise: |Dot| > 1 - 1e-6 (q and -q are the same rotation).
  friend bool operator==(const Quaternion& a, const Quaternion& b) {
    return std::fabs(Dot(a, b)) > 1.0f - 1e-6f;
  }

  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }

  // Rotation by angle degrees about axis (any length); a zero axis gives identity.
  static Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.Normalized();
    if (n == Vector3::Zero()) return Identity();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
  }
  // Angle in degrees [0, 360] and unit axis; identity gives angle 0 and axis +x.
  void ToAngleAxis(float& degrees, Vector3& axis) const;

  // Degrees about z, then x, then y (q = qY * qX * qZ).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The Euler angles of this rotation, each in [0, 360). At +-90 degrees of pitch (gimbal
  // lock) z is 0 and y carries the whole turn.
  Vector3 EulerAngles() const;
  void SetEulerAngles(const Vector3& degrees) { *this = Euler(degrees); }

  // The rotation whose forward (+z) is along forward and whose up lies in the plane of
  // forward and up. A zero forward gives identity; an up parallel to forward gives the
  // shortest turn from +z.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
  // The shortest rotation turning direction from onto direction to; identity for a zero input.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

  // Angle in degrees between two rotations, 2 * acos(min(|dot|, 1)) for unit quaternions;
  // computed through the relative rotation's sine and cosine, which stays exact near 0 where
  // acos of a float dot cannot resolve angles below ~0.04 degrees.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Turns from towards to by at most maxDegreesDelta (a negative value turns away).
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                  float maxDegreesDelta);

  // Shortest path, normalised results. Slerp and Lerp clamp t to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Normalize({a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
                      a.z + (b.z * sign - a.z) * t, a.w + (b.w * sign - a.w) * t});
  }

  // The inverse rotation (conjugate over squared norm); a zero quaternion gives identity.
  static Quaternion Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n < 1e-30f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
  }
  // Unit length; a (nearly) zero quaternion gives identity.
  static Quaternion Normalize(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n < 1e-30f) return Identity();
    const float m = std::sqrt(n);
    return {q.x / m, q.y / m, q.z / m, q.w / m};
  }
  Quaternion Normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
};

// a * b applies b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the unit quaternion q.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
  const Vector3 u(q.x, q.y, q.z);
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

}  // namespace engine
