#include "engine/math/vector3.h"

namespace engine {
namespace {

// Any unit vector perpendicular to the unit vector u.
Vector3 AnyPerpendicular(const Vector3& u) {
  const Vector3 other = std::fabs(u.x) < 0.9f ? Vector3::Right() : Vector3::Up();
  return Vector3::Cross(u, other).Normalized();
}

}  // namespace

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  const float ma = a.Magnitude();
  const float mb = b.Magnitude();
  if (ma <= 1e-5f || mb <= 1e-5f) return LerpUnclamped(a, b, t);

  const Vector3 ua = a / ma;
  const Vector3 ub = b / mb;
  const float length = ma + (mb - ma) * t;
  const float c = Mathf::Clamp(Dot(ua, ub), -1.0f, 1.0f);
  const float theta = std::acos(c);

  Vector3 dir;
  if (theta < 1e-4f) {
    // Parallel: the sine form divides by ~0; a normalised lerp is exact enough.
    dir = LerpUnclamped(ua, ub, t).Normalized();
    if (dir == Zero()) dir = ua;
  } else if (Mathf::PI - theta < 1e-4f) {
    // Opposite: no unique plane; turn about any perpendicular axis.
    const Vector3 side = Cross(AnyPerpendicular(ua), ua);
    const float angle = theta * t;
    dir = ua * std::cos(angle) + side * std::sin(angle);
  } else {
    const float s = std::sin(theta);
    dir = ua * (std::sin((1.0f - t) * theta) / s) + ub * (std::sin(t * theta) / s);
  }
  return dir * length;
}

}  // namespace engine
