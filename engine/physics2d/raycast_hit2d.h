#pragma once
// One result of a 2D ray cast. A ray that starts inside a collider reports it at distance 0,
// at the origin, with the normal facing back along the ray.
#include "engine/math/vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0.0f;  // world units from the origin
  float fraction = 0.0f;  // distance over the cast length

  explicit operator bool() const { return collider != nullptr; }
  // The collider's body, or null for static scenery.
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
};

}  // namespace engine
