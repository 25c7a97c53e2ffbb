/*
 * Checks float and byte colours: conversion both ways, blending, arithmetic and comparison. Float
 * colours may leave the 0 to 1 range, while byte colours round and saturate, so expected values
 * differ mainly at the limits.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

TEST(ColorTest, BytesRoundTripThroughFloats) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const Color32 c(byte, byte, byte, byte);
    // All 256 byte values must survive the trip through floats; truncating instead of rounding
    // could lose one to a tiny float error.
    EXPECT_EQ(Color32(Color(c)), c);
    EXPECT_FLOAT_EQ(c.ToColor().r, b / 255.0f);
  }
}

TEST(ColorTest, FloatsToBytesClampAndRound) {
  EXPECT_EQ(Color32(Color(0.2f, 0.5f, 1.0f, 0.0f)), Color32(51, 128, 255, 0));
  // 0.999 * 255 = 254.7 rounds to 255. NaN becomes 0, since casting it straight to an integer is
  // undefined.
  EXPECT_EQ(Color32(Color(-1.0f, 2.0f, NAN, 0.999f)), Color32(0, 255, 0, 255));
  EXPECT_EQ(Color32(Color(0.501f / 255.0f, 0.499f / 255.0f, 0, 1)), Color32(1, 0, 0, 255));
}

TEST(ColorTest, LerpAndArithmetic) {
  const Color a(0, 0, 0, 0), b(1, 0.5f, 0.25f, 1);
  EXPECT_EQ(Color::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Color::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Color::LerpUnclamped(a, b, 2.0f), Color(2, 1, 0.5f, 2));
  EXPECT_EQ(Color::White() * Color(0.5f, 0.25f, 1, 0.5f), Color(0.5f, 0.25f, 1, 0.5f));
  // The scalar multiplies alpha as well and nothing is clamped, hence an alpha of 2.
  EXPECT_EQ(Color::Gray() * 2.0f, Color(1, 1, 1, 2));
  EXPECT_EQ(Color::Red() + Color::Blue(), Color(1, 0, 1, 2));
  EXPECT_EQ(Color::White().WithAlpha(0.25f), Color(1, 1, 1, 0.25f));
  EXPECT_EQ(Color(), Color(0, 0, 0, 1));
  EXPECT_EQ(Color::Clear().a, 0.0f);
}

TEST(ColorTest, ApproximatelyUsesAPerChannelTolerance) {
  const Color nearWhite(1.0f - 5e-5f, 1.0f, 1.0f + 5e-5f, 1.0f);
  EXPECT_TRUE(Color::Approximately(nearWhite, Color::White()));
  EXPECT_FALSE(Color::Approximately(Color(0.999f, 1, 1, 1), Color::White()));
  EXPECT_TRUE(Color::Approximately(Color(0.999f, 1, 1, 1), Color::White(), 0.01f));
  EXPECT_FALSE(nearWhite == Color::White());
}

TEST(ColorTest, Color32LerpRoundsAndSaturates) {
  const Color32 a(0, 100, 255, 255), b(255, 200, 0, 0);
  // Both 0 to 255 and 255 to 0 meet at 127.5, which rounds to 128 in either direction.
  EXPECT_EQ(Color32::Lerp(a, b, 0.5f), Color32(128, 150, 128, 128));
  EXPECT_EQ(Color32::Lerp(a, b, 5.0f), b);
  // Green would be 100 + 2 * 100 = 300 and blue 255 - 510 = -255; without saturation both would
  // wrap around as bytes.
  EXPECT_EQ(Color32::LerpUnclamped(a, b, 2.0f), Color32(255, 255, 0, 0));
  EXPECT_EQ(Color32::LerpUnclamped(a, b, -1.0f), Color32(0, 0, 255, 255));
}

}  // namespace
}  // namespace engine
