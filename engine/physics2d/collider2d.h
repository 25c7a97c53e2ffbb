#pragma once
// The base of the 2D collider shapes. A collider belongs to the nearest Rigidbody2D on its
// object or an ancestor; without one it is static scenery, moved with its transform. Its shape
// takes the object's scale, and (on a child of its body's object) its place on the body, at the
// moment the shape is built: on entering the world and on every change to the collider. A
// disabled collider, or one on an inactive object, takes no part in anything and has empty
// bounds.
#include <memory>
#include <span>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/math/vector2.h"
#include "engine/object/behaviour.h"
#include "engine/physics2d/contact_filter2d.h"
#include "engine/physics2d/physics_material2d.h"
#include "engine/physics2d/raycast_hit2d.h"

namespace engine {

class Rigidbody2D;

namespace detail {
struct Collider2DState;
}

// One convex piece of a shape in the collider's own space: a circle, or a convex polygon of
// 3..8 vertices in counter-clockwise order.
struct ShapePiece2D {
  bool circle = false;
  Vector2 center;  // circles
  float radius = 0.0f;
  std::vector<Vector2> vertices;  // polygons
};

class Collider2D : public Behaviour {
  ENGINE_OBJECT(Collider2D, Behaviour)

 public:
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // An area effector on this object acts through colliders with this flag.
  bool usedByEffector() const { return usedByEffector_; }
  void SetUsedByEffector(bool used);
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  PhysicsMaterial2D* sharedMaterial() const { return sharedMaterial_.Get(); }
  void SetSharedMaterial(PhysicsMaterial2D* material);
  // The material in effect: the collider's, else its body's, else the default.
  float friction() const;
  float bounciness() const;

  // The body this collider moves with, or null for static scenery.
  Rigidbody2D* attachedRigidbody() const;
  // World-space box around the shape (z: the object's z, no depth); empty when not simulated.
  Bounds bounds() const;

  // A ray from the attached body's position (the collider's own position for static
  // scenery), skipping every collider of that body. Hits sorted by distance; returns how
  // many were written into results.
  int Raycast(Vector2 direction, const ContactFilter2D& filter, std::span<RaycastHit2D> results,
              float distance = Mathf::Infinity) const;
  int Raycast(Vector2 direction, std::span<RaycastHit2D> results, float distance = Mathf::Infinity,
              int layerMask = -1, float minDepth = Mathf::NegativeInfinity,
              float maxDepth = Mathf::Infinity) const;

  // The shape as convex pieces in the collider's own space, offset included.
  virtual void GetShapePieces(std::vector<ShapePiece2D>& out) const = 0;

  template <class V>
  void Visit(V& v) {
    v("isTrigger", isTrigger_);
    v("usedByEffector", usedByEffector_);
    v("offset", offset_);
    v("sharedMaterial", sharedMaterial_);
  }

  detail::Collider2DState* state() const { return state_.get(); }

 protected:
  Collider2D();
  // Call after any change to the shape: it is rebuilt before the next step or query.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool isTrigger_ = false;
  bool usedByEffector_ = false;
  Vector2 offset_;
  Handle<PhysicsMaterial2D> sharedMaterial_;
  std::unique_ptr<detail::Collider2DState> state_;
};

}  // namespace engine
