#pragma once
// What a behaviour learns when two 2D colliders start touching. Delivered after the physics
// step that found the contact, never from inside the solver, to every behaviour implementing
// ICollisionHandler2D on the collider's object (and on its body's object when that differs).
// Disabled behaviours of active objects receive it too.
#include <span>

#include "engine/math/vector2.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;  // unit, pointing from the other collider towards this one
  float separation = 0.0f;
};

struct Collision2D {
  Collider2D* collider = nullptr;         // the other collider
  Collider2D* otherCollider = nullptr;    // this object's collider
  Rigidbody2D* rigidbody = nullptr;       // the other body; null for static scenery
  Rigidbody2D* otherRigidbody = nullptr;  // this collider's body
  // The other body's velocity minus this body's, both as they were before the solver ran.
  Vector2 relativeVelocity;
  int contactCount = 0;
  ContactPoint2D contacts[2];

  GameObject* gameObject() const;  // the other collider's object
  Transform* transform() const;
  // Copies up to out.size() contact points; returns how many were copied.
  int GetContacts(std::span<ContactPoint2D> out) const;
};

class ICollisionHandler2D {
 public:
  virtual ~ICollisionHandler2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D& collision) = 0;
};

}  // namespace engine
