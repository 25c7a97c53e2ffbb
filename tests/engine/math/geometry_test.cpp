/*
 * Exercises rays, planes, boxes and rectangles with shapes whose answers can be read off the
 * coordinates. Rays are normalised when built, so the distances that Raycast and IntersectRay
 * report are in world units and can be passed to GetPoint. Much of the weight is on boundaries:
 * touching, grazing, parallel and starting on the surface.
 */
#include "engine/math/geometry.h"

#include <gtest/gtest.h>

#include "tests/support/math_expect.h"

namespace engine {
namespace {

using testing_support::ExpectNear;

TEST(GeometryTest, RayNormalisesItsDirection) {
  const Ray r({1, 2, 3}, {0, 0, 10});
  EXPECT_EQ(r.direction, Vector3::Forward());
  EXPECT_EQ(r.GetPoint(2.0f), Vector3(1, 2, 5));
  // A direction this short counts as having no length and becomes zero, which avoids blowing up
  // rounding noise or dividing by zero.
  EXPECT_EQ(Ray({}, {1e-7f, 0, 0}).direction, Vector3::Zero());
  EXPECT_EQ(Ray2D({0, 0}, {0, 3}).GetPoint(2.0f), Vector2(0, 2));
}

TEST(PlaneTest, RaycastReportsParallelAndBehindCases) {
  // The plane is y = 1 facing up, so a ray starting at y = 5 is 4 units away.
  const Plane ground(Vector3::Up(), Vector3(0, 1, 0));
  // The odd starting value shows that Raycast writes its output even when it returns false.
  float enter = 99.0f;

  EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, Vector3::Down()), enter));
  EXPECT_FLOAT_EQ(enter, 4.0f);

  enter = 99.0f;
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, Vector3::Right()), enter));  // parallel
  EXPECT_EQ(enter, 0.0f);

  // A plane behind the ray still reports its signed distance, so a false result with a nonzero
  // value differs from the parallel case, which gives 0.
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, Vector3::Up()), enter));  // plane behind
  EXPECT_FLOAT_EQ(enter, -4.0f);

  EXPECT_FALSE(ground.Raycast(Ray({0, 1, 0}, Vector3::Down()), enter));  // origin on it
  EXPECT_EQ(enter, 0.0f);

  // The ray climbs 3 units at 45 degrees, so enter is 3 * sqrt(2), about 4.24, and the hit point
  // lies 3 units to the side.
  EXPECT_TRUE(ground.Raycast(Ray({0, -2, 0}, {1, 1, 0}), enter));  // from below, slanted
  ExpectNear(Ray({0, -2, 0}, {1, 1, 0}).GetPoint(enter), {3, 1, 0});
}

TEST(PlaneTest, DistancesSidesAndClosestPoints) {
  const Plane p(Vector3(0, 0, 2), Vector3(0, 0, 5));  // normal normalised to +z
  EXPECT_EQ(p.normal, Vector3::Forward());
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint({1, 1, 8}), 3.0f);
  EXPECT_FLOAT_EQ(p.GetDistanceToPoint({1, 1, 0}), -5.0f);
  EXPECT_TRUE(p.GetSide({0, 0, 6}));
  EXPECT_FALSE(p.GetSide({0, 0, 4}));
  EXPECT_TRUE(p.SameSide({0, 0, 6}, {9, 9, 9}));
  EXPECT_EQ(p.ClosestPointOnPlane({3, 4, 9}), Vector3(3, 4, 5));
  // The normal is (b - a) x (c - a) = (0, 1, 0) x (1, 0, 0) = (0, 0, -1), so the order of the
  // points decides which side is positive.
  const Plane three({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
  ExpectNear(three.normal, Vector3::Back());
  EXPECT_FLOAT_EQ(three.GetDistanceToPoint({0, 0, -2}), 2.0f);
}

// One ray against the box. Rows that miss expect distance 0, because IntersectRay resets its
// output on a miss.
struct RayCase {
  const char* name;
  Vector3 origin;
  Vector3 direction;
  bool hit;
  float distance;
};

// A ray starting inside or on the box hits at distance 0. The diagonal row enters the x slab at
// sqrt(2), just as it leaves the y slab, so the comparison of entry and exit has to accept
// equality.
TEST(BoundsTest, IntersectRayFromOutsideInsideAndGrazing) {
  const Bounds box({0, 0, 0}, {2, 2, 2});  // -1..1
  const RayCase cases[] = {
      {"outside, head on", {0, 0, -5}, {0, 0, 1}, true, 4.0f},
      {"inside", {0.5f, 0, 0}, {0, 0, 1}, true, 0.0f},
      {"on the surface, leaving", {0, 0, 1}, {0, 0, 1}, true, 0.0f},
      {"grazing an edge", {1, 1, -5}, {0, 0, 1}, true, 4.0f},
      {"touching an edge diagonally", {2, 0, 0}, {-1, 1, 0}, true, 1.41421356f},
      {"sliding along a face", {-5, 1, 0}, {1, 0, 0}, true, 4.0f},
      {"just missing", {1.001f, 0, -5}, {0, 0, 1}, false, 0.0f},
      {"parallel outside the slab", {0, 3, -5}, {0, 0, 1}, false, 0.0f},
      {"box behind", {0, 0, 5}, {0, 0, 1}, false, 0.0f},
      {"slanted", {-3, 0, -3}, {1, 0, 1}, true, 2.82842712f},
  };
  for (const auto& c : cases) {
    float d = 77.0f;
    EXPECT_EQ(box.IntersectRay(Ray(c.origin, c.direction), d), c.hit) << c.name;
    EXPECT_NEAR(d, c.distance, 1e-5f) << c.name;
  }
  // Comparisons with NaN are false, so a slab test that only looks for reasons to reject would
  // report a hit here.
  EXPECT_FALSE(box.IntersectRay(Ray({NAN, 0, 0}, {0, 0, 1})));
}

TEST(BoundsTest, ContainmentGrowthAndDistances) {
  Bounds b({1, 1, 1}, {2, 4, 6});
  EXPECT_EQ(b.extents, Vector3(1, 2, 3));
  EXPECT_EQ(b.min(), Vector3(0, -1, -2));
  EXPECT_EQ(b.max(), Vector3(2, 3, 4));
  EXPECT_EQ(b.size(), Vector3(2, 4, 6));
  EXPECT_TRUE(b.Contains({2, 3, 4}));  // boundary included
  EXPECT_FALSE(b.Contains({2.01f, 3, 4}));
  EXPECT_EQ(b.ClosestPoint({1, 1, 1}), Vector3(1, 1, 1));
  EXPECT_EQ(b.ClosestPoint({5, -3, 1}), Vector3(2, -1, 1));
  // The nearest point is (2, -1, 1), so the squared distance is 3² + 2² = 13.
  EXPECT_FLOAT_EQ(b.SqrDistance({5, -3, 1}), 13.0f);
  EXPECT_EQ(b.SqrDistance({1, 1, 1}), 0.0f);

  b.Encapsulate(Vector3(-2, 0, 0));
  EXPECT_EQ(b.min(), Vector3(-2, -1, -2));
  // The added box spans 9 to 11 in x, so only the x maximum has to move, from 2 to 11.
  b.Encapsulate(Bounds({10, 0, 0}, {2, 2, 2}));
  EXPECT_EQ(b.max(), Vector3(11, 3, 4));
  // Expand adds to the full size, so each face moves out by 1, not 2.
  b.Expand(2.0f);
  EXPECT_EQ(b.max(), Vector3(12, 4, 5));
  EXPECT_EQ(b.min(), Vector3(-3, -2, -3));

  const Bounds a({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(a.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
  EXPECT_FALSE(a.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
}

TEST(RectTest, ContainsIsHalfOpen) {
  const Rect r(10, 20, 100, 50);
  EXPECT_EQ(r.xMax(), 110.0f);
  EXPECT_EQ(r.yMax(), 70.0f);
  EXPECT_EQ(r.center(), Vector2(60, 45));
  EXPECT_TRUE(r.Contains(Vector2(10, 20)));
  // The maximum edges are left out, so a point on the border between two adjoining rectangles
  // belongs to just one of them.
  EXPECT_FALSE(r.Contains(Vector2(110, 30)));
  EXPECT_FALSE(r.Contains(Vector2(50, 70)));
  EXPECT_TRUE(r.Contains(Vector3(109.9f, 69.9f, 5)));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
  EXPECT_EQ(Rect(Vector2(1, 2), Vector2(3, 4)).size(), Vector2(3, 4));
}

}  // namespace
}  // namespace engine
