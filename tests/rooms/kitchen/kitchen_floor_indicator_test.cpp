// The kitchen's floor buttons follow the swiping camera: the button of the screen it stands at is
// lit, it blinks while the camera travels, and the camera bobs until it arrives.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/screen.h"
#include "tests/rooms/kitchen/kitchen_fixture.h"

using namespace zanthe;
using namespace kitchen_test;

namespace {

// A rig over three screens 10 apart, moving in 1 s, with a camera inside it that the indicator
// bobs by 0.3 while it moves; `buttons` floor buttons.
std::string IndicatorParts(int buttons) {
  std::string parts = R"(,
  {"id": 70, "name": "Camera Rig", "position": [0, 2, -9], "components": [
    {"type": "CameraTargetController", "id": 71, "mainCamera": {"ref": 61}, "moveTime": 1.0,
     "targets": [{"transform": {"ref": 72}}, {"transform": {"ref": 73}}, {"transform": {"ref": 74}}]}],
   "children": [{"id": 75, "name": "Rig Camera", "position": [0, 0, 0], "components": [{"type": "Camera", "id": 76}]}]},
  {"id": 72, "name": "Screen 0", "position": [0, 2, -9]},
  {"id": 73, "name": "Screen 1", "position": [10, 2, -9]},
  {"id": 74, "name": "Screen 2", "position": [20, 2, -9]},
  {"id": 80, "name": "Floor Indicator", "components": [{"type": "KitchenFloorIndicator", "id": 81,
     "targetController": {"ref": 71}, "mainCamera": {"ref": 76},
     "selectedFloorMaterial": "materials/placeholder/floor_button_lit.mat.json",
     "unselectedFloorMaterial": "materials/placeholder/floor_button_unlit.mat.json",
     "upAndDownCurve": {"keys": [{"time": 0, "value": 0.3}, {"time": 1000, "value": 0.3}]}}],
   "children": [)";
  for (int i = 0; i < buttons; ++i) {
    if (i > 0) parts += ", ";
    parts += R"({"name": "Floor )" + std::to_string(i) + R"(", "children": [{"name": "Light", "components": [
      {"type": "MeshFilter", "sharedMesh": "meshes/box.mesh.json"}, {"type": "MeshRenderer"}]}]})";
  }
  return parts + "]}";
}

class FloorIndicatorTest : public KitchenRoomTest {
 protected:
  void LoadIndicator(int buttons) {
    Load({}, R"(, "cameraController": {"ref": 71})", IndicatorParts(buttons));
    indicator = Get<KitchenFloorIndicator>("Floor Indicator");
    controller = Get<CameraTargetController>("Camera Rig");
    ASSERT_NE(indicator, nullptr);
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(static_cast<int>(indicator->buttons().size()), buttons);
  }
  // A slow finger across the middle of the screen, left to right: the camera goes to the next screen.
  void SwipeToNext() {
    const float y = engine::Screen::height() * 0.5f;
    const float w = static_cast<float>(engine::Screen::width());
    engine::Input::Queue({1, engine::TouchPhase::Began, {w * 0.3f, y}});
    Frame();
    for (float x = w * 0.3f; x < w * 0.7f; x += 20.0f) {
      engine::Input::Queue({1, engine::TouchPhase::Moved, {x, y}});
      Frame();
    }
    engine::Input::Queue({1, engine::TouchPhase::Ended, {w * 0.7f, y}});
    Frame();
  }
  // Button i shows the lit material.
  bool Lit(int i) const {
    return indicator->buttons()[static_cast<std::size_t>(i)].renderer->sharedMaterial() == indicator->selected();
  }
  float Bob() const { return Get<engine::Camera>("Rig Camera")->transform()->localPosition().y; }

  KitchenFloorIndicator* indicator = nullptr;
  CameraTargetController* controller = nullptr;
};

}  // namespace

TEST_F(FloorIndicatorTest, TheCurrentButtonBlinksAndTheCameraBobsUntilItArrives) {
  LoadIndicator(3);
  EXPECT_TRUE(Lit(0));
  EXPECT_NEAR(Bob(), 0.0f, 1e-4f);
  SwipeToNext();
  ASSERT_EQ(controller->GetCameraTargetID(), 1);
  int litFrames = 0, darkFrames = 0;
  while (controller->GetCameraCurrentID() != controller->GetCameraTargetID()) {
    ASSERT_LT(litFrames + darkFrames, 200) << "the camera arrives";
    const bool blinkOn = std::fmod(engine::Time::time(), 0.2f) >= 0.1f;
    EXPECT_EQ(Lit(0), blinkOn) << "at " << engine::Time::time();
    EXPECT_FALSE(Lit(1));
    EXPECT_FALSE(Lit(2));
    EXPECT_NEAR(Bob(), 0.3f, 1e-4f) << "bobbing between screens";
    (blinkOn ? litFrames : darkFrames)++;
    Frame();
  }
  EXPECT_GT(litFrames, 5);
  EXPECT_GT(darkFrames, 5);
  Seconds(1.0f);
  EXPECT_FALSE(Lit(0));
  EXPECT_TRUE(Lit(1)) << "arrived: lit for good";
  EXPECT_FALSE(Lit(2));
  EXPECT_NEAR(Bob(), 0.0f, 1e-3f) << "the bob has settled";
}

TEST_F(FloorIndicatorTest, AScreenWithoutAButtonLeavesEveryButtonDark) {
  LoadIndicator(2);
  SwipeToNext();
  Seconds(1.5f);
  ASSERT_EQ(controller->GetCameraCurrentID(), 1);
  SwipeToNext();
  Seconds(1.5f);
  ASSERT_EQ(controller->GetCameraCurrentID(), 2);
  EXPECT_FALSE(Lit(0));
  EXPECT_FALSE(Lit(1));
}
