/*
 * Builds a small physics scene from JSON text and checks that the components carry the values of
 * their fields. Types are registered and the material is added first, then the text is parsed,
 * built and activated, and after that the simulation is stepped. The final checks show that the
 * objects also work together, since the arm can turn only if body, hinge and motor were all wired
 * up.
 */
#include "engine/physics2d/register_physics2d_types.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics2d/hinge_joint2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/platform/json.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_builder.h"
#include "tests/engine/physics2d/physics2d_test_support.h"

using namespace engine;
using physics2d_test::Physics2DTest;

TEST_F(Physics2DTest, SceneFilesBuildPhysicsComponentsFromTheirFields) {
  RegisterPhysics2DTypes();
  RegisterPhysics2DTypes();  // idempotent
  for (const char* name : {"Rigidbody2D", "PolygonCollider2D", "WheelJoint2D", "AreaEffector2D"}) {
    EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
  }
  // The polygon names this key as its sharedMaterial, and the friction of 0.9 read back below
  // shows that the name was resolved.
  AssetDatabase::Add("test/physics/sticky", std::make_unique<PhysicsMaterial2D>("Sticky", 0.9f, 0.1f));
  // The arm's anchor (-1, 0) from its position (1, 5) puts the hinge at (0, 5), right on the hook.
  // A gravityScale of 0 leaves the motor alone to turn the arm.
  const auto doc = ParseJson(R"({
    "type": "Scene",
    "objects": [
      {"id": 1, "name": "Hook", "position": [0, 5, 0],
       "components": [{"type": "Rigidbody2D", "bodyType": "Static"}]},
      {"id": 2, "name": "Arm", "position": [1, 5, 0],
       "components": [
         {"type": "Rigidbody2D", "mass": 2, "gravityScale": 0},
         {"type": "PolygonCollider2D", "points": [[-1, -0.1], [1, -0.1], [1, 0.1], [-1, 0.1]],
          "sharedMaterial": "test/physics/sticky"},
         {"type": "HingeJoint2D", "connectedBody": {"ref": 1}, "anchor": [-1, 0],
          "useMotor": true, "motor": {"motorSpeed": 45, "maxMotorTorque": 500}}]}
    ]})");
  ASSERT_TRUE(doc.has_value());
  SceneBuilder builder("physics.scene.json");
  ASSERT_TRUE(builder.Build(*doc)) << builder.error();
  builder.Activate();
  auto* arm = builder.FindById(2);
  ASSERT_NE(arm, nullptr);
  auto* armObject = dynamic_cast<GameObject*>(arm);
  ASSERT_NE(armObject, nullptr);
  auto* body = armObject->GetComponent<Rigidbody2D>();
  auto* hinge = armObject->GetComponent<HingeJoint2D>();
  auto* polygon = armObject->GetComponent<PolygonCollider2D>();
  ASSERT_TRUE(body && hinge && polygon);
  EXPECT_EQ(body->mass(), 2.0f);
  EXPECT_EQ(polygon->points().size(), 4u);
  EXPECT_NEAR(polygon->friction(), 0.9f, 1e-6f);
  EXPECT_EQ(hinge->connectedBody(), dynamic_cast<GameObject*>(builder.FindById(1))->GetComponent<Rigidbody2D>());
  // Fifty steps make one second, so 45 degrees per second should give a turn of about 45 degrees.
  Step(50);
  EXPECT_NEAR(body->angularVelocity(), 45.0f, 0.5f);
  EXPECT_NEAR(body->rotation(), 45.0f, 2.0f);
}
