#pragma once
// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z): total `height` including the
// two caps, `radius` around the axis. The height scales by the axis' scale component, the
// radius by the larger of the other two; a height below twice the radius makes a sphere.
#include "engine/physics3d/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  ENGINE_OBJECT(CapsuleCollider, Collider)

 public:
  CapsuleCollider() = default;

  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c) { center_ = c, ShapeChanged(); }
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  // 0, 1 or 2; other values are refused (kept as they were).
  int direction() const { return direction_; }
  void SetDirection(int axis);

  // The segment between the cap centres and the radius, in world space.
  void WorldSegment(Vector3& a, Vector3& b, float& radius) const;

  template <class V>
  void Visit(V& v) {
    Collider::Visit(v);
    v("center", center_);
    v("radius", radius_);
    v("height", height_);
    v("direction", direction_);
  }

 protected:
  // Along the mesh's longest axis (y first, then x, on ties).
  void FitTo(const Bounds& mesh) override;
  Bounds WorldBounds() const override;
  bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  Vector3 ClosestPointShape(const Vector3& point) const override;
  bool ContainsPoint(const Vector3& point) const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
