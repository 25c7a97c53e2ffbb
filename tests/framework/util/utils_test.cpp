// Tables for the arithmetic helpers, and the draws of the random ones on a seeded generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/math/random.h"
#include "framework/util/enum_mask.h"
#include "framework/util/utils.h"
#include "framework/util/vector_extensions.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using zanthe::Utils;

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(UtilsTest, SoftClampPositionalLeavesTheRangeAndApproachesTheEdge) {
  // Up to max - d nothing changes.
  for (float t : {-100.0f, 0.0f, 7.5f, 8.0f}) EXPECT_EQ(Utils::SoftClampPositional(t, 10.0f, 2.0f), t);
  // Above, it rises towards max but stays below it.
  float previous = 8.0f;
  for (float t : {8.01f, 9.0f, 10.0f, 12.0f, 20.0f}) {
    // The value must grow from one step to the next. previous starts at 8, where the unchanged
    // part ends, so the first step also checks that the curve does not drop at the join.
    const float v = Utils::SoftClampPositional(t, 10.0f, 2.0f);
    EXPECT_GT(v, previous) << t;
    EXPECT_LT(v, 10.0f) << t;
    previous = v;
  }
  // The soft part starts at 10 - 2 = 8. 9 lies 1 beyond that, half the distance of 2, so the
  // result is 8 + (1 - e^-0.5) * 2, about 8.787.
  EXPECT_FLOAT_EQ(Utils::SoftClampPositional(9.0f, 10.0f, 2.0f), 8.0f + (1.0f - std::exp(-0.5f)) * 2.0f);
  // At infinity the exponential is 0, so the edge is reached exactly: 8 + 2.
  EXPECT_EQ(Utils::SoftClampPositional(kInf, 10.0f, 2.0f), 10.0f);

  // Both ends, one distance or one per end.
  const Vector2 range(0.0f, 10.0f);
  EXPECT_EQ(Utils::SoftClampPositional(5.0f, range, 2.0f), 5.0f);
  EXPECT_GT(Utils::SoftClampPositional(-5.0f, range, 2.0f), 0.0f);
  EXPECT_LT(Utils::SoftClampPositional(1.0f, range, 2.0f), 2.0f);
  // The same curve mirrored at the lower end: 1 lies 1 below the start at 0 + 2, which gives about
  // 1.213.
  EXPECT_FLOAT_EQ(Utils::SoftClampPositional(1.0f, range, 2.0f), 2.0f - (1.0f - std::exp(-0.5f)) * 2.0f);
  EXPECT_EQ(Utils::SoftClampPositional(-kInf, range, 2.0f), 0.0f);
  // The second component is the distance for the upper end. With 0.25 the soft part starts only at
  // 9.75, so 9.5 comes back unchanged.
  EXPECT_EQ(Utils::SoftClampPositional(9.5f, range, Vector2(2.0f, 0.25f)), 
            Utils::SoftClampPositional(9.5f, 10.0f, 0.25f));
  // The first component belongs to the lower end: 0.5 is above 0.25 and is left alone. A lower
  // distance of 2 would have changed it.
  EXPECT_EQ(Utils::SoftClampPositional(0.5f, range, Vector2(0.25f, 2.0f)), 0.5f);

  // A zero distance is a hard clamp, never NaN.
  for (float t : {-3.0f, 0.0f, 4.0f, 10.0f, 13.0f, kInf, -kInf}) {
    // The exponent is divided by the distance, so a zero distance needs its own path: a time
    // exactly on the edge would otherwise give 0 / 0.
    EXPECT_FALSE(std::isnan(Utils::SoftClampPositional(t, range, 0.0f))) << t;
    EXPECT_FALSE(std::isnan(Utils::SoftClampPositional(t, 10.0f, 0.0f))) << t;
  }
  EXPECT_EQ(Utils::SoftClampPositional(13.0f, range, 0.0f), 10.0f);
  EXPECT_EQ(Utils::SoftClampPositional(-3.0f, range, 0.0f), 0.0f);
}

TEST(UtilsTest, SoftClampSlowsNearTheEdge) {
  // The target is first clamped to the range. The value then covers a share of the way, which is
  // the gap between the clamped target and the edge it moves towards, divided by damp and at most
  // 1. For 5 to 8 with damp 4 the gap to 10 is 2, so half of 3 is added and the result is 6.5. In
  // the last case the gap to 0 is 3, and 3 / 100 gives 0.03.
  struct Case {
    float value, target, damp, expected;
  };
  const Vector2 range(0.0f, 10.0f);
  const Case cases[] = {
      {5.0f, 8.0f, 4.0f, 5.0f + 3.0f * 0.5f},   // clamped target 8, edge 10: 2 / 4 of the way
      {5.0f, 12.0f, 4.0f, 5.0f},                // clamped onto the edge: no move
      {5.0f, 1.0f, 2.0f, 5.0f - 4.0f * 0.5f},   // towards the lower edge 0: 1 / 2 of the way
      {5.0f, 0.0f, 0.0f, 5.0f},                 // on the edge, no distance: stays
      {5.0f, 3.0f, 0.0f, 3.0f},                 // no distance: all the way
      {5.0f, 3.0f, 100.0f, 5.0f - 2.0f * 0.03f},
  };
  for (const Case& c : cases) {
    const float v = Utils::SoftClamp(c.value, c.target, range, c.damp);
    EXPECT_FLOAT_EQ(v, c.expected) << c.value << " -> " << c.target << " damp " << c.damp;
  }
}

TEST(UtilsTest, RemapsAreLinearAndEmptyRangesGiveTheLowerEnd) {
  // A source range may run backwards: 2 in 4..0 is (2 - 4) / (0 - 4) = 0.5. An empty one, such as
  // 3..3, would divide by zero and gives toMin instead, whatever the value. Outside the range only
  // the clamped form stops at the ends: 15 in 0..10 gives 1.5 or 1.
  struct Case {
    float value, fromMin, fromMax, toMin, toMax, remap, clamped;
  };
  const Case cases[] = {
      {5, 0, 10, 0, 1, 0.5f, 0.5f},
      {15, 0, 10, 0, 1, 1.5f, 1.0f},
      {-5, 0, 10, 100, 200, 50.0f, 100.0f},
      {2, 4, 0, 0, 1, 0.5f, 0.5f},
      {3, 3, 3, 7, 9, 7.0f, 7.0f},
      {4, 3, 3, 7, 9, 7.0f, 7.0f},
      {4, 3, 3, 7, 7, 7.0f, 7.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Utils::Remap(c.value, c.fromMin, c.fromMax, c.toMin, c.toMax), c.remap);
    EXPECT_FLOAT_EQ(Utils::RemapClamped(c.value, c.fromMin, c.fromMax, c.toMin, c.toMax), c.clamped);
  }
}

TEST(UtilsTest, VectorHelpers) {
  Vector3 a(0, 0, 0);
  Utils::Add2D(a, Vector2(1, 2));
  // The x of the 2D vector is added to both x and z, and its y to y.
  EXPECT_EQ(a, Vector3(1, 2, 1));
  EXPECT_EQ(Utils::ClampScale(Vector3(-1, 0, 2)), Vector3(0, 0, 2));
  EXPECT_EQ(Utils::MemberWiseDivision(Vector3(2, 9, -4), Vector3(2, 3, 4)), Vector3(1, 3, -1));
  EXPECT_EQ(Utils::MemberWiseClamp(Vector3(-2, 5, 9), Vector3(0, 0, 0), Vector3(1, 6, 8)), Vector3(0, 5, 8));
  // The factor is not clamped, so 1.5 goes half as far again beyond the end, and -1 on one axis
  // below goes backwards.
  EXPECT_EQ(Utils::MemberWiseLerp(Vector3(0, 0, 0), Vector3(2, 4, 8), 1.5f), Vector3(3, 6, 12));
  EXPECT_EQ(Utils::MemberWiseLerp(Vector3(0, 0, 0), Vector3(2, 4, 8), Vector3(0, 0.5f, -1)), Vector3(0, 2, -8));
  // This one does clamp: without it, a factor of 2 between 2 and 4 would give 6.
  EXPECT_FLOAT_EQ(Utils::Lerp(Vector2(2, 4), 2.0f), 4.0f);
  // Height is ignored: 3 across and 4 along give 5, although the points are also 12 apart in y.
  EXPECT_FLOAT_EQ(Utils::XZDistance(Vector3(0, 5, 0), Vector3(3, -7, 4)), 5.0f);
  EXPECT_FLOAT_EQ(zanthe::Vector3Extensions::XZDistance(Vector3(3, 100, 4)), 5.0f);
  // The direction has length 2, and the distance must not be scaled by it.
  EXPECT_FLOAT_EQ(Utils::DistanceToRay(Vector3(0, 3, 5), engine::Ray(Vector3(0, 0, 0), Vector3(0, 0, 2))), 3.0f);
  EXPECT_TRUE(Utils::IsNan(Vector3(0, std::nanf(""), 0)));
  EXPECT_FALSE(Utils::IsNan(Vector2(kInf, 0)));
}

TEST(UtilsTest, SignsRangesAndMasks) {
  // Zero has the sign 0 here, not 1, so multiplying by the result wipes a value out.
  EXPECT_EQ(Utils::Sign(0.0f), 0.0f);
  EXPECT_EQ(Utils::Sign(-0.0f), 0.0f);
  EXPECT_EQ(Utils::Sign(-3.0f), -1.0f);
  EXPECT_EQ(Utils::Sign(1e-30f), 1.0f);
  // The limit counts by its size alone, so -2 bounds the value to 2 in either direction.
  EXPECT_EQ(Utils::ClampMagnitute(5.0f, -2.0f), 2.0f);
  EXPECT_EQ(Utils::ClampMagnitute(-5.0f, 2.0f), -2.0f);

  using zanthe::Vector2Extensions;
  // Parallel vectors have no side and fall in with the 1 result.
  EXPECT_EQ(Vector2Extensions::RightLeft(Vector2(1, 1), Vector2(2, 2)), 1.0f);
  EXPECT_EQ(Vector2Extensions::RightLeft(Vector2(0, 1), Vector2(-1, 0)), -1.0f);
  EXPECT_EQ(Vector2Extensions::GetPerpendicular(Vector2(1, 2)), Vector2(2, -1));
  // The range includes its lower end and excludes its upper one: 1 gives 0, inside, while 3
  // already gives 1, above.
  EXPECT_EQ(Vector2Extensions::GetRangeStatus(Vector2(1, 3), 3), 1);
  EXPECT_EQ(Vector2Extensions::GetRangeStatus(Vector2(1, 3), 1), 0);
  EXPECT_EQ(Vector2Extensions::GetRangeStatus(Vector2(1, 3), 0.5f), -1);
  EXPECT_TRUE(Vector2Extensions::IsInRange(Vector2(1, 3), 1));
  EXPECT_FALSE(Vector2Extensions::IsInRange(Vector2(1, 3), 3));

  EXPECT_TRUE(Utils::IsInMask(1 << 5, 5));
  // Only the low five bits of the index count: 37 is 32 + 5 and tests bit 5, and -1 below tests
  // bit 31. In the same way 33 further down means bit 1, whose mask is 2.
  EXPECT_TRUE(Utils::IsInMask(1 << 5, 37));
  EXPECT_TRUE(Utils::IsInMask(static_cast<std::int32_t>(0x80000000u), -1));
  EXPECT_FALSE(Utils::IsInMask(1 << 5, 4));
  EXPECT_TRUE(zanthe::EnumMaskAttribute::EnumInMaskedAttribute(33, 2));
}

TEST(UtilsTest, NotePitchIsASemitoneRatio) {
  // The ratio per semitone is the rounded 1.05946, so twelve of them come to slightly less than 2
  // and the octave needs a tolerance.
  EXPECT_NEAR(Utils::ComputeNotePitch(12), 2.0f, 1e-3f);
  EXPECT_NEAR(Utils::ComputeNotePitch(-12), 0.5f, 1e-3f);
  EXPECT_EQ(Utils::ComputeNotePitch(0), 1.0f);
  EXPECT_NEAR(Utils::ComputeNotePitch(7), std::pow(1.05946f, 7.0f), 1e-6f);
  EXPECT_GT(Utils::ComputeNotePitch(1), Utils::ComputeNotePitch(0));
}

TEST(UtilsTest, RandomSignIsNegativeAQuarterOfTheTime) {
  // A fixed seed gives the same draws on every run, so the result cannot vary from one run to the
  // next.
  engine::Random::InitState(1234);
  int negative = 0;
  const int n = 40000;
  for (int i = 0; i < n; ++i) negative += Utils::RandomSign() < 0.0f ? 1 : 0;
  // Over 40,000 draws the standard deviation of the share is about 0.0022, so the bound of 0.01 is
  // more than four of them wide and still rules out an even split.
  EXPECT_NEAR(static_cast<double>(negative) / n, 0.25, 0.01);
}

TEST(UtilsTest, RandomDrawsStayInTheirRanges) {
  engine::Random::InitState(99);
  for (int i = 0; i < 2000; ++i) {
    const Vector3 r = Utils::RandomRange(Vector3(1, 2, 0));
    EXPECT_LE(std::abs(r.x), 1.0f);
    EXPECT_LE(std::abs(r.y), 2.0f);
    EXPECT_EQ(r.z, 0.0f);
    // A padding of 0.5 keeps each draw in the outer half of its extent and on the side of its
    // sign: 4 gives 2 to 4, and -4 gives -4 to -2.
    const Vector3 p = Utils::RandomPaddedRange(Vector3(4, -4, 1), 0.5f);
    EXPECT_TRUE(p.x >= 2.0f && p.x <= 4.0f);
    EXPECT_TRUE(p.y <= -2.0f && p.y >= -4.0f);
    const Vector2 z = Utils::Random0Range(Vector2(3, 1));
    EXPECT_TRUE(z.x >= 0.0f && z.x <= 3.0f && z.y >= 0.0f && z.y <= 1.0f);
    // The inner radius is passed as -2 and counts as 2. Zero is accepted too, as it is for the
    // direction below, and the small margins allow for rounding in the length.
    const float d = Utils::RandomDonut(-2.0f, 3.0f).Magnitude();
    EXPECT_TRUE(d == 0.0f || (d >= 2.0f - 1e-4f && d <= 3.0f + 1e-4f));
    const float unit = Utils::RandomDirection().Magnitude();
    EXPECT_TRUE(unit == 0.0f || std::abs(unit - 1.0f) < 1e-4f);
    const engine::Color c = Utils::RandomColor();
    EXPECT_EQ(c.a, 1.0f);
    EXPECT_TRUE(c.r >= 0.0f && c.r <= 1.0f);
    const float v = zanthe::Vector2Extensions::Random(Vector2(5, 6));
    EXPECT_TRUE(v >= 5.0f && v <= 6.0f);
  }
}

TEST(UtilsTest, ShuffleAndIndexHelpers) {
  engine::Random::InitState(5);
  std::vector<int> indices = Utils::PopulateIndexArray(20);
  EXPECT_EQ(indices.size(), 20u);
  EXPECT_EQ(indices[19], 19);
  // A negative count gives an empty list.
  EXPECT_TRUE(Utils::PopulateIndexArray(-3).empty());
  std::vector<int> shuffled = indices;
  Utils::ShuffleArray(shuffled);
  // The order after shuffling is settled by the seed above, so this comparison always has the same
  // outcome.
  EXPECT_NE(shuffled, indices);
  // The indices started in ascending order, so sorting has to restore them exactly if nothing was
  // lost or doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, indices) << "a permutation";
  std::vector<int> one{7};
  Utils::ShuffleArray(one);
  std::vector<int> none;
  Utils::ShuffleArray(none);
  EXPECT_EQ(one, std::vector<int>{7});

  const std::vector<int> list{4, 5, 6};
  bool seen[3] = {false, false, false};
  // Subtracting 4 turns the elements 4, 5 and 6 into the slots 0 to 2. With 200 even draws the
  // chance of missing one of them is negligible.
  for (int i = 0; i < 200; ++i) seen[Utils::GetRandomElement(list) - 4] = true;
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "the whole list, the last element included";
  // An empty list gives the default value of the element type, which is 0 for int.
  EXPECT_EQ(Utils::GetRandomElement(std::vector<int>{}), 0);
}

}  // namespace
