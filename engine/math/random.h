#pragma once
// The one global random source of the game (main thread only). Algorithm: xorshift128
// (Marsaglia 2003) on four 32-bit words, seeded by expanding the seed with splitmix64. It is
// seeded from the clock at start-up; InitState makes a run reproducible (tests).
// Every call draws a fixed number of words, so a seeded run always repeats.
#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Random {
 public:
  static void InitState(int seed);

  // Uniform in [0, 1], both ends included.
  static float value();
  // Uniform in [min(a, b), max(a, b)], both ends included (a when a == b).
  static float Range(float a, float b);
  // Uniform integer in [a, b): the upper end excluded; a when b <= a.
  static int Range(int a, int b);

  // A point uniform inside (or on) the unit sphere / circle, and one uniform on the sphere.
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Vector3 onUnitSphere();
  // A rotation uniform over all rotations.
  static Quaternion rotation();

  // The next raw 32-bit word.
  static std::uint32_t NextUInt();
  // The map value() applies to a word: its top 24 bits over 2^24 - 1, so 0 and 1 are both
  // reached exactly.
  static constexpr float UnitFromBits(std::uint32_t bits) {
    return static_cast<float>(bits >> 8) / 16777215.0f;
  }
};

}  // namespace engine
