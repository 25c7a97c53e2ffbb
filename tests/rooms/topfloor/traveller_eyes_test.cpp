// A traveller's eyes at the feast: launched by its eating animation, they fly to the food on
// springy stalks, follow it as it shrinks, and come home before the traveller stops eating.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/loop/runtime_inl.h"
#include "rooms/topfloor/topfloor_food.h"
#include "rooms/topfloor/topfloor_monster.h"
#include "rooms/topfloor/topfloor_plate.h"
#include "tests/rooms/topfloor/topfloor_fixture.h"

using namespace topfloor_tests;
using engine::Vector3;
using EyesState = TopFloorMonsterEyes::State;

namespace {

// The left traveller's plate with a food piece on it; the traveller behind the table, its two
// eye sockets facing the camera, and the point its eating animation follows with the two points
// the eyes fly to. The food's eyes pivot stands beside its graphics, so that the two are told apart.
const std::string kTable = "," + TravellersPlates() + R"(,
  {"id": 130, "name": "Plate Player", "position": [0, -3, 0], "components": [{"type": "TopFloorPlate", "id": 113, "plateTarget": "Player"}]},
  {"id": 150, "name": "Eating Point", "position": [-3, 2, 0], "components": []},
  {"id": 140, "name": "Food", "position": [-3, 0.3, 0], "layer": 12, "components": [
    {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
    {"type": "TopFloorCubeFood", "id": 141, "eatingSequence": {"graphicsPivot": {"ref": 142}, "eyesPivot": {"ref": 143},
      "raiseUpCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
      "eatingOverallScaleCurve": {"keys": [{"time": 0, "value": 1}, {"time": 6, "value": 1}, {"time": 8, "value": 0}]}}}],
    "children": [{"id": 142, "name": "Food Graphics", "components": []},
                 {"id": 143, "name": "Food Eyes Pivot", "position": [0, 0, -1], "components": []}]},
  {"id": 180, "name": "Traveller", "position": [0, 2, 3], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
    {"type": "Animator", "id": 182, "controller": "animations/traveller.controller.json"},
    {"type": "TopFloorMonsterAnimatorEvents", "topFloorMonster": {"ref": 181}},
    {"type": "TopFloorMonster", "id": 181, "plateTarget": "LeftTraveller", "foodTargetAnimatedTransform": {"ref": 190},
     "monsterAnimator": {"animator": {"ref": 182}},
     "eyes": {"eyeTemplate": "templates/topfloor_traveller_eye.template.json", "audioPan": -0.3,
       "popInCurve": {"keys": [{"time": 0, "value": 0}, {"time": 0.6, "value": 1}]},
       "eyes": [{"transform": {"ref": 185}, "animatedTransform": {"ref": 191}, "startingDirection": [0, 0, 1]},
                {"transform": {"ref": 186}, "animatedTransform": {"ref": 192}, "startingDirection": [0, 0, 1]}]}}],
    "children": [
      {"id": 185, "name": "Eye Socket L", "position": [-0.3, 0.3, -0.5], "rotation": {"euler": [0, 180, 0]}, "components": []},
      {"id": 186, "name": "Eye Socket R", "position": [0.3, 0.3, -0.5], "rotation": {"euler": [0, 180, 0]}, "components": []}]},
  {"id": 190, "name": "Food Follow", "components": [], "children": [
    {"id": 191, "name": "Eye Target L", "position": [-0.15, 0.3, 0], "components": []},
    {"id": 192, "name": "Eye Target R", "position": [0.15, 0.3, 0], "components": []}]})";

const char* kRoom = R"(, "plateManager": {"ref": 101})";

class TravellerEyesTest : public TopFloorFixture {
 protected:
  TravellerEyesTest() {
    logId = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) { log.push_back(m.message); });
  }
  ~TravellerEyesTest() override { engine::Debug::Unsubscribe(logId); }

  engine::Transform* Point(const char* name) const { return Find<engine::Transform>(name); }
  int Count(const std::string& text) const { return static_cast<int>(std::count(log.begin(), log.end(), text)); }

  // The plate finds the food, the feast starts and the traveller eats with its eyes.
  void StartMeal() {
    Load("", kRoom, kTable);
    traveller = Find<TopFloorMonster>("Traveller");
    auto* plates = dynamic_cast<TopFloorPlateManager*>(Room()->plateManager.Get());
    plates->PlateAt(0)->SetWaitingForObjects(true);
    Frames(1);
    ASSERT_NE(plates->PlateAt(0)->GetPlateObject(), nullptr);
    plates->StartEndSequence();
    plates->StartEating();
    traveller->StartEating(TopFloorMonsterEatingOption::SendOutEyes);
  }
  TopFloorMonsterEyes& Eyes() const { return traveller->eyes; }
  TopFloorMonsterEye& Eye(int i) const { return Eyes().eyes[static_cast<std::size_t>(i)]; }
  Vector3 EyeAt(int i) const { return Eye(i).proceduralEye()->transform()->position(); }
  // Frames of `dt` until the first eye is out; false when it never comes out within two seconds.
  bool FramesUntilEyesOut(float dt = kFrame) {
    for (float t = 0; t < 2.0f && !Eye(0).IsOut(); t += dt) runtime.Frame(dt);
    return Eye(0).IsOut();
  }

  TopFloorMonster* traveller = nullptr;
  std::vector<std::string> log;
  engine::Debug::ListenerId logId = 0;
};

TEST_F(TravellerEyesTest, TheEatingAnimationSendsTheEyesToTheFoodAndTheTravellerEatsUntilTheyAreHome) {
  StartMeal();
  Frames(10);  // 0.2 s: the eating animation has not reached its event
  EXPECT_EQ(Eyes().state(), EyesState::None);
  EXPECT_FALSE(Eye(0).IsOut());
  ASSERT_TRUE(FramesUntilEyesOut());
  EXPECT_EQ(Eyes().state(), EyesState::PopOut);
  EXPECT_EQ(Count("topfloor: sound traveler_eyesOutEffect"), 1);
  EXPECT_LT(Vector3::Distance(EyeAt(0), Point("Eye Socket L")->position()), 0.2f) << "it leaves from its socket";

  float lowest = 9, highest = 0;
  for (int i = 0; i < 150; ++i) {  // 3 s of eating
    Frames(1);
    lowest = std::min(lowest, Eyes().eatingPitch());
    highest = std::max(highest, Eyes().eatingPitch());
  }
  EXPECT_GE(lowest, 0.5f);
  EXPECT_LE(highest, 1.5f);
  EXPECT_GT(highest, 0.55f) << "the pitch follows the flying eyes";
  EXPECT_EQ(Count("topfloor: sound traveler_eatingLoop"), 1);
  for (int i : {0, 1}) {
    const char* target = i == 0 ? "Eye Target L" : "Eye Target R";
    EXPECT_LT(Vector3::Distance(EyeAt(i), Point(target)->position()), 0.02f) << "eye " << i << " sits at the food";
  }

  traveller->StopEating();
  EXPECT_EQ(Count("topfloor: sound traveler_eyesInEffect"), 1);
  Frames(20);  // 0.4 s of the 0.6 s return
  EXPECT_TRUE(Eye(0).IsOut());
  EXPECT_FALSE(traveller->HasFullyStoppedEating()) << "it eats until its eyes are back";
  Frames(15);
  EXPECT_FALSE(Eye(0).IsOut());
  EXPECT_FALSE(Eye(1).IsOut());
  Frames(1);
  EXPECT_EQ(Eyes().state(), EyesState::None);
  Frames(2);
  EXPECT_TRUE(traveller->HasFullyStoppedEating());
  EXPECT_TRUE(traveller->monsterAnimator.isIdlingHigh());
}

TEST_F(TravellerEyesTest, TheNextMealsFirstFlightStartsFromTheSocketNotFromTheLastFood) {
  StartMeal();
  ASSERT_TRUE(FramesUntilEyesOut());
  Frames(150);
  traveller->StopEating();
  Frames(60);
  ASSERT_TRUE(traveller->HasFullyStoppedEating());
  traveller->StartEating(TopFloorMonsterEatingOption::SendOutEyes);
  ASSERT_TRUE(FramesUntilEyesOut());
  Frames(1);
  // Launched at 10 units a second; the food is more than three units from the socket.
  EXPECT_LT(Eye(0).GetVelocitySqrMagnitude(), 12.0f * 12.0f);
}

TEST_F(TravellerEyesTest, WithoutAnEyesMealTheReturnIsOnlyItsSound) {
  StartMeal();
  Frames(10);
  traveller->StopEating();  // before the animation launched the eyes
  EXPECT_EQ(Count("topfloor: sound traveler_eyesInEffect"), 1);
  Frames(2);
  EXPECT_EQ(Eyes().state(), EyesState::None);
  EXPECT_FALSE(Eye(0).IsOut());
  Frames(30);
  EXPECT_TRUE(traveller->HasFullyStoppedEating());
  EXPECT_EQ(Count("topfloor: sound traveler_eyesOutEffect"), 0) << "the eating animation was left before its event";
}

class EyeFrameTimeTest : public TravellerEyesTest, public ::testing::WithParamInterface<float> {};

// However long the frames, no step of the flight carries an eye past the point it flies to.
TEST_P(EyeFrameTimeTest, NoFrameThrowsAnEyePastItsTarget) {
  const float dt = GetParam();
  StartMeal();
  ASSERT_TRUE(FramesUntilEyesOut(dt));
  const Vector3 socket = Point("Eye Socket L")->position();
  float worst = 0;
  for (float t = 0; t < 2.5f; t += dt) {
    runtime.Frame(dt);
    const Vector3 toTarget = Point("Eye Target L")->position() - socket;
    const float along = Vector3::Dot(EyeAt(0) - socket, toTarget.Normalized());
    worst = std::max(worst, along / toTarget.Magnitude());
  }
  EXPECT_LT(worst, 1.1f) << "the farthest point along the flight, as a share of the way";
  EXPECT_LT(Vector3::Distance(EyeAt(0), Point("Eye Target L")->position()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, EyeFrameTimeTest, ::testing::Values(1.0f / 60.0f, 1.0f / 30.0f, 0.1f, 0.25f));

TEST_F(TravellerEyesTest, TheEyesAimAtTheEyesPivotOfWholeFoodAndAtTheCentreOfEatenFood) {
  StartMeal();
  ASSERT_TRUE(FramesUntilEyesOut());
  Frames(250);  // 5 s: risen, and eaten for less than 6 s at any speed, so still whole
  ASSERT_EQ(Point("Food Graphics")->localScale().y, 1.0f);
  const Vector3 follow = Point("Food Follow")->position();
  EXPECT_LT(Vector3::Distance(follow, Point("Food Eyes Pivot")->position()), 0.05f);
  for (int i = 0; i < 500 && Point("Food Graphics")->localScale().y > 0.0f; ++i) Frames(1);
  ASSERT_EQ(Point("Food Graphics")->localScale().y, 0.0f) << "eaten away";
  Frames(250);
  EXPECT_LT(Vector3::Distance(Point("Food Follow")->position(), Point("Food Graphics")->position()), 0.05f);
}

}  // namespace
