/*
 * Checks a seeded random source for repeatable sequences, correct range ends and unit-length
 * results. Draws are static calls on a state kept between them, so each test calls InitState
 * before its first draw and doesn't depend on what ran earlier. End values that sampling would
 * rarely hit are checked through the bit conversion directly.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, SeedingReproducesTheSequence) {
  std::vector<float> first, second, other;
  Random::InitState(1234);
  for (int i = 0; i < 20; ++i) first.push_back(Random::value());
  Random::InitState(1234);
  for (int i = 0; i < 20; ++i) second.push_back(Random::value());
  Random::InitState(1235);
  for (int i = 0; i < 20; ++i) other.push_back(Random::value());
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  Random::InitState(0);  // a zero seed still moves
  EXPECT_NE(Random::NextUInt(), Random::NextUInt());
}

TEST(RandomTest, ValueReachesBothEnds) {
  EXPECT_EQ(Random::UnitFromBits(0u), 0.0f);
  // The lowest 8 bits don't count, so 0xFF maps to 0 as well.
  EXPECT_EQ(Random::UnitFromBits(0xFFu), 0.0f);
  EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
  // The upper 24 bits are 0xFFFFFE, one step below the top, so exactly 1 needs all 24 set.
  EXPECT_LT(Random::UnitFromBits(0xFFFFFEFFu), 1.0f);
  Random::InitState(7);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  // The mean of 20000 even draws strays by about 0.002, so 0.01 leaves ample room.
  EXPECT_NEAR(sum / 20000, 0.5, 0.01);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
  Random::InitState(11);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
  for (int i = 0; i < 5000; ++i) {
    const float v = Random::Range(0.1f, 0.7f);
    ASSERT_GE(v, 0.1f);
    ASSERT_LE(v, 0.7f);
    const float r = Random::Range(3.0f, -1.0f);  // reversed bounds
    ASSERT_GE(r, -1.0f);
    ASSERT_LE(r, 3.0f);
  }
}

TEST(RandomTest, IntRangeExcludesTheUpperEnd) {
  Random::InitState(99);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);  // b <= a gives a
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(5, 8);
    ASSERT_GE(v, 5);
    ASSERT_LT(v, 8);
    seen.insert(v);
    ASSERT_EQ(Random::Range(-3, -2), -3);
    // The span is 4294967295, too large for an int, so a signed b - a would overflow.
    const int wide = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
  // Shows that 5, 6 and 7 all come up, not just that nothing falls outside.
  EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));
}

TEST(RandomTest, GeometricDraws) {
  Random::InitState(5);
  for (int i = 0; i < 2000; ++i) {
    // The slack covers rounding for points on the rim.
    ASSERT_LE(Random::insideUnitSphere().SqrMagnitude(), 1.0f + 1e-5f);
    ASSERT_LE(Random::insideUnitCircle().SqrMagnitude(), 1.0f + 1e-5f);
    ASSERT_NEAR(Random::onUnitSphere().Magnitude(), 1.0f, 1e-5f);
    const Quaternion q = Random::rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
