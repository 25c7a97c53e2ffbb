/*
 * Answers ray and circle queries against the Box2D world in terms of engine colliders. Raw
 * fixtures are gathered in a Box2D callback first, then the filter and the exact shape tests cut
 * them down to one entry per collider. Results are sorted before they are cut to the caller's
 * span, so a short span gets the nearest hits or the lowest instance IDs. The return value counts
 * the entries written, which may be fewer than were found.
 */
#include "engine/physics2d/detail/box2d_queries.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/detail/box2d_world.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

bool ContactFilter2D::Passes(const Collider2D& c) const {
  if (c.IsDestroyed() || !c.isActiveAndEnabled()) return false;
  if (!useTriggers && c.isTrigger()) return false;
  return PassesLayer(c.gameObject()->layer()) && PassesDepth(c.transform()->position().z);
}

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider != nullptr ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider != nullptr ? collider->transform() : nullptr; }

namespace detail {
namespace {

// Longest ray handed to Box2D in one piece: far beyond any room, short enough that float
// fractions along it still resolve millimetres.
constexpr float kLongestRay = 10000.0f;

// Gathers candidates only: Box2D matches the enlarged boxes of its broad phase, so the caller must
// still test the real shapes. Returning true keeps the query going.
class AabbCollector final : public b2QueryCallback {
 public:
  std::vector<b2Fixture*> found;
  bool ReportFixture(b2Fixture* fixture) override {
    found.push_back(fixture);
    return true;
  }
};

class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(const ContactFilter2D& filter, const b2Body* skip) : filter_(filter), skip_(skip) {}
  struct Hit {
    Collider2D* collider;
    b2Vec2 point, normal;
    float fraction;
  };
  std::vector<Hit> hits;

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = ColliderOf(fixture);
    // In Box2D's ray callback -1 ignores this fixture and goes on, while 0 would end the whole ray
    // at the first filtered collider.
    if (c == nullptr || fixture->GetBody() == skip_ || !filter_.Passes(*c)) return -1.0f;
    hits.push_back({c, point, normal, fraction});
    return 1.0f;  // keep going: every collider along the ray is wanted
  }

 private:
  const ContactFilter2D& filter_;
  const b2Body* skip_;
};

bool ById(const Collider2D* a, const Collider2D* b) { return a->GetInstanceID() < b->GetInstanceID(); }

}  // namespace

int CastRay(World2D& world, Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
            std::span<RaycastHit2D> results, const b2Body* skip) {
  const Vector2 dir = direction.Normalized();
  // The negated comparison refuses a NaN distance too; an infinite one passes and is cut to
  // kLongestRay below.
  if (results.empty() || dir == Vector2() || !(distance >= 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) {
    return 0;
  }
  const float length = Mathf::Min(distance, kLongestRay);
  std::vector<RaycastHit2D> hits;
  auto keep = [&](Collider2D* c, Vector2 point, Vector2 normal, float d) {
    for (RaycastHit2D& h : hits) {
      if (h.collider != c) continue;
      // A collider made of several fixtures can be hit more than once, and the nearest hit wins.
      // An origin hit at 0 stays, since no ray hit is nearer. With length 50 and d 12.5 the
      // fraction is 0.25.
      if (d < h.distance) h = {c, point, normal, d, length > 0.0f ? d / length : 0.0f};
      return;
    }
    hits.push_back({c, point, normal, d, length > 0.0f ? d / length : 0.0f});
  };

  // Colliders holding the origin: Box2D's ray tests pass them by, the engine reports them at 0.
  AabbCollector around;
  const b2Vec2 o = ToB2(origin);
  b2AABB box;
  box.lowerBound = o - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = o + b2Vec2(b2_linearSlop, b2_linearSlop);
  world.native().QueryAABB(&around, box);
  for (b2Fixture* f : around.found) {
    Collider2D* c = ColliderOf(f);
    if (c == nullptr || f->GetBody() == skip || !filter.Passes(*c) || !f->TestPoint(o)) continue;
    keep(c, origin, -dir, 0.0f);
  }

  if (length > 0.0f) {
    RayCollector along(filter, skip);
    world.native().RayCast(&along, o, o + length * ToB2(dir));
    for (const RayCollector::Hit& h : along.hits) keep(h.collider, FromB2(h.point), FromB2(h.normal), h.fraction * length);
  }

  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    // Equal distances fall back to the instance ID, so several colliders around the origin come
    // out in a repeatable order.
    return a.distance < b.distance || (a.distance == b.distance && ById(a.collider, b.collider));
  });
  const std::size_t n = std::min(hits.size(), results.size());
  std::copy_n(hits.begin(), n, results.begin());
  return static_cast<int>(n);
}

int OverlapCircle(World2D& world, Vector2 center, float radius, const ContactFilter2D& filter,
                  std::span<Collider2D*> results) {
  if (results.empty() || !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius)) return 0;
  b2CircleShape circle;
  // A negative radius counts as 0, which turns the query into a point test.
  circle.m_radius = Mathf::Max(radius, 0.0f);
  const b2Transform at(ToB2(center), b2Rot(0.0f));
  AabbCollector near;
  b2AABB box;
  circle.ComputeAABB(&box, at, 0);
  world.native().QueryAABB(&near, box);
  std::vector<Collider2D*> found;
  for (b2Fixture* f : near.found) {
    Collider2D* c = ColliderOf(f);
    if (c == nullptr || !filter.Passes(*c)) continue;
    // A collider is listed only once a fixture of it overlaps, so a miss on one piece still leaves
    // its other pieces to be tried.
    if (std::find(found.begin(), found.end(), c) != found.end()) continue;
    if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) continue;
    found.push_back(c);
  }
  std::sort(found.begin(), found.end(), ById);
  const std::size_t n = std::min(found.size(), results.size());
  std::copy_n(found.begin(), n, results.begin());
  return static_cast<int>(n);
}

}  // namespace detail
}  // namespace engine
