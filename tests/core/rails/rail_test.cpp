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

// Builds rails from short polylines, feeds them hand-made drags and checks the RailMovementInfo
// that each step returns. Rails, camera points and connections are made first, then a frame is
// run, and only after that are rails stepped or queried. A step takes the previous info and
// returns the next one, so a rail change is followed by passing the result back in until its rail
// differs or the change is abandoned. The runtime in the base fixture is shared by everything a
// test creates.
constexpr float kDt = 1.0f / 60.0f;

// A quaternion and its negative are the same rotation, with a dot product of -1, hence the
// absolute value. Both inputs must be of unit length. The dot is the cosine of half the angle
// between them, so the default eps of 1e-4 allows about 1.6 degrees and 1e-3 about 5.
bool SameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
  return std::fabs(std::fabs(Quaternion::Dot(a, b)) - 1.0f) < eps;
}

class RailTest : public ::testing::Test {
 protected:
  void Frame() { runtime.Frame(kDt); }
  // Gives a pose standing on the rail at that time. Rotation, loop flag and change progress keep
  // their defaults, so a test that needs them otherwise sets them itself.
  RailMovementInfo On(Rail* rail, float time) {
    RailMovementInfo info;
    info.rail = rail;
    info.time = time;
    info.position = rail->GetPosition(time);
    return info;
  }
  // As a base class member it exists before a derived fixture's constructor runs, which is what
  // lets RailChangeTest create its rails there.
  engine::Runtime runtime;
};

// A corridor rail along x looking +z, and a second rail turning into depth at its far end,
// lying to the view's left so that the same drag carries on into it.
class RailChangeTest : public RailTest {
 protected:
  // A's connected end is at (9.99, 0, 0), so B's start lies (-0.99, 0, 2) from it. With the view
  // turned 30 degrees, its right is (0.87, 0, -0.5), and the offset along that is about -1.86: B
  // is to the left. Moving either rail or changing the angle can flip this sign and with it the
  // drag that completes the change.
  RailChangeTest() {
    a = MakeRail("A", {{0, 0, 0}, {10, 0, 0}});
    b = MakeRail("B", {{9, 0, 2}, {9, 0, 12}});
    rail_test::AddCameraPoint(*a, 0.0f, Quaternion::Euler(0, 30, 0));
    rail_test::AddCameraPoint(*b, 0.0f, Quaternion::Identity());
    // A's entry is at 0.999 and not 1 because that is where the advance on an open rail stops.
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
  // A factor is the total length over the segment's length, here 3.994 and about 1.334, so the
  // short segment passes through its time faster and the walk covers the ground evenly.
  EXPECT_NEAR(factors[0], total / 1.0f, 1e-3f);
  EXPECT_NEAR(factors[1], total / 2.994f, 1e-3f);
  EXPECT_NEAR(rail->movementMultiplier.x, 1.0f / total, 1e-4f);
  // The margin is 1 / 3.994, about 0.25 in rail time, the time that one unit of length takes up on
  // average.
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
  // The time alone is moved below 0; the position stays the one of time 0.
  info.time = -0.001f;
  // At the last segment's factor this drag advances the time by 0.2 (the first's would give 0.599).
  const float drag = 0.2f * 2.994f / kDt;
  info = rail->ResolveRailMovement(info, {drag, 0.0f}, Vector3::Forward());
  const float advanced = -0.001f + 0.2f;
  // The look tells which factor was used: 0.199 / 0.5 is 0.398 of the way to r2, while the first
  // segment's factor would carry the time to about 0.598, past the second point, and give r2
  // itself.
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
  // A step adds about kDt x 0.5 = 0.0083 to the time, so 120 steps add about 1.0, enough to go
  // from 0.3 to the rail's end. The ASSERT stops at the first bad step, since a value that is not
  // finite would carry into the following ones.
  for (int i = 0; i < 120; ++i) {
    info = kinked->ResolveRailMovement(info, {0.5f, 0.0f}, Vector3::Forward());
    ASSERT_TRUE(std::isfinite(info.time) && std::isfinite(info.position.x)) << "step " << i;
  }
  EXPECT_GT(info.position.x, 1.5f) << "the walk passes the kink";

  // A rail with no length has no speed to work with, so it is marked unusable and a step on it
  // gives the time and position back unchanged.
  EXPECT_FALSE(point->IsUsable());
  RailMovementInfo still = On(point, 0.5f);
  const RailMovementInfo after = point->ResolveRailMovement(still, {5.0f, 0.0f}, Vector3::Forward());
  EXPECT_EQ(after.time, still.time);
  testing_support::ExpectNear(after.position, still.position);
}

TEST_F(RailChangeTest, AnOpenRailStopsAdvancingAt0999) {
  RailMovementInfo info = On(a, 0.5f);
  // The drag is worth about 1000 / 60 / 9.99 = 1.67 of rail time, so 0.5 would become 2.17; it is
  // held at 0.999.
  info = a->ResolveRailMovement(info, {1000.0f, 0.0f}, Vector3::Forward());
  EXPECT_EQ(info.rail.Get(), b) << "the advanced time reaches the connection at the end; the long drag completes it";
  EXPECT_EQ(info.transitionStartTime, 0.999f);
}

TEST_F(RailChangeTest, ADragAlongTheConnectionStartsAndCompletesTheChange) {
  RailMovementInfo info = On(a, 0.95f);
  // A's margin is 1 / 9.99, about 0.1, so the connection at 0.999 is already in reach from 0.95,
  // and one pixel of drag suffices to start the change.
  info = a->ResolveRailMovement(info, {1.0f, 0.0f}, Vector3::Forward());
  ASSERT_TRUE(info.IsTransitioning());
  EXPECT_EQ(info.rail.Get(), a);
  EXPECT_GT(info.transitionTime, 0.0f);
  EXPECT_NEAR(info.transitionStartTime, 0.95f + kDt / a->GetSpline()->NodeCount() / 9.99f, 1e-4f);
  EXPECT_GT(info.transitionMovementMultiplier.x, 0.0f) << "rail B lies to the view's left";
  const float start = info.transitionStartTime;
  int steps = 0;
  // The count bounds the loop, so a change that never completes ends in a failed check and not in
  // a hang.
  while (info.rail.Get() == a && steps++ < 200) {
    info = a->ResolveRailMovement(info, {10.0f, 0.0f}, Vector3::Forward());
    // Once the change completes, the time belongs to B, so it is compared with A's start time just
    // while the rail is still A.
    if (info.rail.Get() == a) {
      EXPECT_FLOAT_EQ(info.time, start) << "the time stands still during the change";
    }
  }
  EXPECT_EQ(info.rail.Get(), b);
  // B's time is taken from its entry in the connection, so it is exactly 0 and can be compared
  // without a tolerance.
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
  // The walk resumes from the time the change began at, about 0.9517, and not from the 0.95 before
  // that step; the backward drag is used up by abandoning the change.
  EXPECT_FLOAT_EQ(info.time, start);
  testing_support::ExpectNear(info.position, a->GetPosition(start), 1e-4f);
}

TEST_F(RailChangeTest, AZeroDragStartsAndAbandonsInOneStep) {
  RailMovementInfo info = On(a, 0.95f);
  info.position = {9.5f, 1.0f, 1.0f};  // off the rail: the pose snaps onto it
  // With no drag the progress cannot leave 0, so the change ends in the step that began it. The
  // pose must still be worked out from the rail, because the position passed in was off it.
  info = a->ResolveRailMovement(info, {0.0f, 0.0f}, Vector3::Forward());
  EXPECT_FALSE(info.IsTransitioning());
  EXPECT_EQ(info.rail.Get(), a);
  EXPECT_FLOAT_EQ(info.time, 0.95f);
  testing_support::ExpectNear(info.position, a->GetPosition(0.95f), 1e-4f);
  EXPECT_TRUE(SameRotation(info.rotation, Quaternion::Euler(0, 30, 0)));
}

TEST_F(RailChangeTest, ADragAcrossTheConnectionWalksOnInstead) {
  RailMovementInfo info = On(a, 0.95f);
  // 0.95 is in reach of the connection, as in the tests above, so it is the direction of the drag
  // alone that keeps the change from starting.
  info = a->ResolveRailMovement(info, {0.0f, 5.0f}, Vector3::Forward());
  EXPECT_FALSE(info.IsTransitioning());
  EXPECT_EQ(info.rail.Get(), a);
}

TEST_F(RailChangeTest, ConnectionsAreFoundWithinTheMarginOfTheClampedTime) {
  Rail* c = MakeRail("C", {{0, 0, 5}, {10, 0, 5}});
  Rail* d = MakeRail("D", {{10, 0, 6}, {20, 0, 6}});
  RailConnectionPoint* end = rail_test::Connect({{c, 0.9999f}, {d, 0.0f}});
  Frame();
  // 1.5 is clamped to the rail's end, within 0.001 of the connection at 0.9999. The next check's
  // 0.99 is 0.0099 away and misses. The margin passed in decides this, not the rail's own, which
  // is about 0.1 here.
  EXPECT_EQ(c->GetConnectionPointAt(1.5f, 0.001f, {}), end);
  EXPECT_EQ(c->GetConnectionPointAt(0.99f, 0.001f, {}), nullptr);
  EXPECT_EQ(d->GetConnectionPointAt(-0.5f, 0.001f, {}), end);
  const auto* following = end->GetFollowingRailInDirection(c, {});
  ASSERT_NE(following, nullptr);
  EXPECT_EQ(following->rail.Get(), d);
  // The lookup works from both sides: given one rail of the pair, it returns the entry of the
  // other.
  EXPECT_EQ(end->GetFollowingRailInDirection(d, {})->rail.Get(), c);
}

TEST_F(RailTest, ConnectionPointsThatJoinNoTwoPlacesOfferNoChange) {
  Rail* a = MakeRail("A", {{0, 0, 0}, {10, 0, 0}});
  Rail* b = MakeRail("B", {{10, 0, 0}, {20, 0, 0}});
  RailConnectionPoint* lone = rail_test::Connect({{a, 0.5f}});
  // A's entry is listed twice, but A at 0.999 and B at 0 remain two different places, so the point
  // counts as a connection.
  RailConnectionPoint* same = rail_test::Connect({{a, 0.999f}, {b, 0.0f}, {a, 0.999f}});
  RailConnectionPoint* coincident = rail_test::Connect({{a, 0.0f}, {a, 0.0f}});
  Frame();
  EXPECT_FALSE(lone->IsUsable());
  EXPECT_FALSE(coincident->IsUsable());
  EXPECT_TRUE(same->IsUsable()) << "two distinct places suffice";
  // Of the three points that name A, the two unusable ones are not in its list.
  EXPECT_EQ(a->connections().size(), 1u);
  // Time 0 is where the coincident point sits. If it were offered, the change would run between
  // two equal places, with no direction to measure a drag against.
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
  // Set before the frame, like the camera points, so that it is in place when the rail is first
  // used.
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
  // On the loop, 0.4 is half way from the point at 0.2 to the one at 0.6. From 0.6 round to 0.2 is
  // 0.6 of time, so 0.8 is 0.2 / 0.6 = 1/3 of that way, and 0.1, counted as 1.1, is 0.5 / 0.6 =
  // 5/6.
  const Case cases[] = {{0.4f, Quaternion::Lerp(r1, r2, 0.5f)},
                        {0.8f, Quaternion::Lerp(r2, r1, 1.0f / 3.0f)},
                        {0.1f, Quaternion::Lerp(r2, r1, 5.0f / 6.0f)}};
  for (const Case& c : cases) EXPECT_TRUE(SameRotation(loop->GetRotation(c.t), c.expected)) << c.t;
  // With no camera points the look is +x, the way this rail runs.
  testing_support::ExpectNear(bare->GetRotation(0.5f) * Vector3::Forward(), Vector3::Right(), 1e-4f);
}

TEST_F(RailTest, TheClosestRailTakesThePlayerAndTiesKeepTheFirst) {
  Rail* a = MakeRail("A", {{0, 0, 0}, {10, 0, 0}});
  Rail* b = MakeRail("B", {{0, 0, 4}, {10, 0, 4}});
  MakeRail("B twin", {{0, 0, 4}, {10, 0, 4}});
  MakeRail("nothing", {{5, 0, 1}, {5, 0, 1}});
  auto* manager = engine::GameObject::Create("rails")->AddComponent<RailManager>();
  Frame();
  // The zero-length rail lies exactly on the asked position, at distance 0, and is still passed
  // over for A at distance 1.
  EXPECT_EQ(manager->ClosestRailToPosition({5, 0, 1}), a) << "a zero-length rail is never chosen";
  // B and its twin are both 0.5 away; B, made first, is kept.
  EXPECT_EQ(manager->ClosestRailToPosition({5, 0, 3.5f}), b);

  RailMovementInfo info;
  info.position = {3.0f, 0.5f, 3.0f};
  // The info has no rail yet, so the manager picks one: B is about 1.1 away and A about 3. The
  // position then snaps to B's nearest point, x = 3 of 10, which gives the time 0.3.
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
  // With no rail to walk on, the info comes back with its position untouched, even though there is
  // a drag.
  info = manager->ResolveRailMovement(info, {5, 5}, Vector3::Forward());
  EXPECT_EQ(info.rail.Get(), nullptr);
  testing_support::ExpectNear(info.position, {1, 2, 3});
}

// ---- looped rails ---------------------------------------------------------------------------

// A square loop of four 10-unit sides; a drag of m pixels advances the time by about
// dt x m / 10. A connection point to a side rail sits just past the seam or just before it, the
// side rail lying on the side of the view that the drag carries on into.
struct SeamCase {
  const char* name;
  float from;            // rail time before the step
  float drag;            // m.x
  float connectionTime;  // on the loop
  Vector3 sideStart;     // the side rail's connected end
};

// GoogleTest finds this by the type of its argument, so it must stay in the same namespace as
// SeamCase. It makes failures show the case's name and not the struct's bytes.
void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

class LoopSeamTest : public RailTest, public ::testing::WithParamInterface<SeamCase> {};

TEST_P(LoopSeamTest, TheAdvanceWrapsAcrossTheSeamOfALoop) {
  const SeamCase& c = GetParam();
  Rail* loop = MakeRail("loop", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}});
  loop->GetSpline()->loop = true;
  Rail* side = MakeRail("side", {c.sideStart, c.sideStart + Vector3(0, 0, 5)});
  rail_test::Connect({{loop, c.connectionTime}, {side, 0.0f}});
  Frame();
  const float advanced = c.from + kDt * c.drag / 9.96f;  // across the seam, by 0.06 (the last side ends at 0.999)
  // Taking the floor away wraps in both directions: 1.03 - 1 = 0.03, and -0.03 - (-1) = 0.97.
  const float wrapped = advanced - std::floor(advanced);
  // Checks the test's own numbers before the step. The margin is about 1 / 39.96 = 0.025, so the
  // wrapped time reaches the connection, while the unwrapped one is a whole turn away.
  ASSERT_LT(std::fabs(wrapped - c.connectionTime), loop->transitionMargin()) << "the wrapped time reaches it";
  RailMovementInfo info = On(loop, c.from);
  // On() does not fill this in, and here the rail is stepped directly, without the manager that
  // would otherwise take part.
  info.railIsLoop = true;
  info = loop->ResolveRailMovement(info, {c.drag, 0.0f}, Vector3::Forward());
  ASSERT_TRUE(info.IsTransitioning()) << "the connection beyond the seam was found";
  EXPECT_NEAR(info.transitionStartTime, wrapped, 1e-3f);
}

// Forward, 0.97 + 0.06 wraps to 0.03, where the loop is at (1.2, 0, 0); back, 0.03 - 0.06 wraps to
// 0.97, at (0, 0, 1.2). Each side rail starts about 3 units from that place. The case names become
// parts of test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Seams, LoopSeamTest,
                         ::testing::Values(SeamCase{"ForwardPastOne", 0.97f, 36.0f, 0.03f, {1, 0, 3}},
                                           SeamCase{"BackBelowZero", 0.03f, -36.0f, 0.97f, {-3, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- rail changes on stairs ----------------------------------------------------------------

// A stair rail (walked by vertical drags) climbing along +x, whose top connects to a landing
// rail either ahead of the climber or behind; which way the drag must go follows that side.
struct StairCase {
  const char* name;
  float landingX;     // where the landing rail's connection lies, the stairs' top being at x = 10
  float completingY;  // a vertical drag that carries the change through
};

void PrintTo(const StairCase& c, std::ostream* os) { *os << c.name; }

class StairChangeTest : public RailTest, public ::testing::WithParamInterface<StairCase> {};

TEST_P(StairChangeTest, TheVerticalDragThatCompletesTheChangeDependsOnTheSide) {
  const StairCase& c = GetParam();
  Rail* stairs = MakeRail("stairs", {{0, 0, 0}, {10, 0, 0}});
  // Makes the y part of the drag drive the walk, so the drags below leave x at 0.
  stairs->railDirection = RailDirection::Vertical;
  Rail* landing = MakeRail("landing", {{c.landingX, 0, 0}, {c.landingX, 0, 10}});
  rail_test::Connect({{stairs, 0.999f}, {landing, 0.0f}});
  Frame();
  // Repeats one drag from the connected end until the change completes or is abandoned, for at
  // most 60 steps.
  const auto run = [&](float dragY) {
    RailMovementInfo info = On(stairs, 0.999f);
    for (int i = 0; i < 60 && info.rail.Get() == stairs; ++i) {
      info = stairs->ResolveRailMovement(info, {0.0f, dragY}, Vector3::Forward());
      // An abandoned change leaves the pose at the connection, where the next step could begin the
      // change again, so the loop has to stop here for the result to show that it was abandoned.
      if (!info.IsTransitioning()) break;
    }
    return info;
  };
  const RailMovementInfo onward = run(c.completingY);
  EXPECT_EQ(onward.rail.Get(), landing);
  const RailMovementInfo back = run(-c.completingY);
  EXPECT_EQ(back.rail.Get(), stairs) << "the other way abandons the change";
  EXPECT_FALSE(back.IsTransitioning());
}

// The stairs end at x = 9.99, so the landing is about 2 units ahead at 12 or 2 behind at 8, and
// the sign of the completing drag turns with it.
INSTANTIATE_TEST_SUITE_P(Sides, StairChangeTest,
                         ::testing::Values(StairCase{"LandingAhead", 12.0f, -6.0f},
                                           StairCase{"LandingBehind", 8.0f, 6.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// During a change, the part of the drag across the connection pulls the progress to the nearer
// end below 0.2 and above 0.8, and leaves it alone between.
TEST_F(RailChangeTest, ACrossDragPullsAChangeToItsNearerEnd) {
  // Starts a change and creeps on with small drags, so that the progress ends just past the wanted
  // value and not far beyond it. The check inside is an EXPECT because an ASSERT cannot be used in
  // a function that returns a value.
  const auto changeTo = [&](float progress) {
    RailMovementInfo info = On(a, 0.95f);
    info = a->ResolveRailMovement(info, {0.5f, 0.0f}, Vector3::Forward());
    while (info.IsTransitioning() && info.transitionTime < progress) {
      info = a->ResolveRailMovement(info, {0.5f, 0.0f}, Vector3::Forward());
    }
    EXPECT_TRUE(info.IsTransitioning());
    return info;
  };
  const Vector2 across{0.0f, 3.0f};  // pulls by about 0.045 a step

  RailMovementInfo low = changeTo(0.1f);
  const float lowStart = low.transitionTime;
  low = a->ResolveRailMovement(low, across, Vector3::Forward());
  ASSERT_TRUE(low.IsTransitioning());
  EXPECT_LT(low.transitionTime, lowStart) << "pulled back towards 0";
  // From a little over 0.1, at about 0.045 a step, the progress reaches 0 within a few steps; the
  // 60 is just a bound.
  for (int i = 0; i < 60 && low.IsTransitioning(); ++i) low = a->ResolveRailMovement(low, across, Vector3::Forward());
  EXPECT_FALSE(low.IsTransitioning()) << "abandoned";
  EXPECT_EQ(low.rail.Get(), a);

  RailMovementInfo middle = changeTo(0.5f);
  const float middleStart = middle.transitionTime;
  middle = a->ResolveRailMovement(middle, across, Vector3::Forward());
  EXPECT_FLOAT_EQ(middle.transitionTime, middleStart) << "no pull between 0.2 and 0.8";

  RailMovementInfo high = changeTo(0.85f);
  const float highStart = high.transitionTime;
  high = a->ResolveRailMovement(high, across, Vector3::Forward());
  EXPECT_GT(high.transitionTime, highStart) << "pulled on towards 1";
  // The end is reached after about four steps, and the remaining ones show that the cross drag
  // neither pushes the progress past 1 nor brings it back.
  for (int i = 0; i < 60; ++i) high = a->ResolveRailMovement(high, across, Vector3::Forward());
  EXPECT_FLOAT_EQ(high.transitionTime, 1.0f) << "the pull stops at the end; a drag along completes it";
  // At progress 1 the pose already stands at B's connected end.
  testing_support::ExpectNear(high.position, b->GetPosition(0.0f), 1e-4f);
}
