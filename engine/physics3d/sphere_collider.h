#pragma once
// A sphere of `radius` around `center` (local space); the radius scales by the largest
// component of the world scale.
#include "engine/physics3d/collider.h"

namespace engine {

class SphereCollider : public Collider {
  ENGINE_OBJECT(SphereCollider, Collider)

 public:
  SphereCollider() = default;

  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c, ShapeChanged(); }
  float radius() const { return radius_; }
  // Negative radii are taken as their magnitude.
  void SetRadius(float r);

  Vector3 WorldCenter() const;
  float WorldRadius() const;

  template <class V>
  void Visit(V& v) {
    Collider::Visit(v);
    v("center", center_);
    v("radius", radius_);
  }

 protected:
  void FitTo(const Bounds& mesh) override;
  Bounds WorldBounds() const override;
  bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  Vector3 ClosestPointShape(const Vector3& point) const override;
  bool ContainsPoint(const Vector3& point) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
