#pragma once
// Cubic and quadratic Bezier forms shared by splines and their editing tools.
#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace zanthe {

struct Bezier {
  // Cubic point; t is clamped to 0..1.
  static engine::Vector3 GetPoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                  const engine::Vector3& p2, const engine::Vector3& p3, float t) {
    t = engine::Mathf::Clamp01(t);
    const float s = 1.0f - t;
    return s * s * s * p0 + 3.0f * s * s * t * p1 + 3.0f * s * t * t * p2 + t * t * t * p3;
  }
  // Cubic first derivative; t is clamped to 0..1.
  static engine::Vector3 GetFirstDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                            const engine::Vector3& p2, const engine::Vector3& p3,
                                            float t) {
    t = engine::Mathf::Clamp01(t);
    const float s = 1.0f - t;
    return 3.0f * s * s * (p1 - p0) + 6.0f * s * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
  }
  // Quadratic point; t is clamped to 0..1.
  static engine::Vector3 GetPoint(const engine::Vector3& p0, const engine::Vector3& p1,
                                  const engine::Vector3& p2, float t) {
    t = engine::Mathf::Clamp01(t);
    const float s = 1.0f - t;
    return s * s * p0 + 2.0f * s * t * p1 + t * t * p2;
  }
  static engine::Vector3 GetFirstDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                            const engine::Vector3& p2, float t) {
    t = engine::Mathf::Clamp01(t);
    return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
  }
};

}  // namespace zanthe
