// Rail steps: speed factors, open ends, rail changes, look rotations, closest rail.
#include <gtest/gtest.h>

#include <cmath>

#include "core/rails/rail_manager.h"
#include "engine/loop/runtime.h"
#include "tests/core/rails/rail_test_support.h"
#include "tests/support/math_expect.h"

using namespace zanthe;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using rail_test::MakeRail;

namespace {

constexpr float kDt = 1.0f / 60.0f;

bool SameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
  return std::fabs(std::fabs(Quaternion::Dot(a, b)) - 1.0f) < eps;
}

class RailTest : public ::testing::Test {
 protected:
  void Frame() { runtime.Frame(kDt); }
  RailMovementInfo On(Rail* rail, float time) {
    RailMovementInfo info;
    info.rail = rail;
    info.time = time;
    info.position = rail->GetPosition(time);
    return info;
  }
  engine::Runtime runtime;
};

// A corridor rail along x looking +z, and a second rail turning into depth at its far end,
// lying to the view's left so that the same drag carries on into it.
class RailChangeTest : public RailTest {
 protected:
  RailChangeTest() {
    a = MakeRail("A", {{0, 0, 0}, {10, 0, 0}});
    b = MakeRail("B", {{9, 0, 2}, {9, 0, 12}});
    rail_test::AddCameraPoint(*a, 0.0f, Quaternion::Euler(0, 30, 0));
    rail_test::AddCameraPoint(*b, 0.0f, Quaternion::Identity());
    connection = rail_test::Connect({{a, 0.999f}, {b, 0.0f}});
    Frame();
  }
  Rail* a = nullptr;
  Rail* b = nullptr;
  RailConnectionPoint* connection = nullptr;
};

}  // namespace

TEST_F(RailTest, SpeedFactorsMakeTheWalkUniformOverUnevenSegments) {
  Rail* rail = MakeRail("uneven", {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
  Frame();
  const auto& factors = rail->segmentDistances();
  ASSERT_EQ(factors.size(), 2u);
  // The second segment is measured up to time 0.999, so it is 2.994 units long.
  const float total = 1.0f + 2.994f;
  EXPECT_NEAR(factors[0], total / 1.0f, 1e-3f);
  EXPECT_NEAR(factors[1], total / 2.994f, 1e-3f);
  EXPECT_NEAR(rail->movementMultiplier.x, 1.0f / total, 1e-4f);
  EXPECT_NEAR(rail->transitionMargin(), 1.0f / total, 1e-4f);
}

TEST_F(RailTest, ATimeJustBeforeTheStartAdvancesAtTheLastSegmentsSpeed) {
  // Projections near the start can land a hair below 0; such a time matches no node.
  Rail* rail = MakeRail("uneven", {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
  const Quaternion r1 = Quaternion::Identity();
  const Quaternion r2 = Quaternion::Euler(0, 90, 0);
  rail_test::AddCameraPoint(*rail, 0.0f, r1);
  rail_test::AddCameraPoint(*rail, 0.5f, r2);
  Frame();
  RailMovementInfo info = On(rail, 0.0f);
  info.time = -0.001f;
  // At the last segment's factor this drag advances the time by 0.2 (the first's would give 0.599).
  const float drag = 0.2f * 2.994f / kDt;
  info = rail->ResolveRailMovement(info, {drag, 0.0f}, Vector3::Forward());
  const float advanced = -0.001f + 0.2f;
  EXPECT_TRUE(SameRotation(info.rotation, Quaternion::Lerp(r1, r2, advanced / 0.5f), 1e-3f));
}

TEST_F(RailTest, ZeroLengthSegmentsAndRailsGiveNoInfiniteSpeeds) {
  Rail* kinked = MakeRail("kinked", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  Rail* point = MakeRail("point", {{3, 3, 3}, {3, 3, 3}});
  Frame();
  EXPECT_TRUE(kinked->IsUsable());
  EXPECT_EQ(kinked->segmentDistances().size(), 2u) << "the zero-length segment is left out";
  for (float f : kinked->segmentDistances()) EXPECT_TRUE(std::isfinite(f));
  RailMovementInfo info = On(kinked, 0.3f);
  for (int i = 0; i < 120; ++i) {
    info = kinked->ResolveRailMovement(info, {0.5f, 0.0f}, Vector3::Forward());
    ASSERT_TRUE(std::isfinite(info.time) && std::isfinite(info.position.x)) << "step " << i;
  }
  EXPECT_GT(info.position.x, 1.5f) << "the walk passes the kink";

  EXPECT_FALSE(point->IsUsable());
  RailMovementInfo still = On(point, 0.5f);
  const RailMovementInfo after = point->ResolveRailMovement(still, {5.0f, 0.0f}, Vector3::Forward());
  EXPECT_EQ(after.time, still.time);
  testing_support::ExpectNear(after.position, still.position);
}

TEST_F(RailChangeTest, AnOpenRailStopsAdvancingAt0999) {
  RailMovementInfo info = On(a, 0.5f);
  info = a->ResolveRailMovement(info, {1000.0f, 0.0f}, Vector3::Forward());
  EXPECT_EQ(info.rail.Get(), b) << "the advanced time reaches the connection at the end; the long drag completes it";
  EXPECT_EQ(info.transitionStartTime, 0.999f);
}

TEST_F(RailChangeTest, ADragAlongTheConnectionStartsAndCompletesTheChange) {
  RailMovementInfo info = On(a, 0.95f);
  info = a->ResolveRailMovement(info, {1.0f, 0.0f}, Vector3::Forward());
  ASSERT_TRUE(info.IsTransitioning());
  EXPECT_EQ(info.rail.Get(), a);
  EXPECT_GT(info.transitionTime, 0.0f);
  EXPECT_NEAR(info.transitionStartTime, 0.95f + kDt / a->GetSpline()->NodeCount() / 9.99f, 1e-4f);
  EXPECT_GT(info.transitionMovementMultiplier.x, 0.0f) << "rail B lies to the view's left";
  const float start = info.transitionStartTime;
  int steps = 0;
  while (info.rail.Get() == a && steps++ < 200) {
    info = a->ResolveRailMovement(info, {10.0f, 0.0f}, Vector3::Forward());
    if (info.rail.Get() == a) {
      EXPECT_FLOAT_EQ(info.time, start) << "the time stands still during the change";
    }
  }
  EXPECT_EQ(info.rail.Get(), b);
  EXPECT_EQ(info.time, 0.0f);
  EXPECT_FALSE(info.IsTransitioning());
  testing_support::ExpectNear(info.position, b->GetPosition(0.0f), 1e-4f);
  EXPECT_TRUE(SameRotation(info.rotation, b->GetRotation(0.0f)));
}

TEST_F(RailChangeTest, DraggingBackAbandonsTheChangeOnTheOldRail) {
  RailMovementInfo info = On(a, 0.95f);
  info = a->ResolveRailMovement(info, {1.0f, 0.0f}, Vector3::Forward());
  ASSERT_TRUE(info.IsTransitioning());
  const float start = info.transitionStartTime;
  info = a->ResolveRailMovement(info, {-10.0f, 0.0f}, Vector3::Forward());
  EXPECT_FALSE(info.IsTransitioning());
  EXPECT_EQ(info.rail.Get(), a);
  EXPECT_FLOAT_EQ(info.time, start);
  testing_support::ExpectNear(info.position, a->GetPosition(start), 1e-4f);
}

TEST_F(RailChangeTest, AZeroDragStartsAndAbandonsInOneStep) {
  RailMovementInfo info = On(a, 0.95f);
  info.position = {9.5f, 1.0f, 1.0f};  // off the rail: the pose snaps onto it
  info = a->ResolveRailMovement(info, {0.0f, 0.0f}, Vector3::Forward());
  EXPECT_FALSE(info.IsTransitioning());
  EXPECT_EQ(info.rail.Get(), a);
  EXPECT_FLOAT_EQ(info.time, 0.95f);
  testing_support::ExpectNear(info.position, a->GetPosition(0.95f), 1e-4f);
  EXPECT_TRUE(SameRotation(info.rotation, Quaternion::Euler(0, 30, 0)));
}

TEST_F(RailChangeTest, ADragAcrossTheConnectionWalksOnInstead) {
  RailMovementInfo info = On(a, 0.95f);
  info = a->ResolveRailMovement(info, {0.0f, 5.0f}, Vector3::Forward());
  EXPECT_FALSE(info.IsTransitioning());
  EXPECT_EQ(info.rail.Get(), a);
}

TEST_F(RailChangeTest, ConnectionsAreFoundWithinTheMarginOfTheClampedTime) {
  Rail* c = MakeRail("C", {{0, 0, 5}, {10, 0, 5}});
  Rail* d = MakeRail("D", {{10, 0, 6}, {20, 0, 6}});
  RailConnectionPoint* end = rail_test::Connect({{c, 0.9999f}, {d, 0.0f}});
  Frame();
  EXPECT_EQ(c->GetConnectionPointAt(1.5f, 0.001f, {}), end);
  EXPECT_EQ(c->GetConnectionPointAt(0.99f, 0.001f, {}), nullptr);
  EXPECT_EQ(d->GetConnectionPointAt(-0.5f, 0.001f, {}), end);
  const auto* following = end->GetFollowingRailInDirection(c, {});
  ASSERT_NE(following, nullptr);
  EXPECT_EQ(following->rail.Get(), d);
  EXPECT_EQ(end->GetFollowingRailInDirection(d, {})->rail.Get(), c);
}

TEST_F(RailTest, ConnectionPointsThatJoinNoTwoPlacesOfferNoChange) {
  Rail* a = MakeRail("A", {{0, 0, 0}, {10, 0, 0}});
  Rail* b = MakeRail("B", {{10, 0, 0}, {20, 0, 0}});
  RailConnectionPoint* lone = rail_test::Connect({{a, 0.5f}});
  RailConnectionPoint* same = rail_test::Connect({{a, 0.999f}, {b, 0.0f}, {a, 0.999f}});
  RailConnectionPoint* coincident = rail_test::Connect({{a, 0.0f}, {a, 0.0f}});
  Frame();
  EXPECT_FALSE(lone->IsUsable());
  EXPECT_FALSE(coincident->IsUsable());
  EXPECT_TRUE(same->IsUsable()) << "two distinct places suffice";
  EXPECT_EQ(a->connections().size(), 1u);
  RailMovementInfo info = On(a, 0.0f);
  info = a->ResolveRailMovement(info, {0.0f, 0.0f}, Vector3::Forward());
  EXPECT_FALSE(info.IsTransitioning());
  EXPECT_TRUE(std::isfinite(info.time));
}

TEST_F(RailTest, LookRotationsBlendCameraPointsAndWrapOnLoops) {
  const Quaternion r1 = Quaternion::Euler(0, 20, 0);
  const Quaternion r2 = Quaternion::Euler(0, 80, 0);
  Rail* open = MakeRail("open", {{0, 0, 0}, {10, 0, 0}});
  rail_test::AddCameraPoint(*open, 0.5f, r1);
  Rail* loop = MakeRail("loop", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 0}});
  loop->GetSpline()->loop = true;
  rail_test::AddCameraPoint(*loop, 0.6f, r2);  // listed first: the rail sorts them by time
  rail_test::AddCameraPoint(*loop, 0.2f, r1);
  Rail* bare = MakeRail("bare", {{0, 0, 0}, {10, 0, 0}});
  Frame();

  EXPECT_TRUE(SameRotation(open->GetRotation(0.2f), r1)) << "before the single point";
  EXPECT_TRUE(SameRotation(open->GetRotation(0.9f), r1)) << "after it";
  struct Case {
    float t;
    Quaternion expected;
  };
  const Case cases[] = {{0.4f, Quaternion::Lerp(r1, r2, 0.5f)},
                        {0.8f, Quaternion::Lerp(r2, r1, 1.0f / 3.0f)},
                        {0.1f, Quaternion::Lerp(r2, r1, 5.0f / 6.0f)}};
  for (const Case& c : cases) EXPECT_TRUE(SameRotation(loop->GetRotation(c.t), c.expected)) << c.t;
  testing_support::ExpectNear(bare->GetRotation(0.5f) * Vector3::Forward(), Vector3::Right(), 1e-4f);
}

TEST_F(RailTest, TheClosestRailTakesThePlayerAndTiesKeepTheFirst) {
  Rail* a = MakeRail("A", {{0, 0, 0}, {10, 0, 0}});
  Rail* b = MakeRail("B", {{0, 0, 4}, {10, 0, 4}});
  MakeRail("B twin", {{0, 0, 4}, {10, 0, 4}});
  MakeRail("nothing", {{5, 0, 1}, {5, 0, 1}});
  auto* manager = engine::GameObject::Create("rails")->AddComponent<RailManager>();
  Frame();
  EXPECT_EQ(manager->ClosestRailToPosition({5, 0, 1}), a) << "a zero-length rail is never chosen";
  EXPECT_EQ(manager->ClosestRailToPosition({5, 0, 3.5f}), b);

  RailMovementInfo info;
  info.position = {3.0f, 0.5f, 3.0f};
  info = manager->ResolveRailMovement(info, {}, Vector3::Forward());
  EXPECT_EQ(info.rail.Get(), b);
  EXPECT_FALSE(info.railIsLoop);
  EXPECT_NEAR(info.time, 0.3f, 1e-3f);
  testing_support::ExpectNear(info.position, {3, 0, 4}, 1e-3f);
}

TEST_F(RailTest, NoRailsMeansNoClosestRailAndNoStep) {
  auto* manager = engine::GameObject::Create("rails")->AddComponent<RailManager>();
  Frame();
  EXPECT_EQ(manager->ClosestRailToPosition({}), nullptr);
  RailMovementInfo info;
  info.position = {1, 2, 3};
  info = manager->ResolveRailMovement(info, {5, 5}, Vector3::Forward());
  EXPECT_EQ(info.rail.Get(), nullptr);
  testing_support::ExpectNear(info.position, {1, 2, 3});
}
