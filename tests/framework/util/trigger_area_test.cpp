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

// Used both in the runtime's options and for each Frame call, so the two cannot drift apart.
constexpr float kStep = 0.02f;

// Notes what the area's delegates report, for the tests to compare after the fall.
class AreaListener : public engine::Behaviour {
  ENGINE_OBJECT(AreaListener, engine::Behaviour)

 public:
  std::vector<std::string> calls;
  std::vector<engine::Collider*> others;
  void OnEnter(engine::Collider* c) { Hear("enter", c); }
  void OnStay(engine::Collider* c) { Hear("stay", c); }
  void OnExit(engine::Collider* c) { Hear("exit", c); }

 private:
  // Equal calls in a row are stored once, because stay is reported again and again for as long as
  // the ball is inside and the count depends on its speed. The colliders are kept for every call,
  // so each repeat can still be checked.
  void Hear(const char* what, engine::Collider* c) {
    if (calls.empty() || calls.back() != what) calls.push_back(what);
    others.push_back(c);
  }
};

class TriggerAreaTest : public ::testing::Test {
 protected:
  // Sets a trigger box one unit high at the origin, from y = -0.5 to 0.5, and a ball of radius
  // 0.25 at y = 3. The ball starts well clear of the box, so tests can attach or destroy listeners
  // before the first contact.
  TriggerAreaTest() {
    engine::GameObject* areaObject = engine::GameObject::Create("Area");
    box = areaObject->AddComponent<engine::BoxCollider>();
    box->SetSize({4, 1, 4});
    // As a trigger the box reports contacts without stopping the ball; a solid box would catch it
    // and there would be no exit.
    box->SetIsTrigger(true);
    area = areaObject->AddComponent<zanthe::TriggerArea>();
    engine::GameObject* ballObject = engine::GameObject::Create("Ball");
    ballObject->transform()->SetPosition({0, 3, 0});
    ball = ballObject->AddComponent<engine::SphereCollider>();
    ball->SetRadius(0.25f);
    // The body is what makes the ball fall. The area has none and stays where it is.
    ballObject->AddComponent<engine::Rigidbody>();
  }
  // 100 frames of 0.02 make two seconds, long enough to fall through the box and well below it.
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
  auto* listener = engine::GameObject::Create("Listener")->AddComponent<AreaListener>();
  area->onTriggerEnter = engine::Bind<&AreaListener::OnEnter>(listener);
  area->onTriggerStay = engine::Bind<&AreaListener::OnStay>(listener);
  area->onTriggerExit = engine::Bind<&AreaListener::OnExit>(listener);
  Fall();
  // Guards the check that follows: a ball that had come to rest in the box would never report an
  // exit.
  EXPECT_LT(ball->transform()->position().y, -1.0f) << "the ball fell through";
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"enter", "stay", "exit"}));
  for (engine::Collider* c : listener->others) EXPECT_EQ(c, ball);
}

TEST_F(TriggerAreaTest, ADisabledAreaStillForwardsAndUnsetMethodsAreSkipped) {
  auto* listener = engine::GameObject::Create("Listener")->AddComponent<AreaListener>();
  area->SetEnabled(false);
  area->onTriggerEnter = engine::Bind<&AreaListener::OnEnter>(listener);  // stay and exit left unset
  Fall();
  // The ball also stays and leaves, so this shows as well that an event without a bound method
  // passes without a call.
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"enter"})) << "contact reports reach disabled behaviours too";
}

TEST_F(TriggerAreaTest, AListenerThatHasGoneIsNotCalled) {
  auto* listener = engine::GameObject::Create("Listener")->AddComponent<AreaListener>();
  area->onTriggerEnter = engine::Bind<&AreaListener::OnEnter>(listener);
  engine::Object::Destroy(listener->gameObject());
  // One frame lets the destruction take effect while the ball is still far above the area, so the
  // contact happens with the listener already gone.
  runtime.Frame(kStep);
  Fall();  // must not reach the destroyed listener (ASan would see it)
  SUCCEED();
}
