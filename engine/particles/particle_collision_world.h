#pragma once
// What the particle simulation asks of the physics world: segment casts for the collision
// module and overlap tests for the trigger module. The engine's binding to the collider
// modules is used unless a world is set (tests set their own).
#include "engine/math/vector3.h"
#include "engine/particles/particle_modules.h"

namespace engine {

class Component;

struct ParticleWorldHit {
  Vector3 point;
  Vector3 normal;
  Component* collider = nullptr;
};

class ParticleCollisionWorld {
 public:
  virtual ~ParticleCollisionWorld() = default;

  // The first collider on the layers of layerMask crossed going from `from` to `to` (world
  // space; 2D mode ignores z). Triggers are never hit.
  virtual bool Linecast(const Vector3& from, const Vector3& to, int layerMask, ParticleSystemCollisionMode mode,
                        ParticleWorldHit& hit) const = 0;
  // Whether a particle of `radius` at the world point touches collider (a 3D or 2D collider).
  virtual bool Overlaps(const Component& collider, const Vector3& point, float radius) const = 0;

  // The world set, else the engine's binding.
  static const ParticleCollisionWorld& Current();
  // Null restores the engine's binding. The caller keeps ownership.
  static void Set(const ParticleCollisionWorld* world);
};

}  // namespace engine
