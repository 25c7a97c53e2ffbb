#pragma once
// Private to the 3D physics .cpp files: a bounding-volume tree over every live collider's world
// box, for the scene queries. Boxes are brought up to date lazily, at the next query after any
// transform, collider or mesh changed, and only for the colliders whose pose or shape moved.
// Queries yield candidates in creation order, so ties between hits resolve as a walk of every
// collider would. Main thread only; no allocation per query once the buffers have grown.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/math/matrix4x4.h"

namespace engine {
class Collider;
class Mesh;
class MeshCollider;
}  // namespace engine

namespace engine::detail {

// One collider's place in the tree and what its box was made from.
struct QueryEntry {
  Collider* collider = nullptr;
  btDbvtNode* leaf = nullptr;
  std::uint64_t order = 0;
  bool kindKnown = false;
  const MeshCollider* meshCollider = nullptr;
  std::uint32_t shapeVersion = ~0u;
  const Mesh* mesh = nullptr;
  std::uint32_t meshVersion = ~0u;
  Matrix4x4 pose;
  Vector3 scale;
};

// A collider whose box a ray reaches, and where the ray enters that box.
struct RayCandidate {
  float enter = 0.0f;
  std::uint64_t order = 0;
  Collider* collider = nullptr;
};

class QueryTree {
 public:
  static QueryTree& Get();

  void Add(Collider* c);
  void Remove(Collider* c);
  // A collider's shape parameters changed.
  void Touch() { ++shapeChanges_; }

  // Colliders whose box (grown by `radius`) the ray reaches within maxDistance, nearest entry
  // first (then creation order). No hit on a collider is nearer than its entry.
  const std::vector<RayCandidate>& AlongRay(const Ray& ray, float maxDistance, float radius);
  // Colliders whose box overlaps `box`.
  const std::vector<Collider*>& Overlapping(const Bounds& box);

 private:
  using Entry = QueryEntry;

  void Refresh();
  void Place(Entry& e);
  const std::vector<Collider*>& Sorted();

  btDbvt tree_;
  std::vector<Entry*> meshes_;  // the mesh colliders, whose mesh may change under them
  std::vector<const btDbvtNode*> stack_;
  std::vector<Entry*> found_;
  std::vector<Collider*> result_;
  std::vector<RayCandidate> along_;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t shapeChanges_ = 0;
  std::uint64_t seenShapeChanges_ = ~0ull;
  std::uint64_t seenTransformChanges_ = ~0ull;
};

}  // namespace engine::detail
