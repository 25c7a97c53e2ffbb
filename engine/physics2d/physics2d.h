#pragma once
// Process-wide 2D physics settings (kept across scenes and worlds), the 32-layer collision
// matrix and the scene queries. Queries write into caller buffers and return how many results
// they wrote; they see every transform change made before them. A query that starts inside a
// collider reports that collider (at distance 0 for rays).
#include <span>

#include "engine/math/vector2.h"
#include "engine/physics2d/contact_filter2d.h"
#include "engine/physics2d/raycast_hit2d.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr int kIgnoreRaycastLayer = 1 << 2;
  static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;

  // World units per second squared.
  static Vector2 gravity();
  static void SetGravity(Vector2 gravity);
  // Contacts slower than this (world units per second) do not bounce.
  static float velocityThreshold();
  static void SetVelocityThreshold(float speed);
  // Degrees a body may turn in one step; faster spins are slowed to it after each step.
  static float maxRotationSpeed();
  static void SetMaxRotationSpeed(float degreesPerStep);

  // The layers `layer` collides with (bit n = layer n). The matrix stays symmetric: setting a
  // row sets the matching column.
  static int GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, int mask);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static bool LayersCollide(int layerA, int layerB);

  // Moves every body to its transform now (queries and steps do this themselves).
  static void SyncTransforms();

  // Colliders overlapping the circle, in creation order.
  static int OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter,
                           std::span<Collider2D*> results);
  static int OverlapCircle(Vector2 point, float radius, std::span<Collider2D*> results,
                           int layerMask = kDefaultRaycastLayers, float minDepth = Mathf::NegativeInfinity,
                           float maxDepth = Mathf::Infinity);
  // The first collider (in creation order) overlapping the circle, or null.
  static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = kDefaultRaycastLayers,
                                   float minDepth = Mathf::NegativeInfinity, float maxDepth = Mathf::Infinity);

  // Hits sorted by distance; one per collider.
  static int Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter,
                     std::span<RaycastHit2D> results, float distance = Mathf::Infinity);
  static int Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results,
                     float distance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                     float minDepth = Mathf::NegativeInfinity, float maxDepth = Mathf::Infinity);
  // The nearest hit; reads false when nothing was hit.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                              int layerMask = kDefaultRaycastLayers, float minDepth = Mathf::NegativeInfinity,
                              float maxDepth = Mathf::Infinity);

  // The filter that layer-mask queries use: triggers included, the mask and depth range set.
  static ContactFilter2D MaskFilter(int layerMask, float minDepth, float maxDepth);
};

}  // namespace engine
