// Bound calls: the overload a call reaches, 3D vector constants, and events of two arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/scene/bound_event.h"

using namespace engine;

namespace {

// Records each call as text, so a test can check which overload ran, with what values and in what
// order.
class Target : public Behaviour {
  ENGINE_OBJECT(Target, Behaviour)
 public:
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit()"); }
  void HitAt(const Vector3& p) {
    calls.push_back("Hit(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + "," +
                    std::to_string(static_cast<int>(p.z)) + ")");
  }
  // std::to_string prints a float with six decimals, so 0.5 is recorded as 0.500000.
  void From(GameObject* who, float value) { calls.push_back("From(" + who->name() + "," + std::to_string(value) + ")"); }
  // HitAt is added under the name Hit too, which makes Hit a pair of overloads that can only be
  // told apart by their arguments.
  static void DeclareMethods(MethodTable<Target>& t) {
    t.Add("Hit", &Target::Hit);
    t.Add("Hit", &Target::HitAt);
    t.Add("From", &Target::From);
  }
};

// Fills in the common fields only. A test that uses a constant argument sets it on the result, as
// with vector3Argument.
BoundCall Call(Object* target, std::string method, BoundArgumentMode mode) {
  BoundCall c;
  c.target = target;
  c.method = std::move(method);
  c.mode = mode;
  return c;
}

class BoundEventTest : public ::testing::Test {
 protected:
  BoundEventTest() {
    target = GameObject::Create("target")->AddComponent<Target>();
    logId = Debug::SubscribeMain([this](const LogMessage& m) {
      if (m.type == LogType::Error) errors.push_back(m.message);
    });
  }
  // The listener captures this and writes to errors, so it must be gone before the members are
  // destroyed.
  ~BoundEventTest() override { Debug::Unsubscribe(logId); }

  // Declared first so that it exists before the constructor body creates the target object, and
  // outlives the other members.
  Runtime runtime;
  Target* target = nullptr;
  std::vector<std::string> errors;
  Debug::ListenerId logId = 0;
};

}  // namespace

TEST_F(BoundEventTest, ACallReachesTheOverloadThatTakesItsArgument) {
  BoundEvent event;
  event.calls.push_back(Call(target, "Hit", BoundArgumentMode::None));
  BoundCall at = Call(target, "Hit", BoundArgumentMode::Vector3);
  at.vector3Argument = {4, 1, 2};
  event.calls.push_back(at);
  event.calls.push_back(Call(target, "Hit", BoundArgumentMode::Dynamic));
  // The result counts the bound calls that ran. Only the Dynamic call receives 7, 8, 9; the others
  // use what was stored in them.
  EXPECT_EQ(event.Invoke(Vector3(7, 8, 9)), 3);
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Hit()", "Hit(4,1,2)", "Hit(7,8,9)"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(BoundEventTest, AnEventOfTwoArgumentsPassesBothToADynamicCall) {
  GameObject* area = GameObject::Create("area");
  BoundEvent event;
  event.calls.push_back(Call(target, "From", BoundArgumentMode::Dynamic));
  BoundCall constant = Call(target, "Hit", BoundArgumentMode::None);
  event.calls.push_back(constant);
  std::vector<std::size_t> heard;
  event.AddListener([&heard](BoundArguments args) { heard.push_back(args.size()); });
  // The area is passed as a plain Object pointer, yet it must reach the GameObject parameter of
  // From. The result is 2 because the listener is not counted.
  EXPECT_EQ(event.Invoke(static_cast<Object*>(area), 0.5f), 2);
  EXPECT_EQ(target->calls, (std::vector<std::string>{"From(area,0.500000)", "Hit()"}));
  EXPECT_EQ(heard, std::vector<std::size_t>{2});
  EXPECT_TRUE(errors.empty());
}

TEST_F(BoundEventTest, ArgumentsThatFitNoOverloadAreAnErrorAndTheOtherCallsRun) {
  BoundEvent event;
  event.calls.push_back(Call(target, "From", BoundArgumentMode::Dynamic));  // one argument for two
  event.calls.push_back(Call(target, "Hit", BoundArgumentMode::Dynamic));   // a float for a vector: ignored
  BoundCall text = Call(target, "From", BoundArgumentMode::Text);
  text.textArgument = "x";
  event.calls.push_back(text);
  // Only Hit runs, through its overload without parameters. Each of the two From calls logs one
  // error, and neither stops the calls after it.
  EXPECT_EQ(event.Invoke(1.0f), 1);
  EXPECT_EQ(target->calls, std::vector<std::string>{"Hit()"}) << "a method without parameters ignores it";
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("does not fit Target.From"), std::string::npos) << errors[0];
}
