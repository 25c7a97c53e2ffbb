// Camera points made from direction keys, and value curves fed into the walk.
#include <cmath>

#include "core/rails/create_rail_points_from_spline_direction_vectors.h"
#include "core/rails/spline_extension_value_curve.h"
#include "core/rails/spline_values_to_character.h"
#include "tests/core/rails/rail_walk_support.h"
#include "tests/support/math_expect.h"

using namespace zanthe;
using engine::Quaternion;
using engine::Vector3;

// Builds small walkways in code and checks two ways in which data beside a spline reaches the
// walk: direction keys become camera points that the rail blends its look from, and value curves
// pass through a feeder to the player's walk. Where a frame is run, the references between
// components are set before it, and the results are read afterwards from the rail or the walk.
TEST(RailPoints, DirectionKeysBecomeCameraPointsTheRailLooksThrough) {
  engine::Runtime runtime;
  engine::GameObject* object = engine::GameObject::Create("walkway");
  object->SetActive(false);  // fields first, as a scene file sets them before the object wakes
  engine::GameObject* path = engine::GameObject::Create("path", object->transform());
  auto* spline = path->AddComponent<FerrowSpline>();
  rail_test::SetPolyline(*spline, {{0, 0, 0}, {10, 0, 0}});
  auto* keys = path->AddComponent<SplineExtensionDirectionVector>();
  keys->directionVectors = std::vector<DirectionVector>(2);
  (*keys->directionVectors)[0].time = 0.2f;
  (*keys->directionVectors)[0].direction = {0, 0, 1};
  (*keys->directionVectors)[1].time = 0.8f;
  (*keys->directionVectors)[1].direction = {1, 0, 0};
  auto* maker = object->AddComponent<CreateRailPointsFromSplineDirectionVectors>();
  maker->spline = spline;
  maker->directionVectors = keys;
  Rail* rail = object->AddComponent<Rail>();
  object->SetActive(true);
  runtime.Frame(1.0f / 60.0f);

  const auto points = object->GetComponentsInChildren<RailCameraPoint>();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FLOAT_EQ(points[0]->railTime, 0.2f);
  // The path is 10 units long, so the key at time 0.2 puts its point at x = 10 x 0.2 = 2.
  testing_support::ExpectNear(points[0]->transform()->position(), {2, 0, 0}, 1e-4f);
  testing_support::ExpectNear(points[1]->transform()->forward(), {1, 0, 0}, 1e-4f);
  // 0.1 lies before the first key and 0.9 after the last, so these two looks are the end keys'
  // own, unblended.
  testing_support::ExpectNear(rail->GetRotation(0.1f) * Vector3::Forward(), {0, 0, 1}, 1e-4f);
  testing_support::ExpectNear(rail->GetRotation(0.9f) * Vector3::Forward(), {1, 0, 0}, 1e-4f);
  // (0.5 - 0.2) / (0.8 - 0.2) = 0.5 of the way from +z to +x is a 45 degree look, whose x and z
  // are equal.
  const Vector3 half = rail->GetRotation(0.5f) * Vector3::Forward();
  EXPECT_NEAR(half.x, half.z, 1e-3f) << "half way between the two looks";
}

TEST(RailPoints, WithoutASplineNoPointsAreMade) {
  engine::Runtime runtime;
  engine::GameObject* object = engine::GameObject::Create("walkway");
  object->AddComponent<CreateRailPointsFromSplineDirectionVectors>();
  // Neither the spline nor the keys are set, and the check follows directly on adding the
  // component, with no frame between.
  EXPECT_TRUE(object->GetComponentsInChildren<RailCameraPoint>().empty());
}

class SplineValuesTest : public rail_test::RailWalkTest {};

TEST_F(SplineValuesTest, CurvesOnTheSplineSetTheStairsAndSpeedValuesByThePlayersTime) {
  Build({5, 0, 0});
  FerrowSpline* spline = rail->GetSpline();
  auto* stairs = spline->gameObject()->AddComponent<SplineExtensionValueCurve>();
  stairs->spline = spline;
  // With slope 1 from (0, 0) to (1, 1) the curve returns its input, so the stairs value can be
  // compared directly with the player's spline time.
  stairs->valueCurve = engine::AnimationCurve{engine::Keyframe(0, 0, 1, 1), engine::Keyframe(1, 1, 1, 1)};  // linear
  auto* speed = spline->gameObject()->AddComponent<SplineExtensionValueCurve>();
  speed->spline = spline;
  speed->valueCurve = engine::AnimationCurve{engine::Keyframe(0, 0.5f), engine::Keyframe(1, 0.5f)};
  auto* feeder = engine::GameObject::Create("feeder")->AddComponent<SplineValuesToCharacter>();
  feeder->stairsValue = stairs;
  feeder->movementSpeedValue = speed;
  Frame();
  EXPECT_EQ(feeder->characterMovement.Get(), walk) << "taken from the scene's player";
  Drag(0, 500, 500, -10, 0, 10, false);
  // Read after the first drag, so that the difference below holds the effect of one more move and
  // nothing of the drag before it.
  const float before = RailX();
  Touch(0, engine::TouchPhase::Moved, 390, 500);
  Frame();
  // The drag went from 500 to 400 in ten moves of -10, so the move to 390 is 10 pixels; the speed
  // curve halves the distance they give.
  EXPECT_NEAR(RailX() - before, 0.5f * 10 * walk->baseMovementSpeed(), 1e-4f);
  EXPECT_NEAR(walk->walkingStairsValue(), walk->GetPlayerSplineTime(), 0.01f);
  EXPECT_FLOAT_EQ(walk->splineMovementSpeedValue(), 0.5f);
}
