/*
 * Turns one shared generator state into uniform numbers, points and rotations. The state is
 * created and clock-seeded on first use, and InitState overwrites it. Every draw advances it
 * through NextUInt, so adding, removing or reordering draws changes all later results of a seeded
 * run.
 */
#include "engine/math/random.h"

#include <chrono>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

struct State {
  std::uint32_t s[4];
};

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Seed(State& st, std::uint64_t seed) {
  std::uint64_t x = seed;
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  st.s[0] = static_cast<std::uint32_t>(a);
  st.s[1] = static_cast<std::uint32_t>(a >> 32);
  st.s[2] = static_cast<std::uint32_t>(b);
  st.s[3] = static_cast<std::uint32_t>(b >> 32);
  if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;  // all-zero state is stuck
}

// The clock seed runs once, on the first access, even when that access comes from InitState.
State& Global() {
  static State state = [] {
    State st{};
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    Seed(st, static_cast<std::uint64_t>(now));
    return st;
  }();
  return state;
}

}  // namespace

void Random::InitState(int seed) {
  // Going through 32 bits first prevents sign extension: -1 seeds as 0x00000000FFFFFFFF, not as 64
  // one bits.
  Seed(Global(), static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
}

std::uint32_t Random::NextUInt() {
  std::uint32_t* s = Global().s;
  std::uint32_t t = s[0] ^ (s[0] << 11);
  s[0] = s[1];
  s[1] = s[2];
  s[2] = s[3];
  s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
  return s[3];
}

float Random::value() { return UnitFromBits(NextUInt()); }

float Random::Range(float a, float b) {
  const float v = value();
  const float r = a * (1.0f - v) + b * v;  // exactly a at v = 0 and b at v = 1
  // Rounding in the blend can step just past an end, so the result is clamped; Min and Max allow a
  // > b.
  return Mathf::Clamp(r, Mathf::Min(a, b), Mathf::Max(a, b));
}

int Random::Range(int a, int b) {
  // Returns before drawing, so an empty range does not advance the sequence.
  if (b <= a) return a;
  // 64 bits hold spans wider than INT_MAX. With a = -2 and b = 3 the span is 5; the word
  // 0x80000000 gives offset 2, hence 0.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Multiply-shift maps the word onto [0, span) without a division.
  const std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(offset));
}

Vector3 Random::onUnitSphere() {
  // Equal slices of z cover equal areas of the sphere, so a uniform z with a uniform angle gives a
  // uniform point.
  const float z = Range(-1.0f, 1.0f);
  const float phi = value() * 2.0f * Mathf::PI;
  const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

Vector3 Random::insideUnitSphere() {
  const Vector3 dir = onUnitSphere();
  return dir * std::cbrt(value());  // cube root: uniform by volume
}

Vector2 Random::insideUnitCircle() {
  const float phi = value() * 2.0f * Mathf::PI;
  const float r = std::sqrt(value());  // square root: uniform by area
  return {r * std::cos(phi), r * std::sin(phi)};
}

Quaternion Random::rotation() {
  // Shoemake's method: three uniforms to a uniform unit quaternion.
  const float u1 = value();
  const float a = value() * 2.0f * Mathf::PI;
  const float b = value() * 2.0f * Mathf::PI;
  const float s1 = std::sqrt(Mathf::Max(0.0f, 1.0f - u1));
  const float s2 = std::sqrt(u1);
  return Quaternion::Normalize({s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b),
                                s2 * std::cos(b)});
}

}  // namespace engine
