/*
 * Checks a camera's conversions between pixels, viewport and world, its aspect and field of view,
 * and the lookup of the main camera, all without drawing. The fixture sets an 800 x 600 screen and
 * a moved, tilted camera before each test, and puts the screen back afterwards because its size is
 * global state. A last test, outside the fixture, covers the format a render texture ends up with
 * when the device profile lacks the one asked for.
 */
#include <gtest/gtest.h>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_info.h"
#include "engine/render/camera.h"
#include "tests/engine/platform/test_support.h"
#include "tests/support/math_expect.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(800, 600, 160.0f);
    GameObject* g = GameObject::Create("Camera");
    // Off the origin and turned on two axes, so a conversion that skips the camera's position or
    // rotation fails the round trip.
    g->transform()->SetPositionAndRotation({1, 2, -10}, Quaternion::Euler(10, 20, 0));
    camera = g->AddComponent<Camera>();
  }
  void TearDown() override { Screen::ResetToDefaults(); }

  static void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    testing_support::ExpectNear(a, b, eps);
  }

  Runtime runtime{RuntimeOptions{0.02f}};
  Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenRayWorldScreenRoundTrips) {
  for (bool ortho : {false, true}) {
    camera->SetOrthographic(ortho);
    for (const Vector3 pixel : {Vector3(400, 300, 0), Vector3(0, 0, 0), Vector3(799, 17, 0), Vector3(123, 456, 0)}) {
      const Ray ray = camera->ScreenPointToRay(pixel);
      // A point 7.5 units along the ray must project back to the pixel the ray came from;
      // unprojecting that result, depth included, must then return the same point.
      const Vector3 world = ray.GetPoint(7.5f);
      const Vector3 back = camera->WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, pixel.x, 1e-2f) << ortho;
      EXPECT_NEAR(back.y, pixel.y, 1e-2f) << ortho;
      ExpectNear(camera->ScreenToWorldPoint(back), world, 1e-2f);
    }
  }
}

TEST_F(CameraTest, DepthIsSignedAndPointsBehindMirror) {
  camera->transform()->SetPositionAndRotation({0, 0, 0}, Quaternion::Identity());
  const Vector3 front = camera->WorldToScreenPoint({1, 1, 5});
  // The perspective divide uses the signed depth: x = 1 lands right of the centre (400) at depth 5
  // and left of it at depth -5.
  const Vector3 behind = camera->WorldToScreenPoint({1, 1, -5});
  EXPECT_FLOAT_EQ(front.z, 5.0f);
  EXPECT_FLOAT_EQ(behind.z, -5.0f);
  EXPECT_GT(front.x, 400.0f);
  EXPECT_LT(behind.x, 400.0f);  // the pan mirrors behind the camera
  ExpectNear(camera->WorldToViewportPoint({0, 0, 3}), {0.5f, 0.5f, 3.0f});
  // The top edge of the view one unit ahead lies at tan(30 degrees), about 0.577, which is half of
  // a vertical field of view of 60.
  ExpectNear(camera->ViewportToWorldPoint({0.5f, 1.0f, 1.0f}), {0, std::tan(30.0f * Mathf::Deg2Rad), 1});
}

TEST_F(CameraTest, AspectFollowsTheScreenUntilSetAndResets) {
  EXPECT_FLOAT_EQ(camera->aspect(), 800.0f / 600.0f);
  camera->SetAspect(2.0f);
  Screen::SetSize(1000, 1000, 160.0f);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  camera->ResetAspect();
  EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
  RenderTexture target(64, 32);
  camera->SetTargetTexture(&target);
  EXPECT_EQ(camera->pixelWidth(), 64);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  // Detached here because the target is a local of this test, while the camera is still there for
  // TearDown.
  camera->SetTargetTexture(nullptr);
}

TEST_F(CameraTest, MainCameraIsTheTaggedActiveOneAndCopyFromTakesEverything) {
  EXPECT_EQ(Camera::main(), nullptr);
  camera->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), camera);
  GameObject* other = GameObject::Create("Other");
  auto* copy = other->AddComponent<Camera>();
  camera->SetFieldOfView(35.0f);
  camera->SetCullingMask(1 << 3);
  camera->SetDepth(4.0f);
  camera->gameObject()->SetLayer(7);
  copy->CopyFrom(camera);
  EXPECT_FLOAT_EQ(copy->fieldOfView(), 35.0f);
  EXPECT_EQ(copy->cullingMask(), 1 << 3);
  EXPECT_FLOAT_EQ(copy->depth(), 4.0f);
  EXPECT_EQ(other->layer(), 7);
  EXPECT_EQ(other->transform()->position(), camera->transform()->position());
  camera->SetEnabled(false);
  // The copy is still enabled, yet it is not the main camera: CopyFrom took the layer and the
  // position but not the tag.
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{copy}));
}

TEST_F(CameraTest, FieldOfViewStaysUsable) {
  camera->SetFieldOfView(0.0f);
  EXPECT_GT(camera->fieldOfView(), 0.0f);
  camera->SetFieldOfView(500.0f);
  EXPECT_LT(camera->fieldOfView(), 180.0f);
  // The depth is zero here, so a plain perspective divide would give infinity or NaN.
  const Vector3 p = camera->WorldToScreenPoint(camera->transform()->position());  // on the camera itself
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace

namespace {

// A device without the format asked for gets the default one, and is told so.
TEST(RenderTextureFormatTest, AnUnsupportedFormatFallsBackToDefaultWithAnError) {
  engine::test_support::LogRecorder log;
  ASSERT_TRUE(engine::SystemInfo::LoadProfileText(R"({"renderTextureFormats": ["Default", "R8"]})"));
  engine::RenderTexture r8(8, 8, 0, engine::RenderTextureFormat::R8);
  engine::RenderTexture half(8, 8, 0, engine::RenderTextureFormat::RHalf);
  // Restored before the checks, since a failing ASSERT leaves the test early. The textures keep
  // the format settled at their construction.
  engine::SystemInfo::ResetToDesktopDefaults();
  EXPECT_EQ(r8.format(), engine::RenderTextureFormat::R8);
  EXPECT_EQ(half.format(), engine::RenderTextureFormat::Default);
  // Exactly one error: the supported R8 must not log any.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("RHalf"), std::string::npos);
}

}  // namespace
