// Walkways as written in scene files: every rail and walk setting is scene data.
#include <gtest/gtest.h>

#include "app/host/game_types.h"
#include "core/character/character.h"
#include "core/game/corridor.h"
#include "core/rails/create_rail_points_from_spline_direction_vectors.h"
#include "core/rails/movement_controller_rail.h"
#include "core/rails/rail.h"
#include "core/rails/rail_camera_point.h"
#include "core/rails/rail_connection_point.h"
#include "core/rails/spline_values_to_character.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/json.h"
#include "engine/scene/scene_builder.h"

using namespace zanthe;

// Parses one scene with rails, a spline, connection points, a corridor and a player, builds it
// into live objects and compares their fields with the JSON. The order matters: play mode goes off
// first, the game types are registered, and then the document is parsed, built and activated
// before objects are looked up by id. The checks cover plain values, enums, a layer mask, a curve
// and references between objects.
TEST(RailSceneFields, RailsWalkAndCharacterReadTheirFieldsFromSceneFiles) {
  engine::Runtime runtime;
  engine::Application::SetIsPlaying(false);  // read the fields only; nothing sets up
  // A failed ASSERT returns from the test early, so the play flag is put back by a destructor,
  // which runs on that path too. Without it, tests that run later in the same process would find
  // play mode still off.
  struct Restore {
    ~Restore() { engine::Application::SetIsPlaying(true); }
  } restore;
  // Build has to turn type names such as "Rail" into components, so the types are registered
  // before it runs.
  app::RegisterGameTypes();
  // A reference names an object id, not a component. Object 1 refers to id 2 before that object
  // appears in the text, and several fields with different component types refer to the same id.
  const auto doc = engine::ParseJson(R"({
    "type": "Scene",
    "objects": [
      {"id": 1, "name": "Stairs", "components": [
        {"type": "Rail", "railDirection": "Vertical", "movementFactor": 3, "_transitionMargin": 0.5},
        {"type": "CreateRailPointsFromSplineDirectionVectors", "spline": {"ref": 2}, "directionVectors": {"ref": 2}}],
       "children": [
        {"id": 2, "name": "Path", "components": [
          {"type": "FerrowSpline", "points": [[0,0,0],[0,1,0],[0,2,0],[0,3,0]]},
          {"type": "SplineExtensionDirectionVector", "spline": {"ref": 2}},
          {"type": "SplineExtensionValueCurve", "spline": {"ref": 2}}]},
        {"id": 3, "name": "View", "components": [{"type": "RailCameraPoint", "railTime": 0.25}]}]},
      {"id": 4, "name": "Join", "components": [
        {"type": "RailConnectionPoint", "connections": [{"rail": {"ref": 1}, "time": 0.5, "distance": 2}]},
        {"type": "MagicRailConnectionPoint", "radius": 3, "lockConnection": true}]},
      {"id": 5, "name": "Room", "components": [
        {"type": "Corridor", "railProgressionIsHorizontalPositive": false, "playMusicAutomatically": false}]},
      {"id": 6, "name": "Player", "components": [
        {"type": "MovementControllerRail", "movementSensibility": 2, "velocity": 3, "runDampening": 5,
         "stairsLayer": 256, "topFloorCorridorTest": true, "canMove": false, "firstStepMovementTime": 2.5,
         "sfxCurveSplitDistance": 1.5,
         "firstStepMovementCurve": {"keys": [{"time": 0, "value": 4}, {"time": 1, "value": 0}]}},
        {"type": "Character", "movement": {"ref": 6}, "characterCamera": {"ref": 6}},
        {"type": "CharacterCamera", "cam": null},
        {"type": "SplineValuesToCharacter", "characterMovement": {"ref": 6}, "stairsValue": {"ref": 2}}]}
    ]})");
  ASSERT_TRUE(doc.has_value());
  engine::SceneBuilder builder("walkway.scene.json");
  // On failure the builder's own error text is printed, and the ASSERT keeps the lookups below
  // from running on a half-built scene.
  ASSERT_TRUE(builder.Build(*doc)) << builder.error();
  builder.Activate();
  // The cast gives null for an id that is unknown or belongs to something other than a GameObject.
  auto object = [&](int id) { return dynamic_cast<engine::GameObject*>(builder.FindById(id)); };

  Rail* rail = object(1)->GetComponent<Rail>();
  ASSERT_NE(rail, nullptr);
  // The enum is written by name in the scene, "Vertical", and not as a number.
  EXPECT_EQ(rail->railDirection, RailDirection::Vertical);
  EXPECT_FLOAT_EQ(rail->movementFactor, 3.0f);
  EXPECT_FLOAT_EQ(rail->_transitionMargin, 0.5f);
  EXPECT_FLOAT_EQ(object(3)->GetComponent<RailCameraPoint>()->railTime, 0.25f);
  auto* maker = object(1)->GetComponent<CreateRailPointsFromSplineDirectionVectors>();
  // Both fields hold {"ref": 2}; the type of the field decides which component of that object it
  // gets, here the spline and in the next check the direction keys.
  EXPECT_EQ(maker->spline.Get(), object(2)->GetComponent<FerrowSpline>());
  EXPECT_EQ(maker->directionVectors.Get(), object(2)->GetComponent<SplineExtensionDirectionVector>());

  auto* join = object(4)->GetComponent<RailConnectionPoint>();
  // The size is asserted first because the checks below index into the list.
  ASSERT_EQ(join->connections.size(), 1u);
  EXPECT_EQ(join->connections[0].rail.Get(), rail);
  EXPECT_FLOAT_EQ(join->connections[0].time, 0.5f);
  auto* magic = object(4)->GetComponent<MagicRailConnectionPoint>();
  EXPECT_FLOAT_EQ(magic->radius, 3.0f);
  EXPECT_TRUE(magic->lockConnection);
  EXPECT_FALSE(object(5)->GetComponent<Corridor>()->railProgressionIsHorizontalPositive);

  auto* walk = object(6)->GetComponent<MovementControllerRail>();
  EXPECT_FLOAT_EQ(walk->movementSensibility, 2.0f);
  EXPECT_FLOAT_EQ(walk->velocity, 3.0f);
  EXPECT_FLOAT_EQ(walk->runDampening, 5.0f);
  EXPECT_EQ(static_cast<int>(walk->stairsLayer), 256);
  EXPECT_TRUE(walk->topFloorCorridorTest);
  EXPECT_FALSE(walk->canMove);
  EXPECT_FLOAT_EQ(walk->firstStepMovementTime, 2.5f);
  EXPECT_FLOAT_EQ(walk->sfxCurveSplitDistance, 1.5f);
  // Time 0 falls exactly on the first key, so the result is its value 4 whatever tangents the
  // curve has between its keys.
  EXPECT_FLOAT_EQ(walk->firstStepMovementCurve.Evaluate(0.0f), 4.0f);
  auto* character = object(6)->GetComponent<Character>();
  // Object 6 refers to itself: movement and characterCamera both name id 6 and resolve to two
  // different components on it.
  EXPECT_EQ(character->movement.Get(), walk);
  EXPECT_EQ(character->characterCamera.Get(), object(6)->GetComponent<CharacterCamera>());
  auto* feeder = object(6)->GetComponent<SplineValuesToCharacter>();
  EXPECT_EQ(feeder->characterMovement.Get(), walk);
  EXPECT_EQ(feeder->stairsValue.Get(), object(2)->GetComponent<SplineExtensionValueCurve>());
  // The scene leaves movementSpeedValue out, and a reference that is not written stays null.
  EXPECT_EQ(feeder->movementSpeedValue.Get(), nullptr);
}
