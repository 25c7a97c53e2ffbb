/*
 * Does the shape-independent half of a collider's work: it checks that a query may run, then
 * leaves the geometry to the virtual shape functions of the concrete kinds. Construction and
 * destruction keep the process-wide list and the query tree in step, while shape and trigger
 * changes bump a version and touch the tree so that stale copies can be noticed.
 */
#include "engine/physics3d/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/detail/query_tree.h"
#include "engine/render/mesh_filter.h"

namespace engine {
namespace {

std::vector<Collider*>& Registry() {
  // Allocated once and never freed, so a collider destroyed during static teardown can still take
  // itself off the list.
  static auto* all = new std::vector<Collider*>;
  return *all;
}

constexpr int kMaxSweepSteps = 256;

}  // namespace

Transform* RaycastHit::transform() const { return collider != nullptr ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider != nullptr ? collider->attachedRigidbody() : nullptr; }

Collider::Collider() {
  Registry().push_back(this);
  detail::QueryTree::Get().Add(this);
}

Collider::~Collider() {
  detail::QueryTree::Get().Remove(this);
  auto& all = Registry();
  // std::remove keeps the remaining colliders in order, which All() promises.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Collider::ShapeChanged() {
  // Stops a later Awake from replacing this shape with one fitted to the mesh.
  shapeSet_ = true;
  ++shapeVersion_;
  detail::QueryTree::Get().Touch();
}

void Collider::Awake() {
  if (fromData_ || shapeSet_) return;
  const MeshFilter* filter = GetComponent<MeshFilter>();
  const Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
  if (mesh != nullptr && mesh->vertexCount() > 0) FitTo(mesh->bounds());
}

const std::vector<Collider*>& Collider::All() { return Registry(); }

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ++shapeVersion_;
  detail::QueryTree::Get().Touch();
}

bool Collider::IsQueryable() const { return !IsDestroyed() && gameObject() != nullptr && isActiveAndEnabled(); }

Vector3 Collider::WorldPosition() const { return transform() != nullptr ? transform()->position() : Vector3{}; }
Quaternion Collider::WorldRotation() const {
  return transform() != nullptr ? transform()->rotation() : Quaternion::Identity();
}
Vector3 Collider::WorldScale() const { return transform() != nullptr ? transform()->lossyScale() : Vector3::One(); }

Bounds Collider::bounds() const { return IsQueryable() ? WorldBounds() : Bounds{}; }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  // Written as !(x >= 0) so that a NaN distance is refused too. The direction is expected to be
  // unit length; the 0.5 bound turns away a zero one.
  if (!IsQueryable() || !(maxDistance >= 0.0f) || ray.direction.SqrMagnitude() < 0.5f) return false;
  if (ContainsPoint(ray.origin)) return false;
  // Works on a local hit, so the caller's stays untouched on a miss.
  RaycastHit h;
  if (!RaycastShape(ray, maxDistance, h) || !(h.distance <= maxDistance)) return false;
  h.collider = const_cast<Collider*>(this);
  hit = h;
  return true;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
  if (!IsQueryable() || ContainsPoint(point)) return point;
  return ClosestPointShape(point);
}

bool Collider::OverlapsSphere(const Vector3& center, float radius) const {
  if (!IsQueryable()) return false;
  if (ContainsPoint(center)) return true;
  return (ClosestPointShape(center) - center).SqrMagnitude() <= radius * radius;
}

// Conservative advancement: step the sphere forward by its clearance until it touches.
bool Collider::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance) const {
  if (!(radius > 0.0f)) return Raycast(ray, hit, maxDistance);
  if (!IsQueryable() || !(maxDistance >= 0.0f) || ray.direction.SqrMagnitude() < 0.5f) return false;
  if (OverlapsSphere(ray.origin, radius)) return false;
  // The contact tolerance grows with large spheres: radius 0.5 gives 1e-5, radius 10 gives 1e-4.
  const float epsilon = 1e-5f * std::max(1.0f, radius);
  float t = 0.0f;
  for (int step = 0; step < kMaxSweepSteps && t <= maxDistance; ++step) {
    const Vector3 p = ray.GetPoint(t);
    const Vector3 q = ClosestPointShape(p);
    const float gap = (q - p).Magnitude() - radius;
    if (gap <= epsilon) {
      hit.point = q;
      hit.normal = (p - q).Normalized();
      hit.distance = t;
      hit.collider = const_cast<Collider*>(this);
      return true;
    }
    // Nothing on the shape is nearer than the gap, so this step cannot jump past it. A sphere of
    // radius 1 heading straight at a wall 5 away moves 4, then finds no gap and reports distance
    // 4. A sweep that uses up its steps counts as a miss.
    t += gap;
  }
  return false;
}

}  // namespace engine
