#include "engine/physics3d/physics_world3d.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/detail/bullet_world.h"

namespace engine {
namespace {

bool ValidLayer(int layer, const char* where) {
  if (layer >= 0 && layer < 32) return true;
  Debug::LogError(std::string("PhysicsWorld3D.") + where + ": layer " + std::to_string(layer) + " is not in 0..31");
  return false;
}

}  // namespace

int PhysicsWorld3D::GetLayerCollisionMask(int layer) {
  if (!ValidLayer(layer, "GetLayerCollisionMask")) return 0;
  return static_cast<int>(detail::PhysicsSettings3D().layers.masks[layer]);
}

void PhysicsWorld3D::SetLayerCollisionMask(int layer, int mask) {
  if (!ValidLayer(layer, "SetLayerCollisionMask")) return;
  detail::Settings3D& s = detail::PhysicsSettings3D();
  s.layers.SetMask(layer, static_cast<std::uint32_t>(mask));
  ++s.version;
}

void PhysicsWorld3D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA, "IgnoreLayerCollision") || !ValidLayer(layerB, "IgnoreLayerCollision")) return;
  detail::Settings3D& s = detail::PhysicsSettings3D();
  s.layers.Set(layerA, layerB, !ignore);
  ++s.version;
}

bool PhysicsWorld3D::GetIgnoreLayerCollision(int layerA, int layerB) { return !LayersCollide(layerA, layerB); }

bool PhysicsWorld3D::LayersCollide(int layerA, int layerB) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return detail::PhysicsSettings3D().layers.Collide(layerA, layerB);
}

void PhysicsWorld3D::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) {
  if (!IsAlive(a) || !IsAlive(b)) {
    Debug::LogError("PhysicsWorld3D.IgnoreCollision: both colliders must exist");
    return;
  }
  detail::Settings3D& s = detail::PhysicsSettings3D();
  const std::uint64_t key = detail::ColliderPairKey(a->GetInstanceID(), b->GetInstanceID());
  if (ignore ? s.ignoredPairs.insert(key).second : s.ignoredPairs.erase(key) > 0) {
    s.refilter.push_back(a->GetInstanceID());
    s.refilter.push_back(b->GetInstanceID());
  }
}

bool PhysicsWorld3D::GetIgnoreCollision(const Collider* a, const Collider* b) {
  if (!IsAlive(a) || !IsAlive(b)) return false;
  return detail::PhysicsSettings3D().ignoredPairs.count(detail::ColliderPairKey(a->GetInstanceID(), b->GetInstanceID())) != 0;
}

void PhysicsWorld3D::SyncTransforms() {
  if (detail::World3D* world = detail::World3D::Current()) world->SyncAll();
}

// ---- collision records ----------------------------------------------------------------------

GameObject* Collision::gameObject() const { return collider != nullptr ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider != nullptr ? collider->transform() : nullptr; }

int Collision::GetContacts(std::span<ContactPoint> out) const {
  const int n = std::min(contactCount, static_cast<int>(out.size()));
  std::copy_n(contacts, n, out.begin());
  return n;
}

}  // namespace engine
