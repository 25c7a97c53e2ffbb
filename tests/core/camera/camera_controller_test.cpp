/*
 * Checks the screen shake of the base camera controller, which moves a target transform around its
 * home position and puts it back when the time is up. The fixture drives an engine runtime frame
 * by frame at a fixed step, so shake lengths can be counted in frames. The base class also has
 * screen switching and impact calls that must leave the camera alone. The final test runs the
 * shake on the swiping camera, where easing moves the target as well.
 */
#include "core/camera/camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/runtime.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "tests/core/camera/camera_test_support.h"
#include "tests/support/math_expect.h"

using namespace camera_testing;
using testing_support::ExpectNear;

namespace {

class ShakeTest : public ::testing::Test {
 protected:
  // The fixed seed makes the shake repeatable. The shaken object is separate from the rig that
  // carries the camera, so the tests show that targetTransform is what moves. The closing frame
  // lets the controller initialise from both.
  ShakeTest() {
    engine::Random::InitState(7);
    engine::GameObject* moved = engine::GameObject::Create("moved");
    moved->transform()->SetPosition(kHome);
    engine::GameObject* rig = engine::GameObject::Create("rig");
    cam = rig->AddComponent<engine::Camera>();
    cam->SetFieldOfView(45.0f);
    controller = rig->AddComponent<CameraController>();
    controller->mainCamera = cam;
    controller->targetTransform = moved->transform();
    runtime.Frame(kDt);
  }
  ~ShakeTest() override { runtime.Shutdown(); }
  Vector3 Position() const { return controller->targetTransform->position(); }

  static constexpr Vector3 kHome{1, 2, 3};
  // As a member it is built before the constructor body runs, so the objects created there have a
  // runtime to live in.
  engine::Runtime runtime{engine::RuntimeOptions{kDt}};
  engine::Camera* cam = nullptr;
  CameraController* controller = nullptr;
};

TEST_F(ShakeTest, InitialisesFromTheMovedTransformAndTheCamera) {
  const auto* a = controller->activeCameraTarget();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform.Get(), controller->targetTransform.Get());
  ExpectNear(a->targetPosition, kHome);
  EXPECT_FLOAT_EQ(a->currentFov, 45.0f);
  EXPECT_FLOAT_EQ(a->previousFov, 45.0f);
  EXPECT_EQ(a->time, 0.0f) << "no pan has run";
  EXPECT_FALSE(controller->CameraTimeIsOne());
  EXPECT_EQ(controller->GetCameraCurrentID(), 0);
}

TEST_F(ShakeTest, ShakesWithinTheRadiusAndEndsExactlyAtTheTarget) {
  controller->ScreenShake(0.25f, 20.0f, 0.5f);
  EXPECT_TRUE(controller->IsScreenShaking());
  EXPECT_GT((Position() - kHome).Magnitude(), 0.0f) << "the first step runs at once";
  float largest = 0.0f;
  int frames = 0;
  while (controller->IsScreenShaking() && frames < 100) {
    largest = std::max(largest, (Position() - kHome).Magnitude());
    runtime.Frame(kDt);
    ++frames;
  }
  EXPECT_FALSE(controller->IsScreenShaking());
  // 0.25 s times 64 frames a second gives 16.
  EXPECT_EQ(frames, 16) << "0.25 s at 64 frames a second, the first step included";
  EXPECT_LE(largest, 0.5f + 1e-5f);
  // Compared without a tolerance: the end of a shake must set the target position itself, not
  // merely come close to it.
  EXPECT_EQ(Position(), kHome);
}

TEST_F(ShakeTest, StoppingLeavesTheCameraWhereTheLastStepPutIt) {
  controller->ScreenShake(1.0f, 20.0f, 0.5f);
  runtime.Frame(kDt);
  const Vector3 shaken = Position();
  controller->StopScreenShake();
  EXPECT_FALSE(controller->IsScreenShaking());
  runtime.Frame(kDt);
  // Stopping does not restore the home position, unlike running to the end; a caller who wants the
  // camera back must move it.
  EXPECT_EQ(Position(), shaken);
}

TEST_F(ShakeTest, ANewShakeReplacesTheRunningOne) {
  controller->ScreenShake(10.0f, 20.0f, 0.5f);
  controller->ScreenShake(0.05f, 20.0f, 0.5f);
  // 0.05 s is 3.2 frames, so five frames finish the second shake, while the first would need 640.
  // A leftover first shake would still be moving the camera here.
  for (int i = 0; i < 5; ++i) runtime.Frame(kDt);
  EXPECT_FALSE(controller->IsScreenShaking()) << "the long shake was stopped";
  EXPECT_EQ(Position(), kHome);
}

TEST_F(ShakeTest, AZeroDurationShakeEndsAtOnceWithoutNaN) {
  controller->ScreenShake(0.0f, 20.0f, 0.5f);
  EXPECT_FALSE(controller->IsScreenShaking());
  // A NaN from dividing by the zero duration would compare unequal to the home position, so this
  // check covers it.
  EXPECT_EQ(Position(), kHome);
}

TEST_F(ShakeTest, TheBaseHasNoScreensToSwitch) {
  controller->Next();
  controller->Previous();
  controller->AnimateImpact(Vector3(3, 0, 0));
  runtime.Frame(kDt);
  EXPECT_EQ(Position(), kHome);
  EXPECT_EQ(controller->GetCameraStartTargetID(), 0);
  EXPECT_EQ(controller->GetCameraTargetID(), 0);
}

TEST_F(CameraRoomTest, TheShakeOfTheSwipingCameraEndsOnItsEasedPosition) {
  Start();
  controller->AnimateImpact(Vector3(0, 2, 0));
  controller->ScreenShake(0.2f, 30.0f, 0.3f);
  ASSERT_TRUE(RunUntil([&] { return !controller->IsScreenShaking(); }));
  // The goal is the eased targetPosition rather than a screen's own position, because the impact
  // may still be shifting the view when the shake ends.
  EXPECT_EQ(CameraPosition(), controller->activeCameraTarget()->targetPosition);
}

}  // namespace
