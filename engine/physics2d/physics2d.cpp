/*
 * Implements the Physics2D settings, layer matrix and scene queries, plus the accessors of
 * collision records. Settings live in one shared detail::Settings() object, so they can be read
 * and set with no world in existence. Each query goes through QueryWorld, which prepares the
 * current world first, and the short overloads narrow down to the ones taking a ContactFilter2D,
 * which hand the work to the detail functions. Without a world, queries find nothing.
 */
#include "engine/physics2d/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/detail/box2d_queries.h"
#include "engine/physics2d/detail/box2d_world.h"

namespace engine {
namespace {

// Built afresh from the shared settings on each call, so no layer state is held in this class.
LayerSettings Layers() {
  detail::Settings2D& s = detail::Settings();
  return {s.layers, s.version, "Physics2D"};
}

// The world, ready for a query; null when nothing has entered physics yet.
detail::World2D* QueryWorld() {
  detail::World2D* world = detail::World2D::Current();
  // Prepared on every call, not just the first, because a query must see transform changes made
  // since the last one.
  if (world != nullptr) world->Prepare();
  return world;
}

}  // namespace

Vector2 Physics2D::gravity() { return detail::Settings().gravity; }

void Physics2D::SetGravity(Vector2 gravity) {
  // One bad component rejects the whole vector, and the previous gravity stays in force.
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    Debug::LogError("Physics2D.gravity: not a finite value, ignored");
    return;
  }
  detail::Settings().gravity = gravity;
}

float Physics2D::velocityThreshold() { return detail::Settings().velocityThreshold; }

void Physics2D::SetVelocityThreshold(float speed) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused along
  // with negatives; the second test stops infinity.
  if (!(speed >= 0.0f) || !std::isfinite(speed)) {
    Debug::LogError("Physics2D.velocityThreshold must be a finite value >= 0; ignored");
    return;
  }
  detail::Settings2D& s = detail::Settings();
  s.velocityThreshold = speed;
  // The same counter is handed to LayerSettings; the gravity and rotation setters leave it alone.
  ++s.version;
}

float Physics2D::maxRotationSpeed() { return detail::Settings().maxRotationSpeed; }

void Physics2D::SetMaxRotationSpeed(float degreesPerStep) {
  // NaN and negatives are refused, but positive infinity passes.
  if (!(degreesPerStep >= 0.0f)) {
    Debug::LogError("Physics2D.maxRotationSpeed must be >= 0; ignored");
    return;
  }
  detail::Settings().maxRotationSpeed = degreesPerStep;
}

int Physics2D::GetLayerCollisionMask(int layer) { return Layers().GetLayerCollisionMask(layer); }

void Physics2D::SetLayerCollisionMask(int layer, int mask) { Layers().SetLayerCollisionMask(layer, mask); }

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  Layers().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) { return !LayersCollide(layerA, layerB); }

bool Physics2D::LayersCollide(int layerA, int layerB) { return Layers().LayersCollide(layerA, layerB); }

// Only the preparation inside QueryWorld is wanted, so the returned pointer is dropped; with no
// world this does nothing.
void Physics2D::SyncTransforms() { QueryWorld(); }

ContactFilter2D Physics2D::MaskFilter(int layerMask, float minDepth, float maxDepth) {
  ContactFilter2D f;
  f.useTriggers = true;
  f.SetLayerMask(layerMask);
  // Two infinite defaults leave the filter's depth settings as constructed. Narrowing one end is
  // enough to set both: a minDepth of -1 alone gives the range -1 to infinity.
  if (minDepth != Mathf::NegativeInfinity || maxDepth != Mathf::Infinity) f.SetDepth(minDepth, maxDepth);
  return f;
}

int Physics2D::OverlapCircle(Vector2 point, float radius, const ContactFilter2D& filter, std::span<Collider2D*> results) {
  detail::World2D* world = QueryWorld();
  return world != nullptr ? detail::OverlapCircle(*world, point, radius, filter, results) : 0;
}

int Physics2D::OverlapCircle(Vector2 point, float radius, std::span<Collider2D*> results, int layerMask, float minDepth,
                             float maxDepth) {
  return OverlapCircle(point, radius, MaskFilter(layerMask, minDepth, maxDepth), results);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask, float minDepth, float maxDepth) {
  // A one-element span over this pointer serves as the result buffer, so it stays null when
  // nothing is written.
  Collider2D* first = nullptr;
  OverlapCircle(point, radius, std::span<Collider2D*>(&first, 1), layerMask, minDepth, maxDepth);
  return first;
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter, std::span<RaycastHit2D> results,
                       float distance) {
  detail::World2D* world = QueryWorld();
  return world != nullptr ? detail::CastRay(*world, origin, direction, distance, filter, results, nullptr) : 0;
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, std::span<RaycastHit2D> results, float distance, int layerMask,
                       float minDepth, float maxDepth) {
  return Raycast(origin, direction, MaskFilter(layerMask, minDepth, maxDepth), results, distance);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, float minDepth,
                                float maxDepth) {
  // Starts with a null collider, which is what makes an unsuccessful cast read as false.
  RaycastHit2D hit;
  Raycast(origin, direction, std::span<RaycastHit2D>(&hit, 1), distance, layerMask, minDepth, maxDepth);
  return hit;
}

// ---- collision records ----------------------------------------------------------------------

GameObject* Collision2D::gameObject() const { return collider != nullptr ? collider->gameObject() : nullptr; }
Transform* Collision2D::transform() const { return collider != nullptr ? collider->transform() : nullptr; }

int Collision2D::GetContacts(std::span<ContactPoint2D> out) const {
  // The smaller of the two counts wins: 5 contacts into a span of 2 copies the first 2 and returns
  // 2. Elements past the returned count are left untouched.
  const int n = std::min(contactCount, static_cast<int>(out.size()));
  std::copy_n(contacts, n, out.begin());
  return n;
}

}  // namespace engine
