/*
 * Tests the scalar helpers on plain numbers, with tables for functions that have many edge cases.
 * The recurring concern is input where ordinary C++ arithmetic gives NaN, overflows or is
 * undefined: zero lengths, equal bounds, huge floats and INT_MIN. For these the helpers must
 * return a defined result, which callers can then rely on.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace engine {
namespace {

TEST(MathfTest, ConstantsHaveTheirExactValues) {
  EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
  // The smallest positive float is subnormal, so this fails where such values are flushed to zero.
  EXPECT_GT(Mathf::Epsilon, 0.0f);
  EXPECT_EQ(Mathf::MaxValue, 3.4028235e38f);
  EXPECT_EQ(Mathf::MinValue, -3.4028235e38f);
  EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0);
  EXPECT_TRUE(std::isinf(Mathf::NegativeInfinity) && Mathf::NegativeInfinity < 0);
  EXPECT_FLOAT_EQ(Mathf::Rad2Deg, 57.29578f);
  EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
}

struct RoundCase {
  float in;
  float out;
};

TEST(MathfTest, RoundHalvesGoToEven) {
  // 0.49999997 and 8388609 catch an implementation that adds 0.5 and floors: in float both sums
  // round up, giving 1 and 8388610.
  const RoundCase cases[] = {
      {0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},    {-0.5f, 0.0f},
      {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.49f, 2.0f},  {2.51f, 3.0f},   {-2.51f, -3.0f},
      {0.0f, 0.0f},   {1e10f, 1e10f}, {8388609.0f, 8388609.0f}, {0.49999997f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    // Casting 1e10 to int is undefined, so rows beyond the int range skip the integer check.
    if (std::fabs(c.out) < 2e9f) {
      EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
  }
  EXPECT_TRUE(std::isnan(Mathf::Round(NAN)));
  EXPECT_EQ(Mathf::Round(Mathf::Infinity), Mathf::Infinity);
}

TEST(MathfTest, IntConversionsFloorCeilAndSaturate) {
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::FloorToInt(1.999f), 1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.001f), 2);
  // All three conversions share the same limits: NaN gives 0 and anything out of range sticks to
  // the nearest int bound, because a plain cast would be undefined.
  for (auto fn : {Mathf::FloorToInt, Mathf::CeilToInt, Mathf::RoundToInt}) {
    EXPECT_EQ(fn(NAN), 0);
    EXPECT_EQ(fn(1e20f), INT_MAX);
    EXPECT_EQ(fn(-1e20f), INT_MIN);
    EXPECT_EQ(fn(Mathf::Infinity), INT_MAX);
  }
}

TEST(MathfTest, SignOfZeroIsPlusOne) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Negative zero compares equal to zero, so a test of the form f >= 0 gives +1 here, while one
  // reading the sign bit would not.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
  EXPECT_EQ(Mathf::Sign(5.0f), 1.0f);
}

struct WrapCase {
  float t;
  float length;
  float repeat;
  float pingPong;
};

// For t = -1 and length 3, Repeat gives -1 + 3 = 2, where fmod would give -1. PingPong has a
// period of twice the length: -1 becomes 5, which folds back to 6 - 5 = 1.
TEST(MathfTest, RepeatIsAPositiveRemainderAndPingPongMirrors) {
  const WrapCase cases[] = {
      {7.0f, 3.0f, 1.0f, 1.0f},   {-1.0f, 3.0f, 2.0f, 1.0f}, {-3.0f, 3.0f, 0.0f, 3.0f},
      {-4.0f, 3.0f, 2.0f, 2.0f},  {4.0f, 3.0f, 1.0f, 2.0f},  {5.5f, 2.5f, 0.5f, 0.5f},
      {-0.25f, 1.0f, 0.75f, 0.25f}, {0.0f, 2.0f, 0.0f, 0.0f}, {6.0f, 3.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t << " " << c.length;
    EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << c.t << " " << c.length;
  }
  // A zero length is a degenerate range, not a NaN.
  EXPECT_EQ(Mathf::Repeat(5.0f, 0.0f), 0.0f);
  // Dividing by the length would give NaN here, so zero has to be handled apart.
  EXPECT_EQ(Mathf::PingPong(5.0f, 0.0f), 0.0f);
}

TEST(MathfTest, AnglesTakeTheShorterWayRound) {
  struct Case {
    float current, target, delta;
  };
  // 350 - 10 = 340 is more than half a turn, so the delta is 340 - 360 = -20. Exactly half a turn
  // is reported as +180 from both directions.
  const Case cases[] = {{10, 350, -20}, {350, 10, 20},  {0, 180, 180},  {0, -180, 180},
                        {1080, 0, 0},   {0, 190, -170}, {-720, 45, 45}, {179, -179, 2}};
  for (const auto& c : cases)
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current;
  // The result is not wrapped back below 360: half of the +20 delta is added to 350.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);  // t clamped to 1
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // Once the step covers the remaining 20 degrees the target itself comes back, so the answer is
  // 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(MathfTest, LerpFamilyClampsWhereItShould) {
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);  // equal bounds: 0, not NaN
  // Reversed bounds work too: (2.5 - 10) / (0 - 10) = 0.75.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
  EXPECT_EQ(Mathf::InverseLerp(0.0f, 1.0f, 5.0f), 1.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);  // no overshoot
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -1.0f, 0.25f), -0.25f);
  EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_EQ(Mathf::SmoothStep(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
}

TEST(MathfTest, ApproximatelyIsRelativeWithAnAbsoluteFloor) {
  struct Case {
    float a, b;
    bool equal;
  };
  // The tolerance grows with the operands: near 1e6 a gap of 0.5 passes and 2 fails. Near 0 a
  // relative test alone would refuse nearly everything, so a fixed floor between 5e-7 and 2e-6
  // takes over.
  const Case cases[] = {
      {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false}, {0.0f, 5e-7f, true},
      {0.0f, 2e-6f, false},       {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2.0f, false},
      {-1.0f, 1.0f, false},       {0.0f, -0.0f, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(MathfTest, PowersOfTwo) {
  // Zero and negative input give 1. The last row would need 2^31, which an int cannot hold, so the
  // result stops at 2^30.
  const int cases[][2] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {1000, 1024}, {1024, 1024},
                          {(1 << 30) + 1, 1 << 30}};
  for (const auto& c : cases) EXPECT_EQ(Mathf::NextPowerOfTwo(c[0]), c[1]) << c[0];
  EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(12));
}

TEST(MathfTest, LogarithmsAndFiniteTests) {
  EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::Log(Mathf::Exp(2.0f)), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::Log10(1000.0f), 3.0f);
  EXPECT_FALSE(Mathf::IsFinite(Mathf::Infinity));
  EXPECT_TRUE(Mathf::IsNaN(std::sqrt(-1.0f)));
  // The true absolute value, 2147483648, is one more than an int can hold.
  EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);  // saturates instead of overflowing
}

}  // namespace
}  // namespace engine
