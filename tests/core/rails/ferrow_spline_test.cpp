// Evaluation of Bezier splines: time remapping, ends, directions, closest time, degenerate data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/rails/bezier.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/spline_extension.h"
#include "engine/base/object.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "tests/support/math_expect.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using zanthe::FerrowSpline;

constexpr float kEps = 1e-4f;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps) {
  testing_support::ExpectNear(a, b, eps);
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Evenly spaced handles make each segment a straight line at uniform speed along x.
std::vector<Vector3> Line(int segments, float length) {
  std::vector<Vector3> points;
  const int count = 3 * segments + 1;
  for (int i = 0; i < count; ++i) points.emplace_back(length * static_cast<float>(i) / static_cast<float>(count - 1), 0.0f, 0.0f);
  return points;
}

class SplineTest : public ::testing::Test {
 protected:
  engine::Runtime runtime;
  FerrowSpline* Make(std::vector<Vector3> points) {
    FerrowSpline* spline = GameObject::Create("spline")->AddComponent<FerrowSpline>();
    spline->points = std::move(points);
    return spline;
  }
};

TEST(BezierTest, CubicMatchesTheBernsteinFormAndClampsTime) {
  const Vector3 p0(0, 0, 0), p1(0, 2, 0), p2(2, 2, 0), p3(2, 0, 0);
  ExpectNear(zanthe::Bezier::GetPoint(p0, p1, p2, p3, 0.0f), p0);
  ExpectNear(zanthe::Bezier::GetPoint(p0, p1, p2, p3, 1.0f), p3);
  // 0.125 p0 + 0.375 p1 + 0.375 p2 + 0.125 p3
  ExpectNear(zanthe::Bezier::GetPoint(p0, p1, p2, p3, 0.5f), Vector3(1.0f, 1.5f, 0.0f));
  ExpectNear(zanthe::Bezier::GetPoint(p0, p1, p2, p3, -3.0f), p0);
  ExpectNear(zanthe::Bezier::GetPoint(p0, p1, p2, p3, 7.0f), p3);
}

struct PointCase {
  bool reverse;
  bool timeModulus;
  float timeOffset;
  float t;
  float expectedX;  // on a one-segment line from x 0 to 3
};

class SplinePointTest : public SplineTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(SplinePointTest, RemapsTimeThenEvaluates) {
  const PointCase c = GetParam();
  FerrowSpline* spline = Make(Line(1, 3.0f));
  spline->reverse = c.reverse;
  spline->timeModulus = c.timeModulus;
  spline->timeOffset = c.timeOffset;
  ExpectNear(spline->GetPoint(c.t), Vector3(c.expectedX, 0.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Spline, SplinePointTest,
    ::testing::Values(PointCase{false, false, 0.0f, 0.0f, 0.0f},     // first point
                      PointCase{false, false, 0.0f, 1.0f, 3.0f},     // last point
                      PointCase{false, false, 0.0f, 1.5f, 3.0f},     // not wrapped without modulus
                      PointCase{false, false, 0.0f, -0.25f, 2.25f},  // negatives wrap once
                      PointCase{false, false, 0.0f, -1.5f, 0.0f},    // ...then clamp
                      PointCase{false, true, 0.3f, 0.9f, 0.6f},      // evaluates 0.2
                      PointCase{false, true, 0.3f, 1.5f, 2.4f},      // evaluates 0.8
                      PointCase{true, false, 0.0f, 0.25f, 2.25f},
                      PointCase{true, false, 0.0f, 1.5f, 1.5f},      // 1 - 1.5 wraps to 0.5
                      PointCase{true, true, 0.3f, 0.1f, 1.8f},       // 0.9 - 0.3
                      PointCase{true, true, 0.3f, 0.9f, 2.4f}));     // -0.2 wraps to 0.8

TEST_F(SplineTest, SegmentsShareTimeEquallyAndNodeCountIsWholeSegments) {
  std::vector<Vector3> points = Line(2, 6.0f);
  points[6] = Vector3(60.0f, 0.0f, 0.0f);  // the second segment is much longer, same time share
  FerrowSpline* spline = Make(points);
  ExpectNear(spline->GetPoint(0.5f), Vector3(3.0f, 0.0f, 0.0f));
  ExpectNear(spline->GetPoint(0.25f), Vector3(1.5f, 0.0f, 0.0f));
  for (auto [count, nodes] : {std::pair{7, 2}, {6, 1}, {4, 1}, {3, 0}, {1, 0}, {0, 0}}) {
    spline->points.assign(static_cast<std::size_t>(count), Vector3());
    EXPECT_EQ(spline->NodeCount(), nodes) << count;
  }
}

TEST_F(SplineTest, TransformAndNodesAreFrozenAtTheFirstEvaluation) {
  FerrowSpline* spline = Make(Line(1, 3.0f));
  spline->transform()->SetPosition(Vector3(0.0f, 0.0f, 5.0f));
  spline->transform()->SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
  spline->positionOffset = Vector3(0.0f, 1.0f, 0.0f);
  engine::Transform* node = GameObject::Create("node")->transform();
  node->SetPosition(Vector3(10.0f, 0.0f, 5.0f));  // local (5, 0, 0)
  spline->transformNodes.resize(4);
  spline->transformNodes[3].enabled = true;
  spline->transformNodes[3].transform = node;

  ExpectNear(spline->GetPoint(0.0f), Vector3(0.0f, 2.0f, 5.0f));
  ExpectNear(spline->GetPoint(1.0f), Vector3(10.0f, 2.0f, 5.0f));
  EXPECT_TRUE(spline->transformNodes[3].isAvailable);
  EXPECT_FALSE(spline->transformNodes[0].isAvailable);

  spline->transform()->SetPosition(Vector3(100.0f, 0.0f, 0.0f));
  node->SetPosition(Vector3());
  ExpectNear(spline->GetPoint(1.0f), Vector3(10.0f, 2.0f, 5.0f));
}

TEST_F(SplineTest, DirectionAndNormalAtTheEnds) {
  FerrowSpline* spline = Make(Line(1, 3.0f));
  ExpectNear(spline->GetDirection(0.0f, false), Vector3(1.0f, 0.0f, 0.0f));
  // Left of travel along +x is +z.
  ExpectNear(spline->GetNormal(0.0f, false), Vector3(0.0f, 0.0f, 1.0f));
  ExpectNear(spline->GetDirection(1.0f, true), spline->GetDirection(0.998f, true));
  ExpectNear(spline->GetDirection(1.0f, true), Vector3(1.0f, 0.0f, 0.0f));
  // Past the open end the spline does not move: zero, not NaN.
  EXPECT_EQ(spline->GetDirection(1.0f, false), Vector3());
  EXPECT_EQ(spline->GetNormal(1.0f, false), Vector3());
  // A looped spline is not clamped: 1 + 0.001 stays at the end.
  spline->loop = true;
  EXPECT_EQ(spline->GetDirection(1.0f, true), Vector3());
}

TEST_F(SplineTest, ClosestTimeRefinesPastTheCoarseSamples) {
  FerrowSpline* spline = Make(Line(1, 3.0f));
  // Beyond the open end: the coarse pass stops at 0.9; refinement moves towards the end but,
  // as a window's own end is never sampled and windows shrink by 9, settles just short of it.
  const float beyond = spline->ClosestTimeFromPoint(Vector3(10.0f, 0.0f, 0.0f), 10);
  EXPECT_GT(beyond, 0.985f);
  EXPECT_LE(beyond, 1.0f);
  ExpectNear(spline->ClosestPointFromPosition(Vector3(10.0f, 0.0f, 0.0f), 10), Vector3(3.0f, 0.0f, 0.0f), 0.05f);

  const zanthe::SplinePositionTime middle = spline->ClosestSplinePositionAndTime(Vector3(1.37f, 2.0f, 0.0f), 16);
  EXPECT_NEAR(middle.time, 1.37f / 3.0f, 1e-3f);
  ExpectNear(middle.position, spline->GetPoint(middle.time));

  for (int steps : {0, -3}) EXPECT_EQ(spline->ClosestTimeFromPoint(Vector3(2.0f, 0.0f, 0.0f), steps), 0.0f);
}

TEST_F(SplineTest, DegenerateSplinesGiveFiniteResults) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<std::vector<Vector3>> cases = {
      {},                                          // no points
      {Vector3(1, 2, 3)},                          // one point
      {Vector3(), Vector3(1, 0, 0), Vector3(2, 0, 0)},  // no whole segment
      std::vector<Vector3>(4, Vector3(1, 1, 1)),   // equal points
      std::vector<Vector3>(7, Vector3()),          // two zero-length segments
  };
  std::vector<Vector3> zeroSecond = Line(2, 6.0f);
  for (int i = 4; i < 7; ++i) zeroSecond[static_cast<std::size_t>(i)] = zeroSecond[3];
  cases.push_back(zeroSecond);  // a zero-length segment after a real one
  for (std::size_t c = 0; c < cases.size(); ++c) {
    FerrowSpline* spline = Make(cases[c]);
    for (bool loop : {false, true}) {
      spline->loop = loop;
      for (float t : {-0.5f, 0.0f, 0.5f, 0.9995f, 1.0f, 2.0f, inf, -inf, nan}) {
        EXPECT_TRUE(Finite(spline->GetPoint(t))) << c << " " << t;
        EXPECT_TRUE(Finite(spline->GetDirection(t, true))) << c << " " << t;
        EXPECT_TRUE(Finite(spline->GetNormal(t, false))) << c << " " << t;
      }
      EXPECT_TRUE(std::isfinite(spline->ClosestTimeFromPoint(Vector3(1, 1, 1), 10))) << c;
    }
  }
  // Fewer than 4 points evaluate as the first point.
  FerrowSpline* single = Make({Vector3(1, 2, 3)});
  ExpectNear(single->GetPoint(0.7f), Vector3(1, 2, 3));
}

TEST_F(SplineTest, ExtensionRegistryListsEachOnceAndDropsDestroyed) {
  FerrowSpline* spline = Make(Line(1, 3.0f));
  EXPECT_FALSE(spline->splineExtensions.has_value());
  auto* a = GameObject::Create("a")->AddComponent<zanthe::SplineExtension>();
  auto* b = GameObject::Create("b")->AddComponent<zanthe::SplineExtension>();
  a->Init(spline);
  spline->RegisterSplineExtension(a);
  spline->RegisterSplineExtension(b);
  ASSERT_TRUE(spline->splineExtensions.has_value());
  EXPECT_EQ(spline->splineExtensions->size(), 2u);
  EXPECT_EQ(a->spline.Get(), spline);

  // Refresh gives b this spline, since it had none.
  spline->RefreshSplineExtensions();
  EXPECT_EQ(b->spline.Get(), spline);

  spline->UnregisterSplineExtension(a);
  EXPECT_EQ(spline->splineExtensions->size(), 1u);
  engine::Object::Destroy(b);
  spline->RefreshSplineExtensions();
  EXPECT_TRUE(spline->splineExtensions->empty());
}

}  // namespace
