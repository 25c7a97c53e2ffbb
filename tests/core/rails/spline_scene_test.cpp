// Splines and their extensions as written in scene files.
#include <gtest/gtest.h>

#include "app/host/game_types.h"
#include "core/rails/auto_increment_spline_time.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/spline_extension_direction_vector.h"
#include "core/rails/spline_extension_event_area.h"
#include "core/rails/spline_extension_value_curve.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/platform/json.h"
#include "engine/scene/scene_builder.h"

namespace {

using engine::GameObject;

TEST(SplineSceneTest, SceneFilesSetPointsModesLoopAndExtensions) {
  engine::Runtime runtime;
  app::RegisterGameTypes();
  const auto doc = engine::ParseJson(R"({
    "type": "Scene",
    "objects": [
      {"id": 1, "name": "Path", "components": [
        {"type": "FerrowSpline", "points": [[0,0,0],[1,0,0],[2,0,0],[3,0,0]],
         "modes": ["Free", 1], "loop": true, "timeModulus": true, "scaleMode": "Lossy"},
        {"type": "SplineExtensionDirectionVector", "spline": {"ref": 1},
         "directionVectors": [{"time": 0.25, "direction": [1,0,0], "directionMode": "Predefined",
                               "predefinedDirectionMode": "Left"}]},
        {"type": "SplineExtensionValueCurve", "spline": {"ref": 1}, "startTime": 0.5, "endTime": 0.9},
        {"type": "SplineExtensionEventArea", "spline": {"ref": 1}, "radius": 2, "useRadius": false,
         "eventTriggerAgents": [{"ref": 2}]},
        {"type": "AutoIncrementSplineTime", "spline": {"ref": 1}, "offsetSpeed": 0.5}]},
      {"id": 2, "name": "Agent"}
    ]})");
  ASSERT_TRUE(doc.has_value());
  engine::SceneBuilder builder("rails.scene.json");
  ASSERT_TRUE(builder.Build(*doc)) << builder.error();
  builder.Activate();
  auto* path = dynamic_cast<GameObject*>(builder.FindById(1));
  ASSERT_NE(path, nullptr);
  auto* spline = path->GetComponent<zanthe::FerrowSpline>();
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->points.size(), 4u);
  ASSERT_EQ(spline->modes.size(), 2u);
  EXPECT_EQ(spline->modes[0], zanthe::BezierControlPointMode::Free);
  EXPECT_EQ(spline->modes[1], zanthe::BezierControlPointMode::Mirrored);
  EXPECT_TRUE(spline->loop);
  EXPECT_TRUE(spline->timeModulus);
  EXPECT_EQ(spline->scaleMode, zanthe::SplineScaleMode::Lossy);

  auto* keys = path->GetComponent<zanthe::SplineExtensionDirectionVector>();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->spline.Get(), spline);
  ASSERT_EQ(keys->DirectionVectorsCount(), 1);
  EXPECT_EQ(keys->GetDirectionVector(0)->predefinedDirectionMode, zanthe::PredefinedDirectionModes::Left);
  keys->RefreshFromSpline();
  EXPECT_NEAR(keys->GetDirectionVector(0)->direction.z, 1.0f, 1e-4f);

  auto* curve = path->GetComponent<zanthe::SplineExtensionValueCurve>();
  ASSERT_NE(curve, nullptr);
  EXPECT_FLOAT_EQ(curve->endTime, 0.9f);
  auto* area = path->GetComponent<zanthe::SplineExtensionEventArea>();
  ASSERT_NE(area, nullptr);
  ASSERT_EQ(area->eventTriggerAgents.size(), 1u);
  EXPECT_EQ(area->eventTriggerAgents[0].Get(), dynamic_cast<GameObject*>(builder.FindById(2))->transform());
  EXPECT_FALSE(area->useRadius);
  auto* scroller = path->GetComponent<zanthe::AutoIncrementSplineTime>();
  ASSERT_NE(scroller, nullptr);
  EXPECT_FLOAT_EQ(scroller->offsetSpeed, 0.5f);
}

}  // namespace
