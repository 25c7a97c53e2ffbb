#pragma once
// A runtime with a fixed 50 Hz clock and known world settings, plus builders for 2D bodies.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"

namespace physics2d_test {

constexpr float kStep = 0.02f;

class Physics2DTest : public ::testing::Test {
 protected:
  Physics2DTest() {
    engine::Physics2D::SetGravity({0.0f, -10.0f});
    engine::Physics2D::SetVelocityThreshold(1.0f);
    engine::Physics2D::SetMaxRotationSpeed(360.0f);
    for (int layer = 0; layer < 32; ++layer) engine::Physics2D::SetLayerCollisionMask(layer, -1);
  }
  // The settings are process-wide: hand them back as the engine starts with them.
  ~Physics2DTest() override {
    engine::Physics2D::SetGravity({0.0f, -9.81f});
    engine::Physics2D::SetVelocityThreshold(1.0f);
    engine::Physics2D::SetMaxRotationSpeed(360.0f);
    for (int layer = 0; layer < 32; ++layer) engine::Physics2D::SetLayerCollisionMask(layer, -1);
  }

  engine::Runtime runtime{engine::RuntimeOptions{kStep}};

 public:
  // One frame of exactly one fixed step.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Frame(kStep);
  }

  static engine::GameObject* Make(const char* name, engine::Vector2 at) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetPosition(engine::Vector3(at.x, at.y, 0.0f));
    return g;
  }
  // A static box: scenery without a body.
  static engine::BoxCollider2D* Wall(engine::Vector2 at, engine::Vector2 size) {
    return Make("Wall", at)->AddComponent<engine::BoxCollider2D>(size);
  }
  static engine::Rigidbody2D* Body(const char* name, engine::Vector2 at) {
    return Make(name, at)->AddComponent<engine::Rigidbody2D>();
  }
  static engine::Rigidbody2D* Ball(engine::Vector2 at, float radius = 0.5f) {
    engine::Rigidbody2D* rb = Body("Ball", at);
    rb->gameObject()->AddComponent<engine::CircleCollider2D>(radius);
    return rb;
  }
  static engine::Rigidbody2D* Crate(engine::Vector2 at, engine::Vector2 size = {1.0f, 1.0f}) {
    engine::Rigidbody2D* rb = Body("Crate", at);
    rb->gameObject()->AddComponent<engine::BoxCollider2D>(size);
    return rb;
  }
};

// Records every collision its object receives, with the body's velocity seen in each fixed
// update (the velocity just before the step that follows).
class CollisionLog : public engine::Behaviour, public engine::ICollisionHandler2D {
  ENGINE_OBJECT(CollisionLog, engine::Behaviour)

 public:
  std::vector<engine::Collision2D> hits;
  std::vector<engine::Vector2> velocityBeforeHit;
  std::function<void(const engine::Collision2D&)> onHit;

  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    hits.push_back(c);
    velocityBeforeHit.push_back(lastVelocity_);
    if (onHit) onHit(c);
  }

 protected:
  void FixedUpdate() override {
    if (auto* rb = GetComponent<engine::Rigidbody2D>()) lastVelocity_ = rb->velocity();
  }

 private:
  engine::Vector2 lastVelocity_;
};

}  // namespace physics2d_test
