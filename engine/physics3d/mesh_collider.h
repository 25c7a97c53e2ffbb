#pragma once
// A triangle mesh in the object's local space (the shared mesh; at wake, the mesh filter's when
// none is set). Rays hit front faces only (clockwise seen from outside, the mesh convention),
// so a ray starting inside a closed mesh does not hit it. ClosestPoint returns the point itself
// for points inside a closed mesh, else the nearest surface point. The tests go through a
// bounding-volume tree of the triangles in the mesh's own space, rebuilt when the mesh changes.
#include <memory>

#include "engine/physics3d/collider.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshCollider : public Collider {
  ENGINE_OBJECT(MeshCollider, Collider)

 public:
  MeshCollider();
  ~MeshCollider() override;

  Mesh* sharedMesh() const;
  void SetSharedMesh(Mesh* mesh);
  // Only stored: ray tests use the triangles either way.
  bool convex() const { return convex_; }
  void SetConvex(bool convex) { convex_ = convex, ShapeChanged(); }

  template <class V>
  void Visit(V& v) {
    Collider::Visit(v);
    v("sharedMesh", mesh_);
    v("convex", convex_);
  }

 protected:
  void Awake() override;
  Bounds WorldBounds() const override;
  bool RaycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
  Vector3 ClosestPointShape(const Vector3& point) const override;
  bool ContainsPoint(const Vector3& point) const override;

 private:
  struct Tree;
  Mesh* MeshInUse() const;
  // The tree of the mesh in use, or null without one.
  const Tree* TreeInUse() const;
  Handle<Mesh> mesh_;
  mutable std::unique_ptr<Tree> tree_;
  bool convex_ = false;
};

}  // namespace engine
