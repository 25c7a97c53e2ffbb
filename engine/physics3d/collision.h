#pragma once
// What behaviours learn about 3D contacts, after the physics step that found them (never from
// inside the solver). Delivered to every component implementing the handler interfaces on the
// collider's object, and on its body's object when that differs; disabled behaviours of active
// objects receive them too. Exit and stay events need both colliders still alive.
#include <span>

#include "engine/math/vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // unit, pointing from the other collider towards this one
  float separation = 0.0f;
};

struct Collision {
  Collider* collider = nullptr;       // the other collider
  Collider* thisCollider = nullptr;
  Rigidbody* rigidbody = nullptr;     // the other collider's body; null for static scenery
  // The other body's velocity minus this body's, both as they were before the step.
  Vector3 relativeVelocity;
  int contactCount = 0;  // 0 for exits
  ContactPoint contacts[4];

  GameObject* gameObject() const;  // the other collider's object
  Transform* transform() const;
  int GetContacts(std::span<ContactPoint> out) const;
};

class ICollisionHandler {
 public:
  virtual ~ICollisionHandler() = default;
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

// `other` is the collider on the far side of the trigger contact.
class ITriggerHandler {
 public:
  virtual ~ITriggerHandler() = default;
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
};

}  // namespace engine
