/*
 * Builds small scenes around each 2D joint type and checks that the joint keeps its constraint,
 * its defaults and its links to other bodies. The table-driven part stores a builder per case;
 * ItsConstraint calls it, steps the simulation and runs the check the builder returned, either
 * after each step or once at the end. The remaining tests cover lifetime and ordering: bodies
 * moved, destroyed, deactivated or joined to themselves. Scenes can only be built while a
 * Physics2DTest fixture is alive, since it owns the runtime and resets the world settings between
 * tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/physics2d/fixed_joint2d.h"
#include "engine/physics2d/friction_joint2d.h"
#include "engine/physics2d/hinge_joint2d.h"
#include "engine/physics2d/relative_joint2d.h"
#include "engine/physics2d/slider_joint2d.h"
#include "engine/physics2d/spring_joint2d.h"
#include "engine/physics2d/target_joint2d.h"
#include "engine/physics2d/wheel_joint2d.h"
#include "tests/engine/physics2d/physics2d_test_support.h"

using namespace engine;
using physics2d_test::kStep;
using physics2d_test::Physics2DTest;

namespace {

// One joint scene: `build` makes it and returns the check to run after `seconds` of simulation
// (called every step when `everyStep`).
struct JointCase {
  const char* name;
  float seconds;
  bool everyStep;
  std::function<std::function<void()>()> build;
  friend void PrintTo(const JointCase& c, std::ostream* os) { *os << c.name; }
};

class JointHolds : public Physics2DTest, public ::testing::WithParamInterface<JointCase> {};

// The table is created before any fixture exists, so bodies are made inside the lambdas and not
// here. The returned checks capture raw pointers, which hold because no case destroys its bodies.
const JointCase kJointCases[] = {
    {"fixed to the world keeps its pose", 1.0f, true,
     [] {
       Rigidbody2D* box = Physics2DTest::Crate({0.0f, 5.0f});
       // With no connected body the joint holds the box to the world. In free fall it would drop 5
       // units in this second.
       box->gameObject()->AddComponent<FixedJoint2D>();
       return std::function<void()>([box] {
         EXPECT_NEAR(box->position().x, 0.0f, 0.01f);
         EXPECT_NEAR(box->position().y, 5.0f, 0.01f);
         EXPECT_NEAR(box->rotation(), 0.0f, 0.5f);
       });
     }},
    {"fixed to a falling body keeps the relative pose once landed", 2.0f, false,
     [] {
       Physics2DTest::Wall({0.0f, -0.5f}, {20.0f, 1.0f});
       Rigidbody2D* a = Physics2DTest::Crate({0.0f, 3.0f});
       Rigidbody2D* b = Physics2DTest::Crate({1.5f, 3.5f});
       // The crates' common centre of mass lies at x 0.75, beyond the lower crate's edge at 0.5,
       // so the pair can tip after landing. That is why the check looks at distance and angle
       // between them and not at absolute places.
       a->gameObject()->AddComponent<FixedJoint2D>()->SetConnectedBody(b);
       return std::function<void()>([a, b] {
         EXPECT_NEAR((a->position() - b->position()).Magnitude(), std::sqrt(1.5f * 1.5f + 0.25f), 0.02f);
         EXPECT_NEAR(a->rotation() - b->rotation(), 0.0f, 0.5f);
       });
     }},
    {"rigid spring keeps its distance while swinging", 2.0f, true,
     [] {
       Rigidbody2D* ball = Physics2DTest::Ball({2.0f, 5.0f}, 0.25f);
       auto* spring = ball->gameObject()->AddComponent<SpringJoint2D>();
       // The automatic anchor and distance are switched off so that the pivot (0, 5) and the
       // length 2 are the given ones. The ball starts level with the pivot and swings down from
       // there.
       spring->SetAutoConfigureConnectedAnchor(false);
       spring->SetConnectedAnchor({0.0f, 5.0f});
       spring->SetAutoConfigureDistance(false);
       spring->SetDistance(2.0f);
       // A frequency of zero makes the spring a rigid rod, which is why the tolerance can be as
       // tight as 0.02 at each step.
       spring->SetFrequency(0.0f);
       return std::function<void()>([ball] { EXPECT_NEAR((ball->position() - Vector2(0.0f, 5.0f)).Magnitude(), 2.0f, 0.02f); });
     }},
    {"soft spring settles at the stretch its stiffness gives", 4.0f, false,
     [] {
       Rigidbody2D* ball = Physics2DTest::Ball({0.0f, 4.0f}, 0.25f);
       auto* spring = ball->gameObject()->AddComponent<SpringJoint2D>();
       spring->SetAutoConfigureConnectedAnchor(false);
       spring->SetConnectedAnchor({0.0f, 5.0f});
       spring->SetAutoConfigureDistance(false);
       spring->SetDistance(1.0f);
       spring->SetFrequency(2.0f);
       // Critical damping lets the ball settle without ringing, so one check after 4 s is enough.
       spring->SetDampingRatio(1.0f);
       return std::function<void()>([ball] {
         // Stiffness is mass times angular frequency squared: (2 * pi * 2)^2 is about 158. The
         // weight of 10 then stretches the spring by 10 / 158, about 0.063, and the ball rests
         // near y 3.937.
         const float k = (2.0f * Mathf::PI * 2.0f) * (2.0f * Mathf::PI * 2.0f);  // mass 1
         EXPECT_NEAR(5.0f - ball->position().y, 1.0f + 10.0f / k, 0.01f);
       });
     }},
    {"slider stays on its line within its limits", 1.0f, true,
     [] {
       // Gravity is off so that only the starting velocity pushes against the joint. The fixture's
       // destructor puts the setting back.
       Physics2D::SetGravity({0.0f, 0.0f});
       Rigidbody2D* box = Physics2DTest::Crate({0.0f, 5.0f});
       auto* slider = box->gameObject()->AddComponent<SliderJoint2D>();
       slider->SetUseLimits(true);
       slider->SetLimits({-1.0f, 1.0f});
       // The sideways part, 3, has to be cancelled by the line. The part along it, 10, reaches the
       // limit of 1 after about 0.1 s, so most of the run tests the stop.
       box->SetVelocity({10.0f, 3.0f});
       return std::function<void()>([box, slider] {
         EXPECT_NEAR(box->position().y, 5.0f, 0.01f);
         EXPECT_LE(box->position().x, 1.0f + 0.01f);
         EXPECT_LE(slider->jointTranslation(), 1.0f + 0.01f);
       });
     }},
    {"relative joint drives the body to its offset", 2.0f, false,
     [] {
       Rigidbody2D* box = Physics2DTest::Crate({0.0f, 5.0f});
       auto* rel = box->gameObject()->AddComponent<RelativeJoint2D>();
       EXPECT_EQ(rel->linearOffset(), Vector2(0.0f, 5.0f)) << "the automatic offset is the pose at creation";
       // Turned off first, so that the offsets set below are the ones the joint drives to. Gravity
       // stays on, so the joint also has to carry the box's weight.
       rel->SetAutoConfigureOffset(false);
       rel->SetLinearOffset({2.0f, 5.0f});
       rel->SetAngularOffset(45.0f);
       return std::function<void()>([box] {
         EXPECT_NEAR(box->position().x, 2.0f, 0.02f);
         EXPECT_NEAR(box->position().y, 5.0f, 0.02f);
         EXPECT_NEAR(box->rotation(), 45.0f, 0.5f);
       });
     }},
    {"wheel motor turns the wheel in degrees per second", 0.5f, false,
     [] {
       Physics2D::SetGravity({0.0f, 0.0f});
       Rigidbody2D* chassis = Physics2DTest::Crate({0.0f, 0.0f}, {3.0f, 1.0f});
       // A kinematic chassis does not react to the motor's torque, so the wheel's own speed equals
       // the speed relative to the chassis and both expectations can use 180.
       chassis->SetIsKinematic(true);
       Rigidbody2D* wheel = Physics2DTest::Ball({0.0f, 0.0f});
       auto* joint = chassis->gameObject()->AddComponent<WheelJoint2D>();
       joint->SetConnectedBody(wheel);
       // The anchor is given by hand as the wheel's centre, so the wheel spins in place.
       joint->SetAutoConfigureConnectedAnchor(false);
       joint->SetConnectedAnchor({0.0f, 0.0f});
       joint->SetUseMotor(true);
       joint->SetMotor({180.0f, 10000.0f});
       return std::function<void()>([wheel, joint] {
         EXPECT_NEAR(wheel->angularVelocity(), 180.0f, 0.5f);
         EXPECT_NEAR(joint->jointSpeed(), 180.0f, 0.5f);
       });
     }},
    {"hinge motor turns at its speed about the pin", 1.0f, false,
     [] {
       Rigidbody2D* bar = Physics2DTest::Crate({1.0f, 5.0f}, {2.0f, 0.2f});
       auto* hinge = bar->gameObject()->AddComponent<HingeJoint2D>();
       // The bar is 2 long and centred at x 1, so its local point (-1, 0) is its left end, and the
       // pin sits at world (0, 5).
       hinge->SetAnchor({-1.0f, 0.0f});
       hinge->SetUseMotor(true);
       hinge->SetMotor({-90.0f, 10000.0f});
       return std::function<void()>([bar, hinge] {
         EXPECT_NEAR(bar->angularVelocity(), -90.0f, 0.5f);
         // At -90 degrees per second for 1 s the bar turns from level to hanging straight down.
         // The 2 degrees of slack leave room for starting up.
         EXPECT_NEAR(bar->rotation(), -90.0f, 2.0f);
         EXPECT_NEAR(hinge->jointAngle(), -90.0f, 2.0f);
         // The bar's left end, taken through the transform, must still be at the pin after the
         // quarter turn.
         EXPECT_NEAR((Vector2(bar->transform()->TransformPoint(Vector3(-1.0f, 0.0f, 0.0f))) - Vector2(0.0f, 5.0f)).Magnitude(),
                     0.0f, 0.01f);
       });
     }},
    {"hinge limits stop the swing", 2.0f, true,
     [] {
       Rigidbody2D* bar = Physics2DTest::Crate({1.0f, 5.0f}, {2.0f, 0.2f});
       auto* hinge = bar->gameObject()->AddComponent<HingeJoint2D>();
       hinge->SetAnchor({-1.0f, 0.0f});
       hinge->SetUseLimits(true);
       // Gravity swings the bar clockwise from level, so the lower limit does the stopping.
       // Checking after each step catches an overshoot that would be gone by the end; one degree
       // of slack is allowed.
       hinge->SetLimits({-30.0f, 30.0f});
       return std::function<void()>([hinge] {
         EXPECT_GE(hinge->jointAngle(), -31.0f);
         EXPECT_LE(hinge->jointAngle(), 31.0f);
       });
     }},
    {"target joint follows its target", 2.0f, false,
     [] {
       Rigidbody2D* ball = Physics2DTest::Ball({0.0f, 5.0f});
       auto* target = ball->gameObject()->AddComponent<TargetJoint2D>();
       EXPECT_EQ(target->target(), Vector2(0.0f, 5.0f)) << "the target starts at the anchor";
       target->SetTarget({3.0f, 6.0f});
       // Gravity still pulls on the ball. With the default frequency of 5, the soft spring formula
       // gives a sag of 10 / (2 * pi * 5)^2, about 0.01, which fits in the tolerance.
       return std::function<void()>([ball] { EXPECT_NEAR((ball->position() - Vector2(3.0f, 6.0f)).Magnitude(), 0.0f, 0.02f); });
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, JointHolds, ::testing::ValuesIn(kJointCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

}  // namespace

// The builder may itself contain expectations, so it runs inside the test body where failures
// count for this case.
TEST_P(JointHolds, ItsConstraint) {
  const JointCase& c = GetParam();
  const std::function<void()> check = c.build();
  // Rounding, because a float quotient that falls just below a whole number would lose a step if
  // it were truncated. 0.5 s gives 25 steps.
  const int steps = static_cast<int>(std::lround(c.seconds / kStep));
  for (int i = 0; i < steps; ++i) {
    Step();
    if (c.everyStep) check();
    // Stops at the first failing step; otherwise a broken joint would repeat its failure for the
    // rest of the run.
    if (::testing::Test::HasFailure()) return;
  }
  check();
}

TEST_F(Physics2DTest, JointDefaultsAndAutomaticConnectedAnchor) {
  Rigidbody2D* other = Crate({3.0f, 1.0f});
  GameObject* g = Make("Holder", {1.0f, 1.0f});
  auto* fixed = g->AddComponent<FixedJoint2D>();
  ASSERT_NE(g->GetComponent<Rigidbody2D>(), nullptr) << "a joint brings its body";
  EXPECT_EQ(fixed->frequency(), 0.0f);
  EXPECT_TRUE(fixed->autoConfigureConnectedAnchor());
  fixed->SetAnchor({0.5f, 0.0f});
  fixed->SetConnectedBody(other);
  EXPECT_NEAR((fixed->WorldConnectedAnchor() - fixed->WorldAnchor()).Magnitude(), 0.0f, 1e-5f);
  // The anchor (0.5, 0) on the holder at x 1 is world x 1.5. Seen from the other body at x 3 that
  // is -1.5, so the automatic value is stored in the connected body's own frame.
  EXPECT_NEAR(fixed->connectedAnchor().x, -1.5f, 1e-5f);

  auto* spring = g->AddComponent<SpringJoint2D>();
  EXPECT_EQ(spring->dampingRatio(), 0.0f);
  auto* target = g->AddComponent<TargetJoint2D>();
  EXPECT_EQ(target->frequency(), 5.0f);
  EXPECT_EQ(target->dampingRatio(), 1.0f);
  EXPECT_EQ(target->maxForce(), 1000.0f);
  auto* hinge = g->AddComponent<HingeJoint2D>();
  EXPECT_EQ(hinge->motor().maxMotorTorque, 10000.0f);
  auto* wheel = g->AddComponent<WheelJoint2D>();
  EXPECT_EQ(wheel->motor().maxMotorTorque, 10000.0f);
  EXPECT_EQ(wheel->suspension().frequency, 2.0f);
  EXPECT_EQ(wheel->suspension().dampingRatio, 0.7f);
  EXPECT_EQ(wheel->suspension().angle, 90.0f);
  auto* relative = g->AddComponent<RelativeJoint2D>();
  EXPECT_EQ(relative->maxForce(), 10000.0f);
  EXPECT_EQ(relative->maxTorque(), 10000.0f);
  EXPECT_EQ(relative->correctionScale(), 0.3f);
  // Six joints with default settings now act on one body; stepping once shows that they can be
  // solved together.
  Step();
}

TEST_F(Physics2DTest, JointMadeRightAfterPlacingUsesTheNewPlaces) {
  Physics2D::SetGravity({0.0f, 0.0f});
  Rigidbody2D* node = Ball({0.0f, 0.0f});
  Rigidbody2D* toy = Ball({10.0f, 0.0f});
  Step();
  // Moves the objects through their transforms after a step has run, so the bodies' last simulated
  // places, 10 apart, are out of date. The automatic distance must come out as 2, or the spring
  // would drive the balls apart.
  node->transform()->SetPosition(Vector3(5.0f, 5.0f, 0.0f));
  toy->transform()->SetPosition(Vector3(7.0f, 5.0f, 0.0f));
  auto* spring = node->gameObject()->AddComponent<SpringJoint2D>();
  spring->SetAutoConfigureConnectedAnchor(false);
  spring->SetConnectedAnchor({0.0f, 0.0f});
  spring->SetConnectedBody(toy);
  EXPECT_NEAR(spring->distance(), 2.0f, 1e-5f);
  Step(20);
  EXPECT_NEAR((node->position() - toy->position()).Magnitude(), 2.0f, 0.01f);
}

TEST_F(Physics2DTest, FrictionJointHoldsUpToItsMaximumForce) {
  Physics2D::SetGravity({0.0f, 0.0f});
  Rigidbody2D* box = Crate({0.0f, 0.0f});
  auto* sticky = box->gameObject()->AddComponent<FrictionJoint2D>();
  sticky->SetMaxForce(5.0f);
  // A pull of 3 stays under the limit of 5. Without the joint, a box of mass 1 would drift about
  // 0.38 in these 0.5 s.
  for (int i = 0; i < 25; ++i) {
    box->AddForce({3.0f, 0.0f});
    Step();
  }
  EXPECT_NEAR(box->position().x, 0.0f, 1e-3f);
  // Now 20 - 5 = 15 is left over, which moves a mass of 1 by about 1.9 in 0.5 s, comfortably past
  // the 1 expected below.
  for (int i = 0; i < 25; ++i) {
    box->AddForce({20.0f, 0.0f});
    Step();
  }
  EXPECT_GT(box->position().x, 1.0f) << "a pull beyond the limit drags it away";
}

TEST_F(Physics2DTest, DestroyedConnectedBodyLeavesTheJointHoldingTheWorldPoint) {
  Rigidbody2D* hook = Crate({0.0f, 5.0f});
  hook->SetBodyType(RigidbodyType2D::Static);
  Rigidbody2D* ball = Ball({0.0f, 3.0f}, 0.25f);
  auto* spring = ball->gameObject()->AddComponent<SpringJoint2D>();
  spring->SetAutoConfigureConnectedAnchor(false);
  spring->SetConnectedAnchor({0.0f, 0.0f});
  spring->SetFrequency(0.0f);
  spring->SetConnectedBody(hook);
  Step(5);
  Object::Destroy(hook->gameObject());
  Step();
  EXPECT_EQ(spring->connectedBody(), nullptr);
  // While the hook lived, the anchor was (0, 0) in the hook's frame. Kept unchanged it would mean
  // the world origin, so it has to be converted when the body goes.
  EXPECT_NEAR(spring->connectedAnchor().y, 5.0f, 1e-5f) << "now a world point";
  // Half a second of free fall would be about 1.25 units, so a joint that let go could not pass
  // the next check.
  Step(25);
  EXPECT_NEAR(ball->position().y, 3.0f, 0.02f) << "still hanging where it hung";
}

TEST_F(Physics2DTest, JointToItsOwnBodyIsRefused) {
  Rigidbody2D* box = Crate({0.0f, 5.0f});
  auto* joint = box->gameObject()->AddComponent<HingeJoint2D>();
  // A hinge without a connected body pins its box to the world. The refusal must not fall back to
  // that, so the box has to fall.
  joint->SetConnectedBody(box);
  Step(10);
  EXPECT_LT(box->position().y, 5.0f) << "no joint holds it; nothing breaks";
}

TEST_F(Physics2DTest, JointDestroyedAtOnceLetsGoInTheSameStep) {
  Rigidbody2D* hook = Crate({0.0f, 5.0f});
  hook->SetBodyType(RigidbodyType2D::Static);
  Rigidbody2D* box = Crate({0.0f, 3.0f});
  auto* joint = box->gameObject()->AddComponent<FixedJoint2D>();
  joint->SetConnectedBody(hook);
  Step(10);
  ASSERT_NEAR(box->position().y, 3.0f, 0.01f);
  box->gameObject()->DestroyComponentImmediate(joint);
  Step();
  // One step of free fall from rest gives exactly gravity times the step, -0.2. Any force left
  // over from the joint would change that.
  EXPECT_NEAR(box->velocity().y, -10.0f * physics2d_test::kStep, 1e-3f);
}

TEST_F(Physics2DTest, AConnectedBodyThatLeavesAndComesBackIsHeldAgain) {
  Rigidbody2D* hook = Crate({0.0f, 5.0f});
  hook->SetBodyType(RigidbodyType2D::Static);
  Rigidbody2D* box = Crate({0.0f, 3.0f});
  box->gameObject()->AddComponent<FixedJoint2D>()->SetConnectedBody(hook);
  Step(10);
  ASSERT_NEAR(box->position().y, 3.0f, 0.01f);
  hook->gameObject()->SetActive(false);
  Step(5);
  // Five free steps bring the speed to about -1, so -0.5 leaves a clear margin.
  EXPECT_LT(box->velocity().y, -0.5f) << "nothing holds it while the hook is away";
  hook->gameObject()->SetActive(true);
  // Two steps let the joint take hold and stop the fall before the reference height is read.
  Step(2);
  const float y = box->position().y;
  Step(10);
  EXPECT_NEAR(box->position().y, y, 0.01f) << "held where the hook found it";
}
