#pragma once
// 3D collider shapes as geometry: world bounds, single-collider ray tests, closest points and
// sphere sweeps, with no simulation. The rigid-body module attaches bodies to these and reads
// the shape; the scene queries in physics.h walk every live collider.
//
// Contracts shared by every shape:
//  - Raycast: a ray that starts inside (or on) the shape does not hit it; a disabled collider
//    or one on an inactive object is never hit. maxDistance is in world units along the ray.
//  - ClosestPoint: the world point of the shape nearest p; p itself when p is inside, and
//    when the collider is not queryable (disabled, inactive).
//  - bounds: a zero box at the origin when the collider is not queryable.
//  - Fitting: a box, sphere or capsule added by code to an object whose mesh filter holds a mesh
//    takes its centre and size from the mesh's bounds when it wakes, unless its shape was set
//    before that; one whose fields came from data (a scene, a copy) keeps them.
//  - Scale: the transform's lossy scale applies; shapes that cannot follow a non-uniform scale
//    (spheres, capsule radii) take the largest scale component that applies to them.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/object/behaviour.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

namespace detail {
class QueryTree;
struct QueryEntry;
}  // namespace detail

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;

  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

class Collider : public Behaviour {
  ENGINE_OBJECT(Collider, Behaviour)

 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // World axis-aligned box around the shape.
  Bounds bounds() const;
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity()) const;
  Vector3 ClosestPoint(const Vector3& point) const;
  // The first contact of a sphere of `radius` swept along ray within maxDistance; a sphere
  // that already overlaps the shape at the start does not hit it. hit.point lies on the shape.
  bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance) const;
  // Whether the sphere touches or overlaps the shape.
  bool OverlapsSphere(const Vector3& center, float radius) const;

  // Filled by the rigid-body module (the body on this object or a parent); null otherwise.
  // The module clears it when the body goes away.
  Rigidbody* attachedRigidbody() const { return attachedRigidbody_; }
  void SetAttachedRigidbody(Rigidbody* body) { attachedRigidbody_ = body; }

  // Bumped by every change to the shape's parameters or trigger flag (for the simulation to
  // rebuild its copy).
  std::uint32_t shapeVersion() const { return shapeVersion_; }

  // Usable by queries now: alive, enabled, active in the hierarchy.
  bool IsQueryable() const;

  template <class V>
  void Visit(V& v) {
    fromData_ = true;
    v("isTrigger", isTrigger_);
  }

  // Every live collider, in creation order.
  static const std::vector<Collider*>& All();

 protected:
  Collider();
  void ShapeChanged();
  void Awake() override;
  // The shape fitted to a mesh's local bounds (see the contracts above).
  virtual void FitTo(const Bounds& /*mesh*/) {}

  // Shape geometry in world space, called only when IsQueryable().
  virtual Bounds WorldBounds() const = 0;
  // Nearest entry along the ray (origin outside the shape), normal outward.
  virtual bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
  virtual Vector3 ClosestPointShape(const Vector3& point) const = 0;
  virtual bool ContainsPoint(const Vector3& point) const = 0;

  // The owner's world pose and scale (identity when off-scene).
  Vector3 WorldPosition() const;
  Quaternion WorldRotation() const;
  Vector3 WorldScale() const;

 private:
  friend class detail::QueryTree;
  detail::QueryEntry* queryEntry_ = nullptr;
  Rigidbody* attachedRigidbody_ = nullptr;
  std::uint32_t shapeVersion_ = 0;
  bool isTrigger_ = false;
  bool fromData_ = false;
  bool shapeSet_ = false;
};

}  // namespace engine
