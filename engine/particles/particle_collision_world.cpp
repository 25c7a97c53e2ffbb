/*
 * Answers the particle simulation's collider questions through the 3D or 2D physics queries. A
 * cast picks its dimension from the collision mode, an overlap test from the collider's own type,
 * and hits from both come back as a ParticleWorldHit. Current hands out this binding unless Set
 * has installed another world in the shared pointer.
 */
#include "engine/particles/particle_collision_world.h"

#include <array>
#include <span>

#include "engine/math/geometry.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics.h"

namespace engine {
namespace {

// The engine's binding: the 3D scene queries and collider shapes, or the 2D world.
class PhysicsWorld final : public ParticleCollisionWorld {
 public:
  bool Linecast(const Vector3& from, const Vector3& to, int layerMask, ParticleSystemCollisionMode mode,
                ParticleWorldHit& hit) const override {
    return mode == ParticleSystemCollisionMode::Collision2D ? Linecast2D(from, to, layerMask, hit)
                                                            : Linecast3D(from, to, layerMask, hit);
  }

  bool Overlaps(const Component& collider, const Vector3& point, float radius) const override {
    if (const auto* c = ComponentCast<Collider>(const_cast<Component*>(&collider))) {
      if (!c->IsQueryable()) return false;
      // A closest point equal to the tested point gives distance 0, so it counts as touching even
      // with radius 0.
      return Vector3::Distance(c->ClosestPoint(point), point) <= radius;
    }
    if (auto* c2 = ComponentCast<Collider2D>(const_cast<Component*>(&collider))) {
      if (!c2->isActiveAndEnabled()) return false;
      ContactFilter2D filter;
      // The collider asked about may itself be a trigger, so triggers must be among the results
      // searched below.
      filter.useTriggers = true;
      std::array<Collider2D*, 64> found{};
      // Box2D needs a circle with some size to test a point.
      const int n = Physics2D::OverlapCircle(Vector2(point.x, point.y), std::max(radius, 1e-4f), filter, found);
      for (int i = 0; i < n; ++i) {
        if (found[i] == c2) return true;
      }
    }
    return false;
  }

 private:
  static bool Linecast3D(const Vector3& from, const Vector3& to, int layerMask, ParticleWorldHit& hit) {
    const float length = Vector3::Distance(from, to);
    // Written as a negation so that a NaN length is refused along with zero, which would leave the
    // ray no direction.
    if (!(length > 0.0f)) return false;
    RaycastHit h;
    if (!Physics::Raycast(Ray(from, to - from), h, length, layerMask, QueryTriggerInteraction::Ignore)) return false;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.collider = h.collider;
    return true;
  }

  static bool Linecast2D(const Vector3& from, const Vector3& to, int layerMask, ParticleWorldHit& hit) {
    const Vector2 a(from.x, from.y), b(to.x, to.y);
    const float length = Vector2::Distance(a, b);
    if (!(length > 0.0f)) return false;
    ContactFilter2D filter;
    filter.SetLayerMask(layerMask);
    std::array<RaycastHit2D, 8> hits{};
    const int n = Physics2D::Raycast(a, b - a, filter, hits, length);
    for (int i = 0; i < n; ++i) {
      // A particle resting in a collider is not stopped by it again.
      if (hits[i].distance <= 0.0f) continue;
      // The first hit at a positive distance wins, in the order Raycast filled them. 2D results
      // carry no depth, so a cast starting at z = 5 reports its point at z = 5.
      hit.point = Vector3(hits[i].point.x, hits[i].point.y, from.z);
      hit.normal = Vector3(hits[i].normal.x, hits[i].normal.y, 0.0f);
      hit.collider = hits[i].collider;
      return true;
    }
    return false;
  }
};

const ParticleCollisionWorld* gWorld = nullptr;

}  // namespace

const ParticleCollisionWorld& ParticleCollisionWorld::Current() {
  static const PhysicsWorld physics;
  return gWorld != nullptr ? *gWorld : physics;
}

// Only the pointer is kept, so the world must stay alive until another call replaces it or passes
// null.
void ParticleCollisionWorld::Set(const ParticleCollisionWorld* world) { gWorld = world; }

}  // namespace engine
