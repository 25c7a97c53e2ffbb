#pragma once
// Scene queries against every live 3D collider, geometry only (no simulation needed), through a
// tree of the colliders' world boxes; only the list-returning forms allocate (their result).
// Colliders that are disabled, on inactive objects or pending destruction are never hit; nor is
// a collider a ray (or swept sphere) starts inside. Layer masks select by the object's layer.
// Triggers are hit unless queriesHitTriggers is off or the call says otherwise.
#include <limits>
#include <span>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/physics3d/collider.h"
#include "engine/scene/layer_mask.h"

namespace engine {

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int DefaultRaycastLayers = LayerMask::kDefaultRaycastLayers;
  static constexpr int AllLayers = LayerMask::kAllLayers;

  // The nearest hit within maxDistance.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // One hit per collider, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // A sphere of radius swept along the ray; colliders it overlaps at the start are left out.
  static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = kInfinity,
                                               int layerMask = DefaultRaycastLayers,
                                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Colliders touching the sphere, written into results (nearest centre first when there are
  // more than fit); returns how many were written.
  static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   int layerMask = AllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  static bool queriesHitTriggers() { return queriesHitTriggers_; }
  static void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // World gravity in m/s^2 (from the project settings); the simulation reads it.
  static Vector3 gravity() { return gravity_; }
  static void SetGravity(const Vector3& g) { gravity_ = g; }

 private:
  static inline bool queriesHitTriggers_ = true;
  static inline Vector3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
