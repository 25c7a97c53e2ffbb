#pragma once
// Scalar maths in single precision. Trigonometry takes radians (like <cmath>); every angle
// the game layer sees is in degrees, converted with Deg2Rad / Rad2Deg.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // Smallest positive (denormal) float, 1.401298e-45.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  static constexpr float MaxValue = std::numeric_limits<float>::max();
  // Lowest finite float, -3.4028235e38 (used as a "not set" sentinel by audio code).
  static constexpr float MinValue = std::numeric_limits<float>::lowest();

  static float Abs(float f) { return std::fabs(f); }
  static int Abs(int i) { return i < 0 ? (i == INT32_MIN ? INT32_MAX : -i) : i; }
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }

  static float Sqrt(float f) { return std::sqrt(f); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float f) { return std::exp(f); }
  static float Log(float f) { return std::log(f); }  // natural
  static float Log(float f, float base) { return std::log(f) / std::log(base); }
  static float Log10(float f) { return std::log10(f); }

  static float Sin(float rad) { return std::sin(rad); }
  static float Cos(float rad) { return std::cos(rad); }
  static float Tan(float rad) { return std::tan(rad); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }

  static float Floor(float f) { return std::floor(f); }
  static float Ceil(float f) { return std::ceil(f); }
  // Halves go to the even neighbour: Round(2.5) = 2, Round(3.5) = 4, Round(-2.5) = -2.
  static float Round(float f) {
    const double d = f;
    double r = std::floor(d);
    const double frac = d - r;  // exact in double for every float
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return static_cast<float>(r);
  }
  // The int conversions saturate: NaN gives 0, values beyond the int range its nearest end.
  static int FloorToInt(float f) { return ToIntSaturated(std::floor(static_cast<double>(f))); }
  static int CeilToInt(float f) { return ToIntSaturated(std::ceil(static_cast<double>(f))); }
  static int RoundToInt(float f) { return ToIntSaturated(Round(f)); }

  // Sign(0) = +1 (and Sign(-0) = +1); NaN gives -1.
  static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

  static constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static constexpr int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where value lies between a and b, clamped to [0, 1]; equal bounds give 0.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }

  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  // Like MoveTowards, in degrees, along the shorter way round.
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
  }
  // Hermite ease between from and to; t clamped to [0, 1].
  static constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }

  // Positive remainder: t - floor(t / length) * length, in [0, length]. A zero length gives
  // 0 rather than NaN.
  static float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  // Bounces t between 0 and length.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }
  // Shortest signed difference target - current in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }
  // Lerp in degrees along the shorter way round; t clamped.
  static float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
  }

  // |a - b| < max(1e-6 * max(|a|, |b|), 8 * FLT_EPSILON): relative for large values,
  // an absolute floor near zero so that values that should be 0 after float work compare so.
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), 8.0f * FLT_EPSILON);
  }

  static bool IsFinite(float f) { return std::isfinite(f); }
  static bool IsNaN(float f) { return std::isnan(f); }
  static bool IsInfinity(float f) { return std::isinf(f); }

  static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
  // Smallest power of two >= value; values <= 1 give 1, values above 2^30 give 2^30.
  static constexpr int NextPowerOfTwo(int value) {
    if (value <= 1) return 1;
    if (value > (1 << 30)) return 1 << 30;
    std::uint32_t v = static_cast<std::uint32_t>(value) - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1);
  }

 private:
  static int ToIntSaturated(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(d);
  }
};

}  // namespace engine
