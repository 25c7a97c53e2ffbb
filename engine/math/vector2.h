/*
 * Provides the 2D vector value type and its arithmetic, almost all inline and usable on plain
 * copies without shared state. Lengths and angles build on the squared length and the dot product,
 * while the clamped forms delegate to the unclamped ones. Short vectors are handled by explicit
 * cut-offs in normalising and angle measurement; plain division has no such check and follows
 * float rules.
 */
#pragma once
// 2D vector: positions, screen points, 2D physics. Angles in degrees, counter-clockwise
// positive (x right, y up).
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

// Only declared here, because vector3.h includes this header; the converting constructors are
// defined once those types are complete.
struct Vector3;
struct Vector4;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  // Drops z (and w); defined in vector3.h / vector4.h.
  explicit constexpr Vector2(const Vector3& v);
  explicit constexpr Vector2(const Vector4& v);

  // Index 0 is x; any other index addresses y (never memory outside the vector).
  constexpr float& operator[](int i) { return i == 0 ? x : y; }
  constexpr float operator[](int i) const { return i == 0 ? x : y; }

  // Exact comparison per component with no tolerance: 0 equals -0, and a NaN component makes a
  // vector unequal even to itself.
  friend constexpr bool operator==(const Vector2&, const Vector2&) = default;

  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(Vector2 o) { x *= o.x; y *= o.y; return *this; }
  constexpr Vector2& operator/=(Vector2 o) { x /= o.x; y /= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // s is a copy, so v /= v.x divides both components by the original x.
  constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root; enough for comparing lengths when the limit is squared too.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  // Unit vector; a vector of magnitude <= 1e-5 gives exactly zero (never NaN).
  Vector2 Normalized() const {
    const float m = Magnitude();
    return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
  }
  void Normalize() { *this = Normalized(); }

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).Magnitude(); }
  // t outside [0, 1] extrapolates along the line. At t = 1 rounding may leave the result slightly
  // off b.
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  // Steps along the straight line without overshooting. From (0, 0) to (3, 4) with a step of 2, k
  // is 2 / 5 = 0.4 and the result is (1.2, 1.6). A negative step moves away from target.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 d(target.x - current.x, target.y - current.y);
    const float sqr = d.SqrMagnitude();
    // Squaring loses the sign, so a negative step must be excluded or -10 would count as reaching
    // a target 5 away. The zero test also keeps the division below from dividing by zero.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
      return target;
    const float k = maxDistanceDelta / std::sqrt(sqr);
    return {current.x + d.x * k, current.y + d.y * k};
  }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    // Compares squares so that vectors within the limit cost no square root and are returned
    // unchanged.
    if (v.SqrMagnitude() > maxLength * maxLength) {
      const Vector2 n = v.Normalized();
      return {n.x * maxLength, n.y * maxLength};
    }
    return v;
  }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(Vector2 a, Vector2 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
  }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
  }
  // Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
  static float Angle(Vector2 from, Vector2 to) {
    const float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    const float c = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * Mathf::Rad2Deg;
  }
  // Signed angle in degrees, counter-clockwise positive, (-180, 180].
  static float SignedAngle(Vector2 from, Vector2 to) {
    // The sign comes from the z part of the 3D cross product: (1, 0) to (0, 1) gives +1 and so
    // +90, the reverse -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
  }
  // Expects a unit normal; its length enters the result squared. Direction (1, -1) on normal (0,
  // 1) has dot -1, so k = 2 and the result is (1, 1). Flipping the normal changes nothing.
  static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
    const float k = -2.0f * Dot(normal, direction);
    return {normal.x * k + direction.x, normal.y * k + direction.y};
  }
  // Rotated 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
// Multiplies component by component; use Dot for the scalar product.
constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }

}  // namespace engine
