/*
 * Checks the force an AreaEffector2D puts on bodies inside its trigger area. The fixture switches
 * gravity off and builds one area with an upward force of 20, so any velocity a ball gains comes
 * from the effector. Each test then changes the mask, the enabled state, the variation or the
 * angle, steps the world and reads the velocities.
 */
#include <gtest/gtest.h>

#include "engine/physics2d/area_effector2d.h"
#include "tests/engine/physics2d/physics2d_test_support.h"

using namespace engine;
using physics2d_test::kStep;
using physics2d_test::Physics2DTest;

namespace {

class AreaEffectorTest : public Physics2DTest {
 protected:
  AreaEffectorTest() {
    Physics2D::SetGravity({0.0f, 0.0f});
    BoxCollider2D* area = Wall({0.0f, 0.0f}, {10.0f, 10.0f});
    area->SetIsTrigger(true);
    // The effector sits on the same object and acts through this collider; as a trigger, the area
    // lets balls overlap it without pushing them out.
    area->SetUsedByEffector(true);
    effector = area->gameObject()->AddComponent<AreaEffector2D>();
    effector->SetForceAngle(90.0f);
    effector->SetForceMagnitude(20.0f);
  }
  AreaEffector2D* effector = nullptr;
};

}  // namespace

TEST_F(AreaEffectorTest, BlowsOnlyBodiesInItsMask) {
  // Bit 8 alone is set, so layer 8 matches and layer 9 does not.
  effector->SetColliderMask(1 << 8);
  Rigidbody2D* blown = Ball({-1.0f, 0.0f});
  blown->gameObject()->SetLayer(8);
  Rigidbody2D* spared = Ball({1.0f, 0.0f});
  spared->gameObject()->SetLayer(9);
  Step(10);
  EXPECT_GT(blown->velocity().y, 0.0f);
  EXPECT_NEAR(blown->velocity().x, 0.0f, 1e-5f);
  EXPECT_EQ(spared->velocity(), Vector2());

  effector->SetUseColliderMask(false);
  Step(2);
  EXPECT_GT(spared->velocity().y, 0.0f) << "without the mask everything touching is blown";
}

TEST_F(AreaEffectorTest, ActsOnlyWhileEnabledAndOnlyInside) {
  Rigidbody2D* inside = Ball({0.0f, 0.0f});
  Rigidbody2D* outside = Ball({20.0f, 0.0f});
  effector->SetEnabled(false);
  Step(5);
  EXPECT_EQ(inside->velocity(), Vector2());
  effector->SetEnabled(true);
  Step(5);
  EXPECT_GT(inside->velocity().y, 0.0f);
  EXPECT_EQ(outside->velocity(), Vector2());
}

TEST_F(AreaEffectorTest, VariationAddsAnUpwardDrawPerBodyPerStep) {
  // With no base force, what acts on the ball is the random part alone.
  effector->SetForceMagnitude(0.0f);
  effector->SetForceVariation(10.0f);
  Rigidbody2D* ball = Ball({0.0f, 0.0f});
  Step();  // contacts begin
  float total = 0.0f;
  const int steps = 200;
  for (int i = 0; i < steps; ++i) {
    const float before = ball->velocity().y;
    Step();
    // Speed gained divided by the step is acceleration, and times the mass it is force. Taking the
    // difference matters because the velocity is never reset in the loop.
    const float gain = (ball->velocity().y - before) / kStep * ball->mass();  // the force that acted
    EXPECT_GE(gain, -1e-3f);
    EXPECT_LE(gain, 10.0f + 1e-3f);
    total += gain;
    // Puts the ball back at the centre, or its growing speed would carry it out of the area.
    ball->SetPosition({0.0f, 0.0f});
  }
  // The mean of a uniform draw from 0 to 10 is 5. Over 200 draws the average strays by about 0.2,
  // so a margin of 1 is wide.
  EXPECT_NEAR(total / steps, 5.0f, 1.0f) << "uniform in [0, variation]: it blows, it does not average out";
}

TEST_F(AreaEffectorTest, AngleIsInTheEffectorsSpaceUnlessGlobal) {
  effector->SetForceAngle(0.0f);
  // A quarter turn about z makes the effector's own +x point along the world's +y, so angle 0
  // pushes the ball up.
  effector->transform()->SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
  Rigidbody2D* ball = Ball({0.0f, 0.0f});
  Step(5);
  EXPECT_GT(ball->velocity().y, 0.0f);
  EXPECT_NEAR(ball->velocity().x, 0.0f, 1e-4f);
  effector->SetUseGlobalAngle(true);
  // Clears the earlier motion; with the global angle, 0 means the world's +x whatever the
  // rotation.
  ball->SetVelocity({0.0f, 0.0f});
  Step(3);
  EXPECT_GT(ball->velocity().x, 0.0f);
}
