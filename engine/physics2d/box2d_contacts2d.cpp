// The contacts of the 2D world: the layer filter, enter callbacks gathered during the step and
// delivered after it, and the area effectors that act through their contacts.
#include <algorithm>
#include <cmath>

#include "engine/loop/guarded_call.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics2d/area_effector2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/detail/box2d_world.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine::detail {
namespace {

// Gives one key for a pair in either order by putting the smaller id in the high half: ids 7 and 3
// yield (3 << 32) | 7 both ways, so BeginContact and EndContact reach the same counter.
std::uint64_t PairKey(const Collider2D* a, const Collider2D* b) {
  auto x = static_cast<std::uint32_t>(a->GetInstanceID());
  auto y = static_cast<std::uint32_t>(b->GetInstanceID());
  if (x > y) std::swap(x, y);
  return (static_cast<std::uint64_t>(x) << 32) | y;
}

// A body's velocity as the step began; scenery does not move.
b2Vec2 StepVelocity(b2Body* body) {
  const auto* s = reinterpret_cast<const Body2DState*>(body->GetUserData().pointer);
  return s != nullptr ? s->stepVelocity : b2Vec2(0.0f, 0.0f);
}

void DeliverEnter(GameObject* target, const Collision2D& c) {
  CallEachHandler<ICollisionHandler2D>(target, "OnCollisionEnter2D",
                                       [&](ICollisionHandler2D& h) { h.OnCollisionEnter2D(c); });
}

}  // namespace

// ---- contacts -------------------------------------------------------------------------------

bool World2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // Box2D asks this before it creates a contact, so a rejected pair never reaches BeginContact or
  // the effectors.
  const Collider2D* ca = ColliderOf(a);
  const Collider2D* cb = ColliderOf(b);
  if (ca == nullptr || cb == nullptr || ca->IsDestroyed() || cb->IsDestroyed()) return false;
  return Physics2D::LayersCollide(ca->gameObject()->layer(), cb->gameObject()->layer());
}

// Queues one enter event per collider pair, however many fixtures touch. touching_ counts the
// fixture pairs: when two fixtures of one collider land on a floor, the count goes 1, 2 and only
// the first queues an event. Handlers do not run here because Box2D locks the world during its
// step.
void World2D::BeginContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (fa->IsSensor() || fb->IsSensor()) return;
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (ca == nullptr || cb == nullptr || ca == cb) return;
  if (++touching_[PairKey(ca, cb)] != 1) return;
  PendingCollision2D e;
  e.a = ca;
  e.b = cb;
  e.velocityA = StepVelocity(fa->GetBody());
  e.velocityB = StepVelocity(fb->GetBody());
  // The world points are copied now, as the contact may have changed or gone by the time
  // DispatchCollisions runs.
  b2WorldManifold world;
  contact->GetWorldManifold(&world);
  e.pointCount = contact->GetManifold()->pointCount;
  for (int i = 0; i < e.pointCount; ++i) {
    e.points[i] = world.points[i];
    e.separations[i] = world.separations[i];
  }
  e.normal = world.normal;
  pending_.push_back(e);
}

// Makes the same early returns as BeginContact so that the counts balance. The entry goes when the
// last fixture pair parts, so the next touch counts as 1 and is reported again.
void World2D::EndContact(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (fa->IsSensor() || fb->IsSensor()) return;
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (ca == nullptr || cb == nullptr || ca == cb) return;
  auto it = touching_.find(PairKey(ca, cb));
  if (it != touching_.end() && --it->second <= 0) touching_.erase(it);
}

void World2D::DispatchCollisions() {
  std::vector<PendingCollision2D> events;
  // Swapping empties the queue first, so events queued while handlers run wait for the next
  // dispatch and cannot disturb this loop.
  events.swap(pending_);
  for (const PendingCollision2D& e : events) {
    for (int side = 0; side < 2; ++side) {
      Collider2D* self = side == 0 ? e.a.Get() : e.b.Get();
      Collider2D* other = side == 0 ? e.b.Get() : e.a.Get();
      if (self == nullptr || other == nullptr) break;
      Collision2D c;
      c.collider = other;
      c.otherCollider = self;
      c.rigidbody = other->attachedRigidbody();
      c.otherRigidbody = self->attachedRigidbody();
      // The other's velocity minus one's own: if A moved at (3, 0) and B stood still, A is told
      // (-3, 0) and B is told (3, 0).
      const b2Vec2 rel = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
      c.relativeVelocity = FromB2(rel);
      c.contactCount = e.pointCount;
      // Box2D's normal points from A to B; flipping it for A makes each side's normal point from
      // the other collider towards itself.
      const b2Vec2 normal = side == 0 ? -e.normal : e.normal;
      for (int i = 0; i < e.pointCount; ++i) {
        c.contacts[i].point = FromB2(e.points[i]);
        c.contacts[i].normal = FromB2(normal);
        c.contacts[i].separation = e.separations[i];
      }
      GameObject* own = self->gameObject();
      const Handle<Rigidbody2D> body(c.otherRigidbody);
      DeliverEnter(own, c);
      // The first delivery may have destroyed components: look everything up again.
      Rigidbody2D* rb = body.Get();
      if (rb == nullptr || rb->gameObject() == own) continue;
      self = side == 0 ? e.a.Get() : e.b.Get();
      other = side == 0 ? e.b.Get() : e.a.Get();
      if (self == nullptr || other == nullptr) break;
      c.collider = other;
      c.otherCollider = self;
      c.rigidbody = other->attachedRigidbody();
      c.otherRigidbody = rb;
      DeliverEnter(rb->gameObject(), c);
    }
  }
}

// ---- area effectors ---------------------------------------------------------------------------

void World2D::ApplyEffectors(float step) {
  // Holds what the current effector has already pushed, so several touching fixtures or areas
  // still give one push.
  std::vector<const void*> done;
  for (Effector2DState* es : effectors_) {
    AreaEffector2D& fx = *es->owner;
    if (fx.IsDestroyed() || !fx.isActiveAndEnabled()) continue;
    float angle = fx.forceAngle();
    // A forceAngle of 30 on an object turned by 60 pushes along 90, straight up.
    if (!fx.useGlobalAngle()) angle += ZAngle(fx.transform()->rotation());
    const b2Vec2 direction(std::cos(angle * Mathf::Deg2Rad), std::sin(angle * Mathf::Deg2Rad));
    const bool atCollider = fx.forceTarget() == EffectorSelection2D::Collider;
    done.clear();
    for (Collider2D* area : fx.gameObject()->GetComponents<Collider2D>()) {
      Collider2DState* as = area->state();
      if (!area->usedByEffector() || as == nullptr || as->fixtures.empty()) continue;
      for (b2ContactEdge* edge = as->body->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* k = edge->contact;
        if (!k->IsTouching()) continue;
        // The body's contact list covers its other colliders too, so find this area's side and
        // skip contacts it has no part in.
        b2Fixture* mine = ColliderOf(k->GetFixtureA()) == area ? k->GetFixtureA() : k->GetFixtureB();
        if (ColliderOf(mine) != area) continue;
        b2Fixture* theirs = mine == k->GetFixtureA() ? k->GetFixtureB() : k->GetFixtureA();
        Collider2D* target = ColliderOf(theirs);
        b2Body* body = theirs->GetBody();
        if (target == nullptr || target->IsDestroyed() || body->GetType() != b2_dynamicBody) continue;
        if (fx.useColliderMask() && (fx.colliderMask() & (1 << target->gameObject()->layer())) == 0) continue;
        // In Collider mode a body with two touching colliders is pushed twice, once at each; in
        // Rigidbody mode it is pushed once.
        const void* key = atCollider ? static_cast<const void*>(target) : static_cast<const void*>(body);
        if (std::find(done.begin(), done.end(), key) != done.end()) continue;
        done.push_back(key);
        const float magnitude = fx.forceMagnitude() + static_cast<float>(random_.NextDouble()) * fx.forceVariation();
        const b2Vec2 force = magnitude * direction;
        if (atCollider) {
          body->ApplyForce(force, body->GetWorldPoint(target->state()->centroid), true);
        } else {
          body->ApplyForceToCenter(force, true);
        }
        // Drag as a velocity change, the way a body's own drag acts.
        if (fx.drag() > 0.0f) {
          // The velocity is scaled by 1 / (1 + step * drag), which slows it but cannot reverse it:
          // with step 0.02 and drag 5 the factor is 1 / 1.1, so a speed of 11 becomes 10.
          const b2Vec2 v = body->GetLinearVelocity();
          body->ApplyLinearImpulseToCenter(body->GetMass() * (1.0f / (1.0f + step * fx.drag()) - 1.0f) * v, true);
        }
        if (fx.angularDrag() > 0.0f) {
          const float w = body->GetAngularVelocity();
          const b2Vec2 c = body->GetLocalCenter();
          // GetInertia is taken about the body's origin, but an angular impulse acts on the
          // inertia about the centre of mass, so mass times squared distance comes off: inertia 5,
          // mass 2 and centre (1, 0) leave 5 - 2 * 1 = 3.
          const float inertia = body->GetInertia() - body->GetMass() * b2Dot(c, c);
          body->ApplyAngularImpulse(inertia * (1.0f / (1.0f + step * fx.angularDrag()) - 1.0f) * w, true);
        }
      }
    }
  }
}

}  // namespace engine::detail
