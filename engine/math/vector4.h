/*
 * Groups four floats into one value with component-wise arithmetic, length, interpolation and
 * bounded stepping. Lengths rest on SqrMagnitude, and all four components count in them, w
 * included. Members that take a square root, directly or through Magnitude, are not constexpr. The
 * narrowing constructors of Vector3 and Vector2 are defined at the end because they read fields of
 * a complete Vector4.
 */
#pragma once
// 4D vector: homogeneous points (w = 1) and directions (w = 0), shader parameters.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // A point needs the four-argument form: Vector4(2, 3, 4) is a direction, Vector4(2, 3, 4, 1) the
  // point at the same coordinates.
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Missing components are 0 (w = 0: a direction).
  explicit constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  explicit constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}

  // Index 0 x, 1 y, 2 z; any other index addresses w (never memory outside the vector).
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  constexpr float operator[](int i) const {
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }

  // Exact float comparison with no tolerance: 0 equals -0, and a vector holding a NaN is not equal
  // even to itself.
  friend constexpr bool operator==(const Vector4&, const Vector4&) = default;

  constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vector4& operator+=(const Vector4& o) {
    x += o.x; y += o.y; z += o.z; w += o.w;
    return *this;
  }
  constexpr Vector4& operator-=(const Vector4& o) {
    x -= o.x; y -= o.y; z -= o.z; w -= o.w;
    return *this;
  }
  constexpr Vector4& operator*=(float s) {
    x *= s; y *= s; z *= s; w *= s;
    return *this;
  }
  constexpr Vector4& operator/=(float s) {
    x /= s; y /= s; z /= s; w /= s;
    return *this;
  }

  // w adds to the length: the point (3, 4, 0, 1) has magnitude sqrt(26), not 5.
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Unit vector; a vector of magnitude <= 1e-5 gives exactly zero.
  Vector4 Normalized() const {
    const float m = Magnitude();
    // (0, 3, 0, 4) has m = 5 and gives (0, 0.6, 0, 0.8). A NaN magnitude fails the comparison and
    // also ends as zero.
    return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : Vector4();
  }
  void Normalize() { *this = Normalized(); }

  static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  static constexpr float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(const Vector4& a, const Vector4& b) {
    return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).Magnitude();
  }
  // t outside 0..1 extrapolates: from 2 to 6, t = 1.5 gives 8, where Lerp stops at 6.
  static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
  }
  static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 d(target.x - current.x, target.y - current.y, target.z - current.z,
                    target.w - current.w);
    const float sqr = d.SqrMagnitude();
    // Comparing squares spares the root when the target is in reach. The sign test is needed
    // because squaring would hide a negative step, and the zero test keeps the division below off
    // a zero length.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
      return target;
    // Fraction of the gap to cover: a gap of 10 and a step of 4 give k = 0.4. A negative step
    // gives a negative k and moves away from the target.
    const float k = maxDistanceDelta / std::sqrt(sqr);
    return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k, current.w + d.w * k};
  }
  static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z),
            Mathf::Min(a.w, b.w)};
  }
  static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z),
            Mathf::Max(a.w, b.w)};
  }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& v, float s) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(const Vector4& v, float s) {
  return {v.x / s, v.y / s, v.z / s, v.w / s};
}

// Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}
constexpr Vector2::Vector2(const Vector4& v) : x(v.x), y(v.y) {}

}  // namespace engine
