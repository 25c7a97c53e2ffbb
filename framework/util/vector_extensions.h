#pragma once
// Helpers on 2D ranges and directions. A Vector2 used as a range holds (min, max).
#include "engine/math/random.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace zanthe {

struct Vector2Extensions {
  // Uniform in [range.x, range.y].
  static float Random(const engine::Vector2& range) { return engine::Random::Range(range.x, range.y); }
  static engine::Vector2 GetPerpendicular(const engine::Vector2& a) { return {a.y, -a.x}; }
  // Which side of a the direction b lies on: b.y * a.x - b.x * a.y.
  static float AngleDir(const engine::Vector2& b, const engine::Vector2& a) {
    return b.y * a.x - b.x * a.y;
  }
  // The side as +1 (also for parallel vectors) or -1.
  static float RightLeft(const engine::Vector2& b, const engine::Vector2& a) {
    return AngleDir(b, a) >= 0.0f ? 1.0f : -1.0f;
  }
  // a.x <= value < a.y.
  static bool IsInRange(const engine::Vector2& a, float value) { return a.x <= value && value < a.y; }
  // -1 below the range, 1 at or above its end, else 0.
  static int GetRangeStatus(const engine::Vector2& a, float value) {
    if (value < a.x) return -1;
    if (value >= a.y) return 1;
    return 0;
  }
};

struct Vector3Extensions {
  // The length of (a.x, a.z).
  static float XZDistance(const engine::Vector3& a) { return engine::Vector2(a.x, a.z).Magnitude(); }
};

}  // namespace zanthe
