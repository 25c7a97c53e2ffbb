#pragma once
// A box of `size` around `center`, both in the object's local space.
#include "engine/physics3d/collider.h"

namespace engine {

class BoxCollider : public Collider {
  ENGINE_OBJECT(BoxCollider, Collider)

 public:
  BoxCollider() = default;

  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c, ShapeChanged(); }
  // Negative components are taken as their magnitude.
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& s);

  template <class V>
  void Visit(V& v) {
    Collider::Visit(v);
    v("center", center_);
    v("size", size_);
  }

 protected:
  void FitTo(const Bounds& mesh) override;
  Bounds WorldBounds() const override;
  bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  Vector3 ClosestPointShape(const Vector3& point) const override;
  bool ContainsPoint(const Vector3& point) const override;

 private:
  Vector3 HalfExtents() const;  // world-scaled
  Vector3 center_;
  Vector3 size_ = Vector3::One();
};

}  // namespace engine
