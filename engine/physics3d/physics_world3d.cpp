/*
 * Front end to the process-wide 3D simulation settings, plus the accessors of the Collision
 * record. Layer calls go through a LayerSettings built from those settings, while ignored collider
 * pairs are kept as keys in a set. A change to a pair also queues both colliders in refilter. None
 * of the settings calls needs a simulation world to exist.
 */
#include "engine/physics3d/physics_world3d.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/detail/bullet_world.h"

namespace engine {
namespace {

LayerSettings Layers() {
  detail::Settings3D& s = detail::PhysicsSettings3D();
  return {s.layers, s.version, "PhysicsWorld3D"};
}

}  // namespace

int PhysicsWorld3D::GetLayerCollisionMask(int layer) { return Layers().GetLayerCollisionMask(layer); }

void PhysicsWorld3D::SetLayerCollisionMask(int layer, int mask) { Layers().SetLayerCollisionMask(layer, mask); }

void PhysicsWorld3D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  Layers().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld3D::GetIgnoreLayerCollision(int layerA, int layerB) { return !LayersCollide(layerA, layerB); }

bool PhysicsWorld3D::LayersCollide(int layerA, int layerB) { return Layers().LayersCollide(layerA, layerB); }

void PhysicsWorld3D::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) {
  if (!IsAlive(a) || !IsAlive(b)) {
    Debug::LogError("PhysicsWorld3D.IgnoreCollision: both colliders must exist");
    return;
  }
  detail::Settings3D& s = detail::PhysicsSettings3D();
  const std::uint64_t key = detail::ColliderPairKey(a->GetInstanceID(), b->GetInstanceID());
  // insert and erase both report whether the set really changed, so ignoring the same pair twice
  // queues the colliders once.
  if (ignore ? s.ignoredPairs.insert(key).second : s.ignoredPairs.erase(key) > 0) {
    s.refilter.push_back(a->GetInstanceID());
    s.refilter.push_back(b->GetInstanceID());
  }
}

bool PhysicsWorld3D::GetIgnoreCollision(const Collider* a, const Collider* b) {
  // A missing or destroyed collider simply gives false here, with no error logged, unlike
  // IgnoreCollision.
  if (!IsAlive(a) || !IsAlive(b)) return false;
  return detail::PhysicsSettings3D().ignoredPairs.count(detail::ColliderPairKey(a->GetInstanceID(), b->GetInstanceID())) != 0;
}

void PhysicsWorld3D::SyncTransforms() {
  // Uses the current world only if there is one and never creates it.
  if (detail::World3D* world = detail::World3D::Current()) world->SyncAll();
}

// ---- collision records ----------------------------------------------------------------------

GameObject* Collision::gameObject() const { return collider != nullptr ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider != nullptr ? collider->transform() : nullptr; }

int Collision::GetContacts(std::span<ContactPoint> out) const {
  // Copies no more than fits: four contacts into a span of two copies the first two and returns 2.
  const int n = std::min(contactCount, static_cast<int>(out.size()));
  std::copy_n(contacts, n, out.begin());
  return n;
}

}  // namespace engine
