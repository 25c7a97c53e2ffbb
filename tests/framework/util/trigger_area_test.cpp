// A trigger area hears the 3D physics: a ball falling through its volume enters, stays, leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"
#include "framework/util/trigger_area.h"

namespace {

constexpr float kStep = 0.02f;

class TriggerAreaTest : public ::testing::Test {
 protected:
  TriggerAreaTest() {
    engine::GameObject* areaObject = engine::GameObject::Create("Area");
    box = areaObject->AddComponent<engine::BoxCollider>();
    box->SetSize({4, 1, 4});
    box->SetIsTrigger(true);
    area = areaObject->AddComponent<zanthe::TriggerArea>();
    engine::GameObject* ballObject = engine::GameObject::Create("Ball");
    ballObject->transform()->SetPosition({0, 3, 0});
    ball = ballObject->AddComponent<engine::SphereCollider>();
    ball->SetRadius(0.25f);
    ballObject->AddComponent<engine::Rigidbody>();
  }
  void Fall() {
    for (int i = 0; i < 100; ++i) runtime.Frame(kStep);
  }

  engine::Runtime runtime{engine::RuntimeOptions{kStep}};
  engine::BoxCollider* box = nullptr;
  zanthe::TriggerArea* area = nullptr;
  engine::SphereCollider* ball = nullptr;
};

}  // namespace

TEST_F(TriggerAreaTest, ForwardsEnterStayAndExitWithTheOtherCollider) {
  std::vector<std::string> calls;
  std::vector<engine::Collider*> others;
  area->onTriggerEnter = [&](engine::Collider* c) {
    calls.push_back("enter");
    others.push_back(c);
  };
  area->onTriggerStay = [&](engine::Collider* c) {
    if (calls.back() != "stay") calls.push_back("stay");
    others.push_back(c);
  };
  area->onTriggerExit = [&](engine::Collider* c) {
    calls.push_back("exit");
    others.push_back(c);
  };
  Fall();
  EXPECT_LT(ball->transform()->position().y, -1.0f) << "the ball fell through";
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "stay", "exit"}));
  for (engine::Collider* c : others) EXPECT_EQ(c, ball);
}

TEST_F(TriggerAreaTest, ADisabledAreaStillForwardsAndUnsetFunctionsAreSkipped) {
  int enters = 0;
  area->SetEnabled(false);
  area->onTriggerEnter = [&](engine::Collider*) { ++enters; };  // stay and exit left unset
  Fall();
  EXPECT_EQ(enters, 1) << "contact reports reach disabled behaviours too";
}
