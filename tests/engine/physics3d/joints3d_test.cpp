/*
 * Checks spring, fixed and hinge joints by stepping the world and measuring where the bodies end
 * up. A joint sits on one object and ties its body to a connected body, or to a point in the world
 * when there is none. The tests cover what such a tie must do over time: follow a moving holder,
 * stay stable, keep a pose, swing about one axis, break under load and outlive its partner.
 * Gravity is switched off where it would blur the expected numbers.
 */
#include <gtest/gtest.h>

#include "engine/physics3d/fixed_joint.h"
#include "engine/physics3d/hinge_joint.h"
#include "engine/physics3d/spring_joint.h"
#include "tests/engine/physics3d/physics3d_test_support.h"

using namespace engine;
using physics3d_test::ContactLog;
using physics3d_test::Physics3DTest;

TEST_F(Physics3DTest, DraggedBodyFollowsItsSpring) {
  Rigidbody* target = Crate({0, 2, 0});
  target->SetDrag(5.0f);  // as a dragged ingredient has
  GameObject* dragger = Make("Dragger", {0, 2, 0});
  auto* spring = dragger->AddComponent<SpringJoint>();
  ASSERT_NE(dragger->GetComponent<Rigidbody>(), nullptr) << "a joint brings its body";
  // Kinematic, so that the dragger goes just where its transform is put and the spring cannot pull
  // it back.
  dragger->GetComponent<Rigidbody>()->SetIsKinematic(true);
  spring->SetSpring(100.0f);
  spring->SetDamper(0.8f);
  spring->SetConnectedBody(target);
  EXPECT_EQ(spring->WorldConnectedAnchor(), Vector3(0, 2, 0)) << "the grab point is where the dragger is";
  // Thirty moves of 0.1 take the dragger 3 units along x. The 200 steps after that let the body
  // catch up and settle.
  for (int i = 0; i < 30; ++i) {
    dragger->transform()->Translate(Vector3(0.1f, 0, 0), Space::World);
    Step();
  }
  Step(200);
  // At rest the spring's pull equals the weight: stretch = mass * 10 / 100. A mass of 1 would hang
  // 0.1 below the dragger.
  const float sag = target->mass() * 10.0f / 100.0f;
  EXPECT_NEAR(target->position().x, 3.0f, 0.05f);
  EXPECT_NEAR(target->position().y, 2.0f - sag, 0.05f) << "held up by the spring against gravity";
  EXPECT_NEAR(spring->WorldConnectedAnchor().x, 3.0f, 0.05f);
}

TEST_F(Physics3DTest, StiffSpringOnALightBodyStaysStable) {
  Physics::SetGravity({0, 0, 0});
  Rigidbody* light = Ball({1, 0, 0}, 0.1f);
  // A spring of 1000 on a mass of 0.001 gives sqrt(1000 / 0.001) = 1000 radians per second. A
  // plain explicit spring force would overshoot more on each step at such a rate.
  light->SetMass(0.001f);
  auto* spring = Make("Hook", {0, 0, 0})->AddComponent<SpringJoint>();
  spring->GetComponent<Rigidbody>()->SetIsKinematic(true);
  spring->SetSpring(1000.0f);
  spring->SetDamper(1.0f);
  // Switched off before the body is connected, so that the anchor is not worked out from the
  // present pose. With the anchor at the ball's own centre, the spring starts stretched by 1 and
  // has to pull the ball in to the origin.
  spring->SetAutoConfigureConnectedAnchor(false);
  spring->SetConnectedBody(light);
  spring->SetConnectedAnchor({0, 0, 0});
  Step(100);
  EXPECT_LT(light->position().Magnitude(), 0.05f);
  EXPECT_LT(light->velocity().Magnitude(), 0.5f);
}

TEST_F(Physics3DTest, FixedJointHoldsBelowItsBreakForceAndBreaksAbove) {
  Rigidbody* held = Crate({-2, 3, 0});
  // No connected body is set, so the joint holds the crate to its place in the world against its
  // weight.
  auto* holding = held->gameObject()->AddComponent<FixedJoint>();
  holding->SetBreakForce(1000.0f);
  Rigidbody* dropped = Crate({2, 3, 0});
  auto* breaking = dropped->gameObject()->AddComponent<FixedJoint>();
  breaking->SetBreakForce(5.0f);  // below its 10 N weight
  auto* log = dropped->gameObject()->AddComponent<ContactLog>();
  // The joint is expected to be destroyed during the steps. The handle can be tested afterwards,
  // where a raw pointer would dangle.
  const Handle<FixedJoint> breakingHandle(breaking);
  Step(30);
  EXPECT_NEAR(held->position().y, 3.0f, 0.01f);
  EXPECT_NEAR(Quaternion::Angle(held->rotation(), Quaternion::Identity()), 0.0f, 0.5f);
  EXPECT_FALSE(breakingHandle) << "a broken joint is destroyed";
  ASSERT_EQ(log->jointBreaks.size(), 1u);
  // The message carries the break force that was set, 5, not the load that broke the joint.
  EXPECT_EQ(log->jointBreaks[0], 5.0f);
  EXPECT_LT(dropped->position().y, 2.0f);
}

TEST_F(Physics3DTest, FixedJointToABodyKeepsTheRelativePose) {
  Physics::SetGravity({0, 0, 0});
  Rigidbody* a = Crate({0, 0, 0});
  Rigidbody* b = Crate({2, 0, 0});
  // Turned before connecting, so the 30 degrees become part of the pose that the joint keeps.
  b->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
  a->gameObject()->AddComponent<FixedJoint>()->SetConnectedBody(b);
  b->SetAngularVelocity({0, Mathf::PI / 2.0f, 0});
  b->SetVelocity({1, 0, 0});
  Step(50);
  EXPECT_NEAR((a->position() - b->position()).Magnitude(), 2.0f, 0.02f);
  // The rotation of a as seen from b: a started unturned and b at 30 degrees, so it must stay at
  // -30 however the pair spins.
  const Quaternion relative = Quaternion::Inverse(b->rotation()) * a->rotation();
  EXPECT_NEAR(Quaternion::Angle(relative, Quaternion::Euler(0, 0, -30)), 0.0f, 1.0f);
}

TEST_F(Physics3DTest, HingeSwingsOnlyAboutItsAxis) {
  Rigidbody* bar = Crate({1, 5, 0}, {2, 0.2f, 0.2f});
  auto* hinge = bar->gameObject()->AddComponent<HingeJoint>();
  // The bar's centre is at (1, 5, 0), so this anchor is its left end and the pivot is at (0, 5,
  // 0).
  hinge->SetAnchor({-1, 0, 0});
  hinge->SetAxis({0, 0, 1});
  float lowest = 5.0f;
  for (int i = 0; i < 100; ++i) {
    Step();
    // The lowest point is kept because the bar may be on its way up again when the loop ends. Its
    // centre is 1 from the pivot, so it cannot go much below y = 4.
    lowest = Mathf::Min(lowest, bar->position().y);
    EXPECT_NEAR((hinge->WorldAnchor() - Vector3(0, 5, 0)).Magnitude(), 0.0f, 0.02f);
    // Turning about z leaves the forward direction alone, so a drop in its z part would mean the
    // bar tilted off the axis.
    EXPECT_NEAR(bar->transform()->forward().z, 1.0f, 1e-3f);
  }
  EXPECT_LT(lowest, 4.2f) << "it swung down";
}

TEST_F(Physics3DTest, DestroyedConnectedBodyLeavesTheSpringHoldingTheWorldPoint) {
  Physics::SetGravity({0, 0, 0});
  Rigidbody* hook = Crate({0, 5, 0});
  hook->SetIsKinematic(true);
  Rigidbody* ball = Ball({0, 3, 0}, 0.25f);
  auto* spring = ball->gameObject()->AddComponent<SpringJoint>();
  // The anchor on the hook's side is taken from where the ball is now, (0, 3, 0), and moves with
  // the hook as long as it exists.
  spring->SetConnectedBody(hook);
  Step(5);
  Object::Destroy(hook->gameObject());
  Step();
  EXPECT_EQ(spring->connectedBody(), nullptr);
  // With the body gone, the anchor is read as a world position, so it has to be converted to keep
  // the same point.
  EXPECT_NEAR(spring->connectedAnchor().y, 3.0f, 1e-4f) << "the world point it held";
  // A push to the side shows that the spring still acts. A joint that had gone dead would let the
  // ball drift away.
  ball->SetVelocity({2, 0, 0});
  Step(100);
  EXPECT_NEAR(ball->position().x, 0.0f, 0.1f) << "still pulled back to it";
}
