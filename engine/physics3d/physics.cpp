/*
 * Answers ray, swept-sphere and overlap queries against the scene's colliders. The public calls
 * forward to three helpers: CastNearest, CastAll and Overlaps. These get candidates from the
 * shared query tree, drop those Selected refuses, and run the collider's own exact shape test on
 * the rest. The tree works on boxes, so a candidate is only a possible hit. Creation order settles
 * equal distances, which keeps results independent of the tree's layout.
 */
#include "engine/physics3d/physics.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/object/game_object.h"
#include "engine/physics3d/detail/query_tree.h"

namespace engine {
namespace {

// IsQueryable comes first because the next check reads the collider's game object.
bool Selected(const Collider* c, int layerMask, QueryTriggerInteraction triggers) {
  if (!c->IsQueryable()) return false;
  if (!LayerMask(layerMask).Contains(c->gameObject()->layer())) return false;
  if (c->isTrigger()) {
    if (triggers == QueryTriggerInteraction::Ignore) return false;
    // The global switch counts only for UseGlobal; Collide lets triggers through even when it is
    // off.
    if (triggers == QueryTriggerInteraction::UseGlobal && !Physics::queriesHitTriggers()) return false;
  }
  return true;
}

// The ray's reach as a box, to skip colliders far from it cheaply.
bool MayReach(const Collider* c, const Ray& ray, float maxDistance, float radius) {
  Bounds b = c->bounds();
  // Twice the radius, one for each of two opposite sides: the swept sphere touches the box
  // wherever its centre comes within one radius.
  b.Expand(radius * 2.0f);
  float enter = 0.0f;
  if (!b.IntersectRay(ray, enter)) return false;
  return enter <= maxDistance;
}

bool CastOne(const Collider* c, const Ray& ray, float radius, float maxDistance, RaycastHit& hit) {
  if (!MayReach(c, ray, maxDistance, radius)) return false;
  // The ray is tested at its full length here, not shortened to the best hit so far, so callers
  // compare distances themselves.
  return radius > 0.0f ? c->SphereCast(ray, radius, hit, maxDistance) : c->Raycast(ray, hit, maxDistance);
}

// The nearest hit, the first created among equally near ones, as a walk of every collider in
// creation order finds it; candidates entering beyond the best hit so far cannot beat it.
// (Nothing copies the tree's list: the shape tests below create and destroy nothing.)
bool CastNearest(const Ray& ray, float radius, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                 RaycastHit& out) {
  // Written as a negated comparison so that NaN is turned away along with negative lengths;
  // infinity passes.
  if (!(maxDistance >= 0.0f)) return false;
  bool found = false;
  std::uint64_t foundOrder = 0;
  for (const detail::RayCandidate& k : detail::QueryTree::Get().AlongRay(ray, maxDistance, radius)) {
    // Candidates come sorted by entry distance, so the first one beyond the best hit ends the
    // search. With a best hit at 5, one entering at 5.1 stops the loop, but one entering at
    // exactly 5 is still tested, since it may tie and be older.
    if (found && k.enter > out.distance) break;
    RaycastHit hit;
    // The test fills a local record, so out stays as the caller left it unless a hit is accepted.
    if (!Selected(k.collider, layerMask, triggers) || !CastOne(k.collider, ray, radius, maxDistance, hit)) continue;
    // Entry order is box order, not surface order, so a later candidate may still be nearer. On a
    // tie at 5, a collider of order 2 replaces one of order 7.
    if (found && (hit.distance > out.distance || (hit.distance == out.distance && k.order > foundOrder))) continue;
    out = hit;
    foundOrder = k.order;
    found = true;
  }
  return found;
}

// Every hit, nearest first, equally near ones in creation order.
std::vector<RaycastHit> CastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
  // The creation order travels with each hit because RaycastHit alone could not settle ties in the
  // sort.
  std::vector<std::pair<std::uint64_t, RaycastHit>> hits;
  std::vector<RaycastHit> out;
  if (!(maxDistance >= 0.0f)) return out;
  for (const detail::RayCandidate& k : detail::QueryTree::Get().AlongRay(ray, maxDistance, radius)) {
    RaycastHit hit;
    if (Selected(k.collider, layerMask, triggers) && CastOne(k.collider, ray, radius, maxDistance, hit)) {
      hits.emplace_back(k.order, hit);
    }
  }
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
    // Hits at 4 (order 9), 2 (order 6) and 2 (order 1) come out as orders 1, 6, 9.
    return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
  });
  out.reserve(hits.size());
  for (const auto& [order, hit] : hits) out.push_back(hit);
  return out;
}

struct Overlap {
  float sqrDistance;
  std::size_t order;
  Collider* collider;
};

// Colliders touching the sphere, nearest first (then in creation order), into a reused list.
const std::vector<Overlap>& Overlaps(const Vector3& center, float radius, int layerMask,
                                     QueryTriggerInteraction triggers) {
  // One list serves all calls to avoid allocating, so the returned reference holds good only until
  // the next call; callers copy out what they need at once.
  static std::vector<Overlap> found;
  found.clear();
  const float r = std::max(radius, 0.0f);
  const auto& candidates = detail::QueryTree::Get().Overlapping(Bounds(center, Vector3(2 * r, 2 * r, 2 * r)));
  // The tree returns overlapping colliders sorted by creation, so the index i can stand in for
  // creation order.
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    Collider* c = candidates[i];
    // Compares squares to avoid a root: with r = 2, a box 3 away gives 9 > 4 and is skipped before
    // the costlier shape test.
    if (!Selected(c, layerMask, triggers) || c->bounds().SqrDistance(center) > r * r) continue;
    if (c->OverlapsSphere(center, r)) found.push_back({(c->ClosestPoint(center) - center).SqrMagnitude(), i, c});
  }
  std::sort(found.begin(), found.end(), [](const Overlap& a, const Overlap& b) {
    return a.sqrDistance != b.sqrDistance ? a.sqrDistance < b.sqrDistance : a.order < b.order;
  });
  return found;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return CastNearest(ray, 0.0f, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return CastAll(ray, 0.0f, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
  // A negative radius becomes 0, which CastOne treats as a plain ray.
  return CastNearest(ray, std::max(radius, 0.0f), maxDistance, layerMask, triggers, hit);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
  return CastAll(ray, std::max(radius, 0.0f), maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  const auto& found = Overlaps(center, radius, layerMask, triggers);
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (const Overlap& o : found) out.push_back(o.collider);
  return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
  const auto& found = Overlaps(center, radius, layerMask, triggers);
  // With five colliders found and room for three, the three nearest are written and 3 is returned;
  // an empty span gives 0. Slots past the count are not touched.
  const std::size_t n = std::min(found.size(), results.size());
  for (std::size_t i = 0; i < n; ++i) results[i] = found[i].collider;
  return static_cast<int>(n);
}

}  // namespace engine
