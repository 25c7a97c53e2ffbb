/*
 * Gives the 3D physics tests a small world to build, step and read back. The fixture owns a
 * runtime and sets gravity and layer masks, its static builders place bodies in the scene, and
 * Step then drives the frames in which they move. A ContactLog added to one of those objects
 * collects the events of these frames, so a test builds first, steps next and inspects the log
 * last.
 */
#pragma once
// A runtime with a fixed 50 Hz clock and known 3D settings, plus builders for bodies.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/physics_world3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"

namespace physics3d_test {

// Serves both as the runtime's fixed step and as the length of each frame that Step feeds it,
// which keeps frames and physics steps in pace: 50 frames are one second.
constexpr float kStep = 0.02f;

class Physics3DTest : public ::testing::Test {
 protected:
  Physics3DTest() {
    engine::Physics::SetGravity({0.0f, -10.0f, 0.0f});
    // A mask of -1 has all 32 bits set, so each layer collides with every other until a test
    // changes that.
    for (int layer = 0; layer < 32; ++layer) engine::PhysicsWorld3D::SetLayerCollisionMask(layer, -1);
  }
  // The settings are process-wide: hand them back as the engine starts with them.
  ~Physics3DTest() override {
    engine::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    for (int layer = 0; layer < 32; ++layer) engine::PhysicsWorld3D::SetLayerCollisionMask(layer, -1);
  }

  engine::Runtime runtime{engine::RuntimeOptions{kStep}};

 public:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Frame(kStep);
  }

  static engine::GameObject* Make(const char* name, const engine::Vector3& at) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetPosition(at);
    return g;
  }
  // The box is 1 thick and centred half a unit below top, so its upper face lies at top: for 0 it
  // spans -1 to 0. It gets no Rigidbody and so stays put.
  static engine::BoxCollider* Floor(float top = 0.0f) {
    auto* box = Make("Floor", {0.0f, top - 0.5f, 0.0f})->AddComponent<engine::BoxCollider>();
    box->SetSize({20.0f, 1.0f, 20.0f});
    return box;
  }
  static engine::Rigidbody* Ball(const engine::Vector3& at, float radius = 0.5f) {
    engine::GameObject* g = Make("Ball", at);
    g->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return g->AddComponent<engine::Rigidbody>();
  }
  static engine::Rigidbody* Crate(const engine::Vector3& at, const engine::Vector3& size = {1.0f, 1.0f, 1.0f}) {
    engine::GameObject* g = Make("Crate", at);
    g->AddComponent<engine::BoxCollider>()->SetSize(size);
    return g->AddComponent<engine::Rigidbody>();
  }
};

// Records the 3D contact events its object receives, with its body's velocity as each fixed
// update saw it (the velocity just before the step that follows).
class ContactLog : public engine::Behaviour, public engine::ICollisionHandler, public engine::ITriggerHandler {
  ENGINE_OBJECT(ContactLog, engine::Behaviour)

 public:
  std::vector<engine::Collision> enters, exits;
  int stays = 0;
  std::vector<engine::Vector3> velocityBeforeEnter;
  // Colliders are kept as bare pointers for comparing identity; the log does not keep them alive.
  std::vector<engine::Collider*> triggerEnters, triggerExits;
  int triggerStays = 0;
  std::vector<float> jointBreaks;

  // Both vectors grow together, so index i in one belongs to index i in the other.
  void OnCollisionEnter(const engine::Collision& c) override {
    enters.push_back(c);
    velocityBeforeEnter.push_back(lastVelocity_);
  }
  void OnCollisionStay(const engine::Collision&) override { ++stays; }
  void OnCollisionExit(const engine::Collision& c) override { exits.push_back(c); }
  void OnTriggerEnter(engine::Collider* other) override { triggerEnters.push_back(other); }
  void OnTriggerStay(engine::Collider*) override { ++triggerStays; }
  void OnTriggerExit(engine::Collider* other) override { triggerExits.push_back(other); }
  void OnJointBreak(float force) { jointBreaks.push_back(force); }

  // OnJointBreak overrides nothing, so it is registered here under its name.
  static void DeclareMethods(engine::MethodTable<ContactLog>& t) { t.Add("OnJointBreak", &ContactLog::OnJointBreak); }

 protected:
  // On an object without a Rigidbody, such as the floor, lastVelocity_ keeps its initial value.
  void FixedUpdate() override {
    if (auto* rb = GetComponent<engine::Rigidbody>()) lastVelocity_ = rb->velocity();
  }

 private:
  engine::Vector3 lastVelocity_;
};

}  // namespace physics3d_test
