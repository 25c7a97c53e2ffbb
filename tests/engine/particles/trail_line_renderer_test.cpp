/*
 * Checks how TrailRenderer records, ages and drops points, and how LineRenderer stores the points
 * it is given. A trail takes its points from the object's position while frames run, so those
 * tests set the position or the emitting flag, run a frame and then read the count. A line changes
 * only through its setters, so its test runs no frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/particles/line_renderer.h"
#include "engine/particles/trail_renderer.h"

namespace engine {
namespace {

constexpr float kDt = 0.25f;

TEST(TrailRenderer, RecordsPointsAsTheObjectMovesAndDropsOldOnes) {
  Runtime runtime{RuntimeOptions{0.02f}};
  GameObject* ball = GameObject::Create("Ball");
  auto* trail = ball->AddComponent<TrailRenderer>();
  // With frames 0.25 s apart, points aged 0.25 s and 0.5 s are kept and one aged 0.75 s is
  // dropped.
  trail->time = 0.6f;
  trail->minVertexDistance = 0.5f;
  const float xs[] = {0.0f, 1.0f, 1.2f, 2.0f, 3.0f};
  // 1.2 is too close to 1; from the fourth frame on the oldest point is past 0.6 s.
  const int counts[] = {1, 2, 2, 2, 2};
  for (int i = 0; i < 5; ++i) {
    ball->transform()->SetPosition({xs[i], 0, 0});
    runtime.Frame(kDt);
    EXPECT_EQ(trail->positionCount(), counts[i]) << "frame " << i;
  }
  // The newest point comes last.
  EXPECT_EQ(trail->GetPosition(trail->positionCount() - 1), Vector3(3, 0, 0));
  EXPECT_EQ(trail->GetPosition(99), Vector3::Zero());
  trail->emitting = false;
  // Three frames are 0.75 s, enough for even the newest point to pass the 0.6 s limit.
  for (int i = 0; i < 3; ++i) runtime.Frame(kDt);
  EXPECT_EQ(trail->positionCount(), 0);
  trail->emitting = true;
  // The object has not moved, yet an empty trail takes a first point regardless of the minimum
  // distance.
  runtime.Frame(kDt);
  EXPECT_EQ(trail->positionCount(), 1);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST(TrailRenderer, EndColoursMapOntoTheGradient) {
  Runtime runtime{RuntimeOptions{0.02f}};
  auto* trail = GameObject::Create("T")->AddComponent<TrailRenderer>();
  trail->SetStartColor(Color(1, 0, 0, 1));
  trail->SetEndColor(Color(0, 0, 1, 0));
  EXPECT_TRUE(Color::Approximately(trail->startColor(), Color(1, 0, 0, 1)));
  EXPECT_TRUE(Color::Approximately(trail->endColor(), Color(0, 0, 1, 0)));
  EXPECT_TRUE(Color::Approximately(trail->colorGradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f)));
}

TEST(TrailRenderer, AutodestructRemovesAnIdleEmptyTrail) {
  Runtime runtime{RuntimeOptions{0.02f}};
  GameObject* g = GameObject::Create("Spark");
  // Tells whether the object still exists; the raw pointers g and trail must not be used once the
  // loop has destroyed it.
  Handle<GameObject> handle(g);
  auto* trail = g->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->emitting = false;
  trail->autodestruct = true;
  for (int i = 0; i < 4; ++i) runtime.Frame(kDt);
  EXPECT_FALSE(handle);
}

TEST(LineRenderer, HoldsPositionsAndRefusesBadIndices) {
  Runtime runtime{RuntimeOptions{0.02f}};
  GameObject* g = GameObject::Create("Rope");
  // Placed away from the origin, so that world and local coordinates give different bounds.
  g->transform()->SetPosition({10, 0, 0});
  auto* line = g->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {10, 0, 0});
  line->SetPosition(2, {12, 2, 0});
  line->SetPosition(3, {99, 99, 99});  // out of range: ignored
  line->SetPositionCount(-1);          // ignored
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(1), Vector3::Zero());
  EXPECT_EQ(line->GetPosition(-1), Vector3::Zero());
  std::vector<Vector3> out;
  EXPECT_EQ(line->GetPositions(out), 3);
  EXPECT_EQ(out[2], Vector3(12, 2, 0));
  const Bounds local = line->LocalBounds();  // world positions seen from the object
  // Less the object's x of 10, the points at x = 10, 0 and 12 become 0, -10 and 2. The unset
  // middle point counts too, at the world origin.
  EXPECT_EQ(local.min(), Vector3(-10, 0, 0));
  EXPECT_EQ(local.max(), Vector3(2, 2, 0));
  line->useWorldSpace = false;
  // The same numbers are now taken as local already, so nothing is subtracted.
  EXPECT_EQ(line->LocalBounds().max(), Vector3(12, 2, 0));
  line->widthMultiplier = 0.25f;
  // Replaces the whole list, count included: three points become two.
  line->SetPositions({{0, 0, 0}, {1, 1, 1}});
  EXPECT_EQ(line->positionCount(), 2);
}

}  // namespace
}  // namespace engine
