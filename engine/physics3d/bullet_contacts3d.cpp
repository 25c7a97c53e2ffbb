// The contacts of the 3D world: Bullet's manifolds after each step turned into collision and
// trigger enter, stay and exit events, delivered once the step is over.
#include <map>

#include "engine/loop/guarded_call.h"
#include "engine/object/game_object.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/detail/bullet_world.h"
#include "engine/physics3d/rigidbody.h"

namespace engine::detail {
namespace {

// Contact points kept by Bullet up to its breaking threshold; closer than this they touch.
constexpr float kTouching = 0.01f;

// The collider's object, then its body's object when that is another one (and both colliders
// survived the first delivery).
template <class Handler, class Call>
void DeliverAround(const Handle<Collider>& self, const Handle<Collider>& other, const char* what, Call&& call) {
  // The object and body are fetched before the first delivery, since a handler may destroy the
  // collider and leave self null.
  GameObject* own = self->gameObject();
  const Handle<Rigidbody> body(self->attachedRigidbody());
  CallEachHandler<Handler>(own, what, call);
  Rigidbody* rb = body.Get();
  // When the body sits on the collider's own object the handlers there have already been called,
  // so stop instead of calling them twice.
  if (rb == nullptr || rb->gameObject() == own || !self || !other) return;
  CallEachHandler<Handler>(rb->gameObject(), what, call);
}

}  // namespace

// ---- contacts -------------------------------------------------------------------------------

void World3D::CollectContacts(std::map<std::uint64_t, ContactPair>& out) {
  auto velocityOf = [this](const btCollisionObject* o) {
    const ObjectInfo3D* info = InfoOf(o);
    // An object without a body record counts as standing still.
    return info != nullptr && info->body != nullptr ? info->body->stepVelocity : btVector3(0, 0, 0);
  };
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& point = m->getContactPoint(k);
      // A gap of 0.02 is skipped, while 0.005 and an overlap of -0.03 both count as touching.
      if (point.getDistance() > kTouching) continue;
      Collider* c0 = ColliderAt(m->getBody0(), point.m_index0);
      Collider* c1 = ColliderAt(m->getBody1(), point.m_index1);
      if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
      // The pair is stored with its lower id first; Bullet's normal points from body1 to body0.
      const bool swap = c0->GetInstanceID() > c1->GetInstanceID();
      // Pairs are keyed by collider, not by Bullet object, so points from several manifolds can
      // gather in one entry.
      ContactPair& pair = out[ColliderPairKey(c0->GetInstanceID(), c1->GetInstanceID())];
      if (pair.count == 0) {
        pair.a = swap ? c1 : c0;
        pair.b = swap ? c0 : c1;
        pair.trigger = c0->isTrigger() || c1->isTrigger();
        pair.velocityA = velocityOf(swap ? m->getBody1() : m->getBody0());
        pair.velocityB = velocityOf(swap ? m->getBody0() : m->getBody1());
        // The stored normal points from b to a. If body0's collider has id 9 and body1's has id 4,
        // a is 4 and b is 9, so Bullet's normal runs from a to b and is negated. The first point's
        // normal serves the whole pair.
        pair.normalOnB = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
      }
      // Later points beyond four are dropped in the order found, whatever their depth. Each kept
      // position lies midway between the two surfaces.
      if (pair.count < 4) {
        pair.points[pair.count] = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
        pair.separations[pair.count] = point.getDistance();
        ++pair.count;
      }
    }
  }
}

void World3D::DispatchContacts(std::map<std::uint64_t, ContactPair>& now) {
  enum class Phase { Enter, Stay, Exit };
  struct Event {
    ContactPair pair;
    Phase phase;
  };
  std::vector<Event> events;
  // If the last step had pairs 1-2 and 1-3 and this one has 1-3 and 2-3, then 1-3 stays, 2-3
  // enters and 1-2 exits.
  for (auto& [key, pair] : now) events.push_back({pair, touching_.count(key) != 0 ? Phase::Stay : Phase::Enter});
  for (auto& [key, pair] : touching_) {
    // An exit carries the last touching step's copy, including its trigger flag and velocities.
    if (now.count(key) == 0) events.push_back({pair, Phase::Exit});
  }
  // Both comparisons need the old map, so it is replaced only after them. This empties the
  // caller's map of its use; the events hold their own copies of the pairs.
  touching_ = std::move(now);

  for (const Event& e : events) {
    for (int side = 0; side < 2; ++side) {
      const Handle<Collider>& selfHandle = side == 0 ? e.pair.a : e.pair.b;
      const Handle<Collider>& otherHandle = side == 0 ? e.pair.b : e.pair.a;
      Collider* self = selfHandle.Get();
      Collider* other = otherHandle.Get();
      // Handles are resolved again for each side because an earlier handler may have destroyed a
      // collider. If either is gone, neither remaining side is told, exits included.
      if (self == nullptr || other == nullptr) break;
      if (e.pair.trigger) {
        const char* what = e.phase == Phase::Enter ? "OnTriggerEnter" : e.phase == Phase::Stay ? "OnTriggerStay" : "OnTriggerExit";
        DeliverAround<ITriggerHandler>(selfHandle, otherHandle, what, [&](ITriggerHandler& h) {
          if (e.phase == Phase::Enter) h.OnTriggerEnter(other);
          if (e.phase == Phase::Stay) h.OnTriggerStay(other);
          if (e.phase == Phase::Exit) h.OnTriggerExit(other);
        });
        continue;
      }
      Collision c;
      c.collider = other;
      c.thisCollider = self;
      c.rigidbody = other->attachedRigidbody();
      // The other collider's velocity as seen from self: with a at (2, 0, 0) and b at (-1, 0, 0),
      // a's handlers get (-3, 0, 0) and b's get (3, 0, 0).
      const btVector3 rel = side == 0 ? e.pair.velocityB - e.pair.velocityA : e.pair.velocityA - e.pair.velocityB;
      c.relativeVelocity = FromBt(rel);
      if (e.phase != Phase::Exit) {
        c.contactCount = e.pair.count;
        // Flipped for side b, so each receiver sees a normal pointing towards itself.
        const btVector3 normal = side == 0 ? e.pair.normalOnB : -e.pair.normalOnB;
        for (int i = 0; i < e.pair.count; ++i) {
          c.contacts[i] = {FromBt(e.pair.points[i]), FromBt(normal), e.pair.separations[i]};
        }
      }
      const char* what = e.phase == Phase::Enter ? "OnCollisionEnter" : e.phase == Phase::Stay ? "OnCollisionStay" : "OnCollisionExit";
      DeliverAround<ICollisionHandler>(selfHandle, otherHandle, what, [&](ICollisionHandler& h) {
        if (e.phase == Phase::Enter) h.OnCollisionEnter(c);
        if (e.phase == Phase::Stay) h.OnCollisionStay(c);
        if (e.phase == Phase::Exit) h.OnCollisionExit(c);
      });
    }
  }
}

}  // namespace engine::detail
