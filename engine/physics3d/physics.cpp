#include "engine/physics3d/physics.h"

#include <algorithm>

#include "engine/object/game_object.h"

namespace engine {
namespace {

bool Selected(const Collider* c, int layerMask, QueryTriggerInteraction triggers) {
  if (!c->IsQueryable()) return false;
  if (!LayerMask(layerMask).Contains(c->gameObject()->layer())) return false;
  if (c->isTrigger()) {
    if (triggers == QueryTriggerInteraction::Ignore) return false;
    if (triggers == QueryTriggerInteraction::UseGlobal && !Physics::queriesHitTriggers()) return false;
  }
  return true;
}

// The candidates first: a hit callback may not create or destroy colliders mid-walk.
std::vector<Collider*> Candidates(int layerMask, QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  for (Collider* c : Collider::All()) {
    if (Selected(c, layerMask, triggers)) out.push_back(c);
  }
  return out;
}

// The ray's reach as a box, to skip colliders far from it cheaply.
bool MayReach(const Collider* c, const Ray& ray, float maxDistance, float radius) {
  Bounds b = c->bounds();
  b.Expand(radius * 2.0f);
  float enter = 0.0f;
  if (!b.IntersectRay(ray, enter)) return false;
  return enter <= maxDistance;
}

std::vector<RaycastHit> Cast(const Ray& ray, float radius, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  if (!(maxDistance >= 0.0f)) return hits;
  for (Collider* c : Candidates(layerMask, triggers)) {
    if (!MayReach(c, ray, maxDistance, radius)) continue;
    RaycastHit hit;
    const bool found = radius > 0.0f ? c->SphereCast(ray, radius, hit, maxDistance) : c->Raycast(ray, hit, maxDistance);
    if (found) hits.push_back(hit);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  const auto hits = Cast(ray, 0.0f, maxDistance, layerMask, triggers);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return Cast(ray, 0.0f, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
  const auto hits = Cast(ray, std::max(radius, 0.0f), maxDistance, layerMask, triggers);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
  return Cast(ray, std::max(radius, 0.0f), maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<std::pair<float, Collider*>> found;
  const float r = std::max(radius, 0.0f);
  for (Collider* c : Candidates(layerMask, triggers)) {
    if (c->bounds().SqrDistance(center) > r * r) continue;
    if (c->OverlapsSphere(center, r)) found.emplace_back((c->ClosestPoint(center) - center).SqrMagnitude(), c);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (const auto& [d, c] : found) out.push_back(c);
  return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
  const auto all = OverlapSphere(center, radius, layerMask, triggers);
  const std::size_t n = std::min(all.size(), results.size());
  std::copy_n(all.begin(), n, results.begin());
  return static_cast<int>(n);
}

}  // namespace engine
