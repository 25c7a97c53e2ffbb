/*
 * Pins a seeded generator to exact number sequences and checks its range limits and how many draws
 * a call uses up. Each object carries its own state, so two built from the same seed run in step
 * as long as they make the same number of draws.
 */
#include "engine/math/seeded_random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace engine {
namespace {

// Holds the first five Next results for a seed and the first NextDouble of a fresh generator. The
// double is the first integer divided by 2147483647: 1559595546 gives 0.72624.
struct Golden {
  std::int32_t seed;
  int next[5];
  double firstDouble;
};

// Saved looks are rebuilt from these draws: a change here changes every stored mix.
const Golden kGolden[] = {
    {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829}, 0.72624326996795985},
    {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}, 0.24866858415709278},
    {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}, 0.66810646591154232},
    {-1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}, 0.24866858415709278},
    {INT_MIN, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}, 0.72624326996795985},
    {INT_MAX, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}, 0.72624326996795985},
    {123456789, {1091672793, 381850644, 1335622286, 865414785, 1968738143}, 0.50834975834393392},
};

TEST(SeededRandomTest, GoldenSequences) {
  for (const Golden& g : kGolden) {
    // The sign of the seed is dropped, so 1 and -1 match. INT_MIN, which has no positive
    // counterpart, behaves like INT_MAX.
    SeededRandom r(g.seed);
    for (int expected : g.next) EXPECT_EQ(r.Next(), expected) << "seed " << g.seed;
    EXPECT_DOUBLE_EQ(SeededRandom(g.seed).NextDouble(), g.firstDouble) << "seed " << g.seed;
  }
}

TEST(SeededRandomTest, DrawsStayInTheirRanges) {
  SeededRandom r(2024);
  for (int i = 0; i < 5000; ++i) {
    const double d = r.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    const int n = r.Next();
    ASSERT_GE(n, 0);
    // INT_MAX itself is excluded, which keeps NextDouble below 1.
    ASSERT_LT(n, INT_MAX);
    const int m = r.Next(7);
    ASSERT_GE(m, 0);
    ASSERT_LT(m, 7);
    const int k = r.Next(-10, -5);
    ASSERT_GE(k, -10);
    ASSERT_LT(k, -5);
    const int wide = r.Next(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
}

TEST(SeededRandomTest, DegenerateRangesDoNotFail) {
  SeededRandom a(3), b(3);
  // An empty range has one possible answer but still uses up a draw, as does Next(5, 5).
  EXPECT_EQ(a.Next(0), 0);
  EXPECT_EQ(a.Next(5, 5), 5);
  EXPECT_EQ(a.Next(-4), 0);      // no draw
  EXPECT_EQ(a.Next(9, 2), 9);    // no draw
  b.Next();
  b.Next();  // a drew twice as well
  // Matches just when both have drawn twice, so a change in which calls draw shows up here.
  EXPECT_EQ(a.Next(), b.Next());
}

}  // namespace
}  // namespace engine
