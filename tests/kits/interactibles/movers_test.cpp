/*
 * Runs four movers side by side for one second and checks a steady turn, a bob around the start
 * height, a look direction and a fixed turn per tick.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kits/interactibles/movers.h"
#include "tests/kits/interactibles/prop_test_support.h"

using namespace zanthe;
using namespace zanthe::prop_test;

namespace {

class Spinner : public MasterBehaviour {
  ENGINE_OBJECT(Spinner, MasterBehaviour)
 public:
  Helix* helix = nullptr;
  // Helix is a sub-component and not a component of its own, so this behaviour hosts it and lends
  // it the transform to turn.
  void Init() override { InitSubComponent(helix)->transform = transform(); }
};

using MoversTest = PropTest;

}  // namespace

TEST_F(MoversTest, TheMoversTurnBobAndFaceAway) {
  auto* rotate = engine::GameObject::Create("rotate")->AddComponent<Rotate>();
  rotate->rotation = {0, 0, 90};
  auto* bob = engine::GameObject::Create("bob")->AddComponent<WaveBobMovement>();
  bob->transform()->SetLocalPosition({0, 3, 0});
  bob->moveDistance = 2.0f;
  auto* look = engine::GameObject::Create("look")->AddComponent<LookAtTransform>();
  look->transform()->SetPosition({0, 0, 5});
  look->targetTransform = engine::GameObject::Create("target")->transform();
  auto* spinner = engine::GameObject::Create("helix")->AddComponent<Spinner>();
  Frames(50);  // 1 s
  // One 0.02 s tick turns 1.8 degrees, so the tolerance of 2 allows for about one tick more or
  // less.
  EXPECT_NEAR(rotate->transform()->localEulerAngles().z, 90.0f, 2.0f) << "degrees a second";
  const float t = engine::Time::time();
  EXPECT_NEAR(bob->transform()->localPosition().y, 3.0f + std::sin(t) * 2.0f, 1e-3f);
  EXPECT_NEAR(engine::Vector3::Distance(look->transform()->forward(), {0, 0, 1}), 0.0f, 1e-4f) << "away from the target";
  const float before = spinner->transform()->localEulerAngles().y;
  Frame();
  // Wraps the difference into 0 to 360: from 300 to 40 degrees gives 40 - 300 + 360 = 100.
  const float turned = std::fmod(spinner->transform()->localEulerAngles().y - before + 360.0f, 360.0f);
  EXPECT_NEAR(turned, 100.0f, 0.1f) << "a fixed angle each tick";
}
