// The eyes in the elevator shaft, placed in the elevator level in front of the camera and touched
// through the dispatcher: a touch shuts them from where the blink has them and reopens them from
// their own scale, they ignore touches while hidden, stay in place without the hide, and the
// spawner puts one pair at each spawn point.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/host/game_types.h"
#include "core/level/level_manager.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "rooms/basement/basement_elevator_eyes.h"
#include "tests/rooms/basement/elevator_level_fixture.h"

using namespace zanthe;

namespace {

class ElevatorEyesTest : public testing_support::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    LoadLevel(kElevator);
    std::string error;
    eyesTemplate = engine::AssetDatabase::Load<engine::Template>("templates/elevator_eyes.template.json", &error);
    ASSERT_NE(eyesTemplate, nullptr) << error;
  }
  // A pair on the car's front wall, left of the doorway, with fixed timings; started next frame.
  BasementElevatorEyes* PlaceEyes(bool hideOnTouch) {
    engine::GameObject* pair = engine::Instantiate(eyesTemplate, engine::Vector3(-0.95f, 1.6f, 2.0f),
                                                   engine::Quaternion::Identity());
    auto* eyes = pair->GetComponent<BasementElevatorEyes>();
    eyes->hideOnTouch = hideOnTouch;
    eyes->blinkWaitVariation = {0.2f, 0.2f};
    eyes->blinkOutTime = {0.6f, 0.6f};
    eyes->blinkClosedTime = {0.1f, 0.1f};
    eyes->blinkInTime = {0.2f, 0.2f};
    eyes->hideTime = {1.0f, 1.0f};
    Frames(kDt);
    return eyes;
  }
  void Tap(const engine::Vector2& at) {
    engine::Input::Queue(engine::TouchEvent{0, engine::TouchPhase::Began, at});
    Frames(kDt);
    engine::Input::Queue(engine::TouchEvent{0, engine::TouchPhase::Ended, at});
  }
  void Tap(const BasementElevatorEyes* eyes) { Tap(ScreenPoint(eyes)); }
  static engine::Vector2 ScreenPoint(const BasementElevatorEyes* eyes) {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(eyes->transform()->position());
    return {p.x, p.y};
  }
  static float EyeY(const BasementElevatorEyes* eyes) { return eyes->eyes[0]->localScale().y; }

  engine::Template* eyesTemplate = nullptr;
};

TEST_F(ElevatorEyesTest, ATouchMidBlinkShutsFromThePresentScaleAndReopensFromTheStoredOne) {
  BasementElevatorEyes* eyes = PlaceEyes(true);
  const float stored = eyes->initEyeScales()[0].y;
  Frames(0.2f + 0.3f);  // half way through the first blink's closing
  const float midBlink = EyeY(eyes);
  ASSERT_LT(midBlink, stored * 0.8f);
  ASSERT_GT(midBlink, stored * 0.2f);
  Tap(eyes);
  EXPECT_FALSE(eyes->colliderEnabled()) << "hidden: the pair takes no touch";
  EXPECT_LT(EyeY(eyes), midBlink) << "the shut starts where the blink was";
  Frames(0.2f);
  EXPECT_NEAR(EyeY(eyes), midBlink * eyes->blinkHideCurve.Evaluate(2.0f), 1e-4) << "shut from the present scale";
  Frames(0.25f);  // past the hide movement
  EXPECT_NEAR(eyes->transform()->localPosition().y, 1.6f - 1.0f, 1e-3) << "sunk away";
  EXPECT_FLOAT_EQ(eyes->eyesMaterialCopy()->GetFloat("_Tint"), 0.0f) << "faded";
  Frames(0.95f);  // the rest of the hidden time and the reopening
  EXPECT_TRUE(eyes->colliderEnabled());
  EXPECT_NEAR(EyeY(eyes), stored * eyes->blinkInCurve.Evaluate(2.0f), 1e-4) << "reopened to the stored scale";
  Frames(0.6f);
  EXPECT_NEAR(eyes->transform()->localPosition().y, 1.6f, 1e-3) << "back in place";
  EXPECT_NEAR(eyes->eyesMaterialCopy()->GetFloat("_Tint"), 1.0f, 1e-4);
}

TEST_F(ElevatorEyesTest, ATouchWhileHiddenDoesNotRestartTheSequence) {
  // Without the hide movement the pair stays under the finger, shut.
  BasementElevatorEyes* eyes = PlaceEyes(false);
  Frames(0.1f);
  const engine::Vector2 at = ScreenPoint(eyes);
  Tap(at);
  Frames(0.5f);
  ASSERT_FALSE(eyes->colliderEnabled());
  Tap(at);
  // Shut 0.1 s and hidden 1 s from the first tap: back on time, not 1.1 s after the second.
  Frames(0.7f);
  EXPECT_TRUE(eyes->colliderEnabled());
}

TEST_F(ElevatorEyesTest, WithoutTheHideTheEyesOnlyShutAndReopenInPlace) {
  BasementElevatorEyes* eyes = PlaceEyes(false);
  const engine::Vector3 at = eyes->transform()->localPosition();
  Frames(0.1f);
  Tap(eyes);
  float lowest = EyeY(eyes);
  for (int i = 0; i < 60; ++i) {
    Frames(kDt);
    lowest = std::min(lowest, EyeY(eyes));
    EXPECT_EQ(eyes->transform()->localPosition(), at);
    EXPECT_FLOAT_EQ(eyes->eyesMaterialCopy()->GetFloat("_Tint"), 1.0f);
  }
  EXPECT_LT(lowest, eyes->initEyeScales()[0].y * 0.2f) << "they did shut";
}

TEST_F(ElevatorEyesTest, TheSpawnerPutsOnePairAtEachSpawnPoint) {
  for (int points : {0, 3}) {
    SCOPED_TRACE(points);
    const std::size_t before = runtime.FindObjectsOfType<BasementElevatorEyes>().size();
    engine::GameObject* parent = engine::GameObject::Create("Spawn Points");
    for (int i = 0; i < points; ++i) {
      engine::GameObject* point = engine::GameObject::Create("Point");
      point->transform()->SetParent(parent->transform());
      point->transform()->SetLocalPosition({static_cast<float>(i), 5.0f, 0.0f});
      point->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    }
    auto* spawner = engine::GameObject::Create("Spawner")->AddComponent<BasementElevatorEyesSpawner>();
    spawner->eyes = eyesTemplate;
    spawner->eyesSpawnPontsParent = parent->transform();
    Frames(2 * kDt);
    EXPECT_EQ(runtime.FindObjectsOfType<BasementElevatorEyes>().size(), before + static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
      engine::Transform* pair = parent->transform()->GetChild(i)->GetChild(0);
      ASSERT_NE(pair, nullptr);
      EXPECT_EQ(pair->localPosition(), engine::Vector3::Zero());
      EXPECT_EQ(pair->localScale(), engine::Vector3::One());
    }
  }
}

}  // namespace
