/*
 * Runs DecomposePolygon over a table of outlines and checks its pieces by geometry, not by exact
 * vertices, so any valid way of cutting passes. Helpers build regular outlines and measure signed
 * area and convexity. Each case gives the expected result flag, total area and a bound on the
 * number of pieces.
 */
#include "engine/physics2d/polygon_decomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Shoelace formula: positive for counter-clockwise order, negative for clockwise. The unit square
// sums to 2 and gives 1; an empty list gives 0.
float Area(const std::vector<Vector2>& p) {
  float a = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - u.y * v.x;
  }
  return 0.5f * a;
}

// Each corner must turn left, so a clockwise polygon fails too. The small tolerance lets nearly
// straight corners pass.
bool Convex(const std::vector<Vector2>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vector2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-5f) return false;
  }
  return true;
}

std::vector<Vector2> Ring(int n, float radius) {
  std::vector<Vector2> out;
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

// Radii alternate between 2 and 0.8, so each inner vertex is a reflex corner. Star(5) has ten
// vertices, 36 degrees apart.
std::vector<Vector2> Star(int points) {
  std::vector<Vector2> out;
  for (int i = 0; i < 2 * points; ++i) {
    const float a = Mathf::PI * static_cast<float>(i) / static_cast<float>(points);
    const float r = i % 2 == 0 ? 2.0f : 0.8f;
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

struct Outline {
  const char* name;
  std::vector<Vector2> points;
  bool simple;      // expected result
  // Zero means the test takes the outline's own area.
  float area;       // of the pieces together
  int maxPieces;    // upper bound on the piece count (0: none at all)
  friend void PrintTo(const Outline& o, std::ostream* os) { *os << o.name; }
};

class Decompose : public ::testing::TestWithParam<Outline> {};

std::vector<Vector2> Reversed(std::vector<Vector2> v) {
  std::reverse(v.begin(), v.end());
  return v;
}

// Has to stand before kOutlines, which copies it during initialization.
const std::vector<Vector2> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

const Outline kOutlines[] = {
    {"convex square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true, 1.0f, 1},
    {"concave L", kL, true, 3.0f, 2},
    {"clockwise L", Reversed(kL), true, 3.0f, 2},
    {"twelve-gon split to at most eight", Ring(12, 1.0f), true, 0.5f * 12 * std::sin(2 * Mathf::PI / 12), 2},
    {"five-pointed star", Star(5), true, 0.0f, 6},
    {"duplicates and collinear points", {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}, {0, 1}}, true, 4.0f, 1},
    {"all on a line", {{0, 0}, {1, 0}, {2, 0}}, true, 0.0f, 0},
    {"two points", {{0, 0}, {1, 1}}, true, 0.0f, 0},
    {"self-crossing bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false, 4.0f, 1},
};

INSTANTIATE_TEST_SUITE_P(Outlines, Decompose, ::testing::ValuesIn(kOutlines), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
});

}  // namespace

TEST_P(Decompose, IntoSmallConvexCounterClockwisePieces) {
  const Outline& o = GetParam();
  std::vector<std::vector<Vector2>> pieces;
  // True does not promise pieces: outlines without area return true with an empty list.
  EXPECT_EQ(DecomposePolygon(o.points, 8, pieces), o.simple);
  EXPECT_LE(static_cast<int>(pieces.size()), o.maxPieces);
  if (o.maxPieces > 0) {
    EXPECT_FALSE(pieces.empty());
  }
  float total = 0.0f;
  for (const auto& p : pieces) {
    EXPECT_GE(p.size(), 3u);
    EXPECT_LE(p.size(), 8u);
    EXPECT_TRUE(Convex(p));
    EXPECT_GT(Area(p), 0.0f) << "counter-clockwise";
    total += Area(p);
  }
  const float expected = o.area > 0.0f ? o.area : std::fabs(Area(o.points));
  EXPECT_NEAR(total, expected, 1e-4f) << "the pieces cover the outline exactly once";
}

TEST(DecomposePolygonTest, NonFiniteOutlineGivesNothing) {
  std::vector<std::vector<Vector2>> pieces;
  // Unlike the bow tie, which also returns false, this leaves no piece to use.
  EXPECT_FALSE(DecomposePolygon(std::vector<Vector2>{{0, 0}, {1, 0}, {std::nanf(""), 1}}, 8, pieces));
  EXPECT_TRUE(pieces.empty());
}
