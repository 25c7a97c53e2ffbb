/*
 * Colour arithmetic, blending and conversion between float and byte channels. Color does its sums
 * without clamping, so values may leave 0..1 until they are converted; Color32 clamps and rounds
 * whenever it turns a float back into a byte. Alpha is treated like the other channels throughout.
 */
#pragma once
// RGBA colours in gamma space: Color as floats (usually 0..1, not clamped by arithmetic),
// Color32 as bytes. Color32 <-> Color maps byte b to b / 255 and back with rounding.
#include <cmath>
#include <cstdint>

#include "engine/math/mathf.h"

namespace engine {

// Declared early because Color's converting constructor names it; that constructor is defined at
// the end, once Color32 is complete.
struct Color32;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Byte b becomes b / 255.
  explicit constexpr Color(const Color32& c);

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }

  // Exact comparison; use Approximately for colours that went through arithmetic.
  friend constexpr bool operator==(const Color&, const Color&) = default;
  // Every channel within eps.
  static bool Approximately(const Color& x, const Color& y, float eps = 1e-4f) {
    // A NaN channel fails its comparison, so such a colour is not approximately equal even to
    // itself.
    return std::fabs(x.r - y.r) <= eps && std::fabs(x.g - y.g) <= eps &&
           std::fabs(x.b - y.b) <= eps && std::fabs(x.a - y.a) <= eps;
  }

  // The same colour with its alpha replaced.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  // A t outside 0..1 extrapolates: a channel going from 0.2 to 0.6 gives 0.8 at t = 1.5.
  static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static constexpr Color Lerp(const Color& x, const Color& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }

  // Alpha is added too, so the sum of two opaque colours has alpha 2.
  constexpr Color& operator+=(const Color& o) { return *this = {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color& operator-=(const Color& o) { return *this = {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color& operator*=(const Color& o) { return *this = {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha as well: halving an opaque colour also makes it half transparent. Use WithAlpha
  // afterwards to keep the old alpha.
  constexpr Color& operator*=(float s) { return *this = {r * s, g * s, b * s, a * s}; }
  constexpr Color& operator/=(float s) { return *this = {r / s, g / s, b / s, a / s}; }
};

// x is taken by value, so the compound operator changes a copy and the caller's colour stays as it
// was.
constexpr Color operator+(Color x, const Color& y) { return x += y; }
constexpr Color operator-(Color x, const Color& y) { return x -= y; }
// Channel by channel (tinting).
constexpr Color operator*(Color x, const Color& y) { return x *= y; }
constexpr Color operator*(Color x, float s) { return x *= s; }
constexpr Color operator*(float s, Color x) { return x *= s; }
constexpr Color operator/(Color x, float s) { return x /= s; }

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel clamped to [0, 1], times 255, rounded (NaN reads 0).
  explicit Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

  // The float divisor matters: integer division would turn every byte below 255 into 0.
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

  friend constexpr bool operator==(const Color32&, const Color32&) = default;

  // Channel by channel, rounded to the nearest byte; t clamped.
  static Color32 Lerp(const Color32& x, const Color32& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }
  // Results outside 0..255 saturate.
  static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
    return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t),
            LerpByte(x.a, y.a, t)};
  }

 private:
  // Clamping first keeps the product within 0..255, so the cast cannot wrap. For example 0.25
  // becomes 63.75 and then 64.
  static std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
  }
  static std::uint8_t LerpByte(std::uint8_t x, std::uint8_t y, float t) {
    // The bytes are promoted to int, so y - x may be negative: from 200 to 100 at t = 0.25 gives
    // 175.
    const float v = x + (y - x) * t;
    // Clamped while still an int, since narrowing first would wrap 300 to 44 instead of saturating
    // at 255.
    return static_cast<std::uint8_t>(Mathf::Clamp(Mathf::RoundToInt(v), 0, 255));
  }
};

constexpr Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

}  // namespace engine
