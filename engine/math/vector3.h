/*
 * Provides the 3D vector value type with its arithmetic, products, angles, projections and
 * interpolation. Nearly everything is inline and stateless; only the unclamped spherical
 * interpolation is compiled separately. Angles and projections are built from the dot and cross
 * products, and the clamped interpolations limit t before calling the unclamped ones. Degenerate
 * inputs are caught by cut-offs that differ between methods, so a vector too short to normalise
 * may still be long enough to project onto.
 */
#pragma once
// 3D vector in the engine's left-handed space: +x right, +y up, +z forward. Angles in degrees.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

struct Vector4;

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // z keeps its member default of 0.
  constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
  // z = 0.
  explicit constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}
  // Drops w; defined in vector4.h.
  explicit constexpr Vector3(const Vector4& v);

  // Index 0 x, 1 y; any other index addresses z (never memory outside the vector).
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  // Exact comparison per component, with no tolerance. Testing a Normalized result against Zero()
  // is still reliable, since short vectors give exact zeros.
  friend constexpr bool operator==(const Vector3&, const Vector3&) = default;

  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(const Vector3& o) { x *= o.x; y *= o.y; z *= o.z; return *this; }
  // o may be this same vector: each component reads only its own counterpart, so v /= v gives ones
  // where the components are finite and non-zero.
  constexpr Vector3& operator/=(const Vector3& o) { x /= o.x; y /= o.y; z /= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // s is passed by value, so dividing by one of the vector's own components uses its original
  // value throughout.
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  // Unit vector; a vector of magnitude <= 1e-5 gives exactly zero (never NaN).
  Vector3 Normalized() const {
    // The cut-off avoids dividing by zero, and it also discards the direction of a tiny but
    // non-zero vector.
    const float m = Magnitude();
    return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
  }
  void Normalize() { *this = Normalized(); }

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

  static constexpr float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  // Standard formula; with the left-handed axes Cross(Up, Forward) = Right.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    // Swapping a and b flips the result, and parallel or zero inputs give zero. The length is |a|
    // * |b| * sin(angle), so normalise the result when a unit axis is needed.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).Magnitude();
  }
  // t is not limited: 2 lands as far beyond b as b is from a, and negative values go back behind
  // a.
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Moves by a fixed distance rather than a fraction. From the origin to (2, 3, 6), which is 7
  // away, a step of 3.5 gives k = 0.5 and the result (1, 1.5, 3). Negative steps move away from
  // target.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 d(target.x - current.x, target.y - current.y, target.z - current.z);
    const float sqr = d.SqrMagnitude();
    // Returning target itself ends the motion exactly, with no rounding residue, so callers can
    // compare against it. The sign test is needed because squaring would make a large negative
    // step look like an arrival.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
      return target;
    const float k = maxDistanceDelta / std::sqrt(sqr);
    return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k};
  }
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    if (v.SqrMagnitude() > maxLength * maxLength) {
      // When maxLength is below 1e-5, a vector between the two lengths normalises to zero, so the
      // result is zero rather than a vector of length maxLength.
      const Vector3 n = v.Normalized();
      return {n.x * maxLength, n.y * maxLength, n.z * maxLength};
    }
    return v;
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  // Unsigned angle in degrees, [0, 180]; 0 when |from| * |to| < 1e-15.
  static float Angle(const Vector3& from, const Vector3& to) {
    // Taking the root of the product needs one square root instead of two.
    const float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Without the clamp, rounding on nearly parallel vectors could give acos an argument beyond 1
    // and a NaN result.
    const float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
  }
  // Angle signed by the side of axis the turn from -> to lies on (Sign(0) = +1).
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // axis only selects the sign; the size is the full angle between the vectors, not the angle
    // seen along axis. From Right to Up the cross product is +z, so Forward gives +90 and Back
    // gives -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
  }
  // A normal shorter than 1e-15 projects everything to zero.
  static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.SqrMagnitude();
    if (sqr < 1e-30f) return Zero();
    // Divides by hand because Normalized would turn normals of length 1e-5 or less into zero. For
    // v = (3, 4, 5) and onNormal = (0, 2, 0), u is (0, 1, 0), d is 4 and the result is (0, 4, 0).
    const float m = std::sqrt(sqr);
    const Vector3 u(onNormal.x / m, onNormal.y / m, onNormal.z / m);
    const float d = Dot(v, u);
    return {u.x * d, u.y * d, u.z * d};
  }
  // Removes the part of v along the normal, which needs no unit length: (3, 4, 5) with normal (0,
  // 2, 0) leaves (3, 0, 5). When Project gives zero for a vanishing normal, v comes back
  // unchanged.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const Vector3 p = Project(v, planeNormal);
    return {v.x - p.x, v.y - p.y, v.z - p.z};
  }
  // Unlike Project, this does not normalise, so normal must have unit length. Direction (1, -2, 3)
  // on normal (0, 1, 0) has dot -2, so k = 4 and the result is (1, 2, 3).
  static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    const float k = -2.0f * Dot(normal, direction);
    return {normal.x * k + direction.x, normal.y * k + direction.y, normal.z * k + direction.z};
  }
  // Treats a and b as directions: turns by the fraction t of the angle between them and lerps
  // the length. t clamped to [0, 1] in Slerp. A (nearly) zero end falls back to a lerp.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // t outside [0, 1] continues both the turn and the length change. Halfway from (2, 0, 0) to (0,
  // 4, 0) is a 45 degree turn with length 3, about (2.12, 2.12, 0). Opposite vectors have no
  // unique plane, so they turn about an arbitrary perpendicular axis.
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// Component by component, the same result as Scale; neither a dot nor a cross product.
constexpr Vector3 operator*(const Vector3& a, const Vector3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vector3 operator/(const Vector3& a, const Vector3& b) {
  return {a.x / b.x, a.y / b.y, a.z / b.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3& v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(const Vector3& v, float s) { return {v.x / s, v.y / s, v.z / s}; }

// Placed here because it needs the complete Vector3; constexpr makes it implicitly inline, so
// several sources may include this header.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

}  // namespace engine
