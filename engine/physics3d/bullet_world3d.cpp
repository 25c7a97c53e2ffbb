/*
 * Mirrors rigid bodies, colliders and joints into a Bullet world and copies the simulated poses
 * back to their transforms. Changes between steps are recorded as dirty flags, versions and a
 * refilter list; Prepare, which opens both SyncAll and FixedStep, turns them into Bullet objects.
 * A solid collider under a live body becomes a child of that body's compound shape, while scenery
 * and triggers get collision objects of their own. FixedStep then pushes transforms in, applies
 * drag and springs, steps Bullet, writes poses back, breaks joints and reports contacts. Bodies
 * have to be in the world before joints are built on them.
 */
#include "engine/physics3d/detail/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/loop/runtime_system_slot.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/detail/bullet_shapes.h"
#include "engine/physics3d/joint.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/physics_world3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/spring_joint.h"

namespace engine::detail {
namespace {

// Bodies slower than this (m/s, rad/s) for two seconds go to sleep.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

// Asks the engine's rules before Bullet collides a pair it found.
class Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* configuration, const World3D* world)
      : btCollisionDispatcher(configuration), world_(world) {}
  // Asked for a pair at each narrowphase pass, so rules that change while two objects overlap take
  // effect here, unlike the broadphase filter, which is asked when a pair is first found.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && world_->ShouldCollide(a, b);
  }

 private:
  const World3D* world_;
};

// Counts ancestors, so a root has depth 0. AddBody sorts bodies_ by this value to have parents
// handled before their children.
int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p != nullptr; p = p->parent()) ++d;
  return d;
}

// Gives null when the body found has no simulation state or is destroyed; the search does not go
// on to a body further up.
Rigidbody* LiveBodyOf(const Collider& c) {
  Rigidbody* rb = c.gameObject()->GetComponentInParent<Rigidbody>();
  return rb != nullptr && rb->state() != nullptr && !rb->IsDestroyed() ? rb : nullptr;
}

// Keeps the order of the remaining items, which bodies_ needs to stay sorted by depth. An item
// that is not listed is ignored.
template <class T>
void Unlist(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

Settings3D& PhysicsSettings3D() {
  static Settings3D settings;
  return settings;
}

// The smaller id goes into the high half, so the order of the arguments does not matter: (7, 3)
// and (3, 7) both give 3 * 2^32 + 7 = 12884901895. The casts to 32 bits keep a negative id from
// spilling its sign into the other half.
std::uint64_t ColliderPairKey(InstanceId a, InstanceId b) {
  auto x = static_cast<std::uint32_t>(a), y = static_cast<std::uint32_t>(b);
  if (x > y) std::swap(x, y);
  return (static_cast<std::uint64_t>(x) << 32) | y;
}

// No connected body means a joint to the world, for which Bullet's shared fixed body stands at the
// other end.
btRigidBody& Joint3DBuild::ConnectedBody() const {
  return connected != nullptr ? *connected->body : btTypedConstraint::getFixedBody();
}

// The result is relative to the Bullet body's frame, which sits at the centre of mass and not at
// the Transform. RebuildBody therefore marks joints dirty when that frame shifts.
btVector3 Joint3DBuild::InOwn(const Vector3& world) const { return own.body->getWorldTransform().inverse() * ToBt(world); }

btVector3 Joint3DBuild::InConnected(const Vector3& world) const {
  return connected != nullptr ? connected->body->getWorldTransform().inverse() * ToBt(world) : ToBt(world);
}

// ---- lifetime -------------------------------------------------------------------------------

World3D::World3D() {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(configuration_.get(), this);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
  // Replaces Bullet's group and mask test with needBroadphaseCollision below.
  world_->getPairCache()->setOverlapFilterCallback(this);
  gravity_ = Physics::gravity();
  world_->setGravity(ToBt(gravity_));
}

World3D::~World3D() {
  // Collision objects have to leave the Bullet world before they are freed, since the world holds
  // plain pointers to them.
  for (auto& [id, p] : proxies_) DropProxy(*p);
  proxies_.clear();
}

std::shared_ptr<World3D> World3D::Acquire() { return RuntimeSystemSlot<World3D>::Acquire(); }

World3D* World3D::Current() { return RuntimeSystemSlot<World3D>::Current(); }

// ---- bodies ---------------------------------------------------------------------------------

std::unique_ptr<Body3DState> World3D::AddBody(Rigidbody& rb) {
  // The caller owns the returned state while bodies_ keeps a plain pointer, so RemoveBody must run
  // before the state is freed. The body is not added to the Bullet world here; PlaceInWorld does
  // that.
  auto s = std::make_unique<Body3DState>();
  s->owner = &rb;
  s->info.kind = ObjectInfo3D::Kind::Body;
  s->info.body = s.get();
  s->compound = std::make_unique<btCompoundShape>();
  Transform* t = rb.transform();
  s->depth = Depth(t);
  s->syncedPosition = t->position();
  s->syncedRotation = t->rotation();
  s->motion.pose = Pose(s->syncedPosition, s->syncedRotation);
  // The inertia of (1, 1, 1) holds only until ApplyMass works out the real one.
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), &s->motion, s->compound.get(), btVector3(1, 1, 1));
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  s->body = std::make_unique<btRigidBody>(info);
  // The way back from a Bullet object to the engine: InfoOf reads this pointer, and the filters
  // reject objects without it.
  s->body->setUserPointer(&s->info);
  s->layer = rb.gameObject()->layer();
  // Inserts behind bodies of equal depth: with depths 0, 1, 1, 2 a new body of depth 1 lands at
  // index 3. WriteBack relies on this order, because placing a parent after its child would carry
  // the child away from its simulated pose.
  auto at = std::upper_bound(bodies_.begin(), bodies_.end(), s->depth,
                             [](int d, const Body3DState* b) { return d < b->depth; });
  bodies_.insert(at, s.get());
  // Colliders below it now belong to it.
  for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>(true)) {
    if (c->gameObject()->GetComponentInParent<Rigidbody>() == &rb) c->SetAttachedRigidbody(&rb);
  }
  // Joints that found no body to attach to earlier get another try at the next Prepare.
  for (Joint3DState* j : joints_) {
    if (j->owner->gameObject() == rb.gameObject() || j->owner->IsConnectedTo(&rb)) JointChanged(*j);
  }
  return s;
}

void World3D::RemoveBody(Body3DState& s) {
  Rigidbody& rb = *s.owner;
  for (Joint3DState* j : joints_) {
    const bool connected = j->owner->IsConnectedTo(&rb);
    // The joint is told of the loss only if the body is really destroyed; otherwise it stays
    // connected and can be rebuilt when the body returns.
    if (connected && rb.IsDestroyed()) j->owner->ConnectedBodyLost(rb);
    if (connected || j->owner->gameObject() == rb.gameObject()) {
      // A Bullet constraint refers to its bodies directly, so it has to go before the body does.
      DestroyConstraint(*j);
      JointChanged(*j);
    }
  }
  for (auto& [id, p] : proxies_) {
    if (p->attached != &rb) continue;
    // Rebuilt (as scenery, or on another body) at the next preparation.
    if (p->object) world_->removeCollisionObject(p->object.get());
    p->object.reset();
    p->attached = nullptr;
    p->info.body = nullptr;
    p->childIndex = -1;
    // With attached already null, a collider that ends up as scenery would look unchanged to
    // ReconcileColliders; the mismatching version forces the rebuild.
    p->shapeVersion = ~0u;
    if (Collider* c = p->handle.Get()) c->SetAttachedRigidbody(nullptr);
  }
  TakeOutOfWorld(s);
  Unlist(bodies_, &s);
}

// The rebuild waits for the next Prepare, but cached contacts are dropped now so that they do not
// outlive the old settings.
void World3D::BodyChanged(Body3DState& s) {
  s.shapeDirty = true;
  if (s.inWorld) Refilter(s.body.get());
}

void World3D::TakeOutOfWorld(Body3DState& s) {
  if (!s.inWorld) return;
  world_->removeRigidBody(s.body.get());
  s.inWorld = false;
}

void World3D::PlaceInWorld(Body3DState& s) {
  const Rigidbody& rb = *s.owner;
  btRigidBody& body = *s.body;
  const bool kinematic = rb.isKinematic();
  // Bullet sorts a body as static, kinematic or dynamic when it is added, so a change of mode
  // needs a removal and a new insertion.
  if (s.inWorld && s.kinematicInWorld != kinematic) TakeOutOfWorld(s);
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // Set before addRigidBody, which would otherwise give the body the world's gravity, as would
  // later calls of the world's setGravity.
  body.setFlags(rb.useGravity() ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setDamping(0.0f, 0.0f);  // drag is applied by the adaptor, with the engine's formula
  // Has to come before the insertion, where Bullet treats zero mass as static, and before
  // setGravity, which turns the acceleration into a force using the mass.
  ApplyMass(s);
  if (!s.inWorld) {
    world_->addRigidBody(&body);
    s.inWorld = true;
    s.kinematicInWorld = kinematic;
  }
  body.setGravity(rb.useGravity() && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
  if (kinematic) {
    // Done after the insertion because Bullet puts zero-mass bodies to sleep when they are added,
    // and a sleeping kinematic body would not follow its motion state.
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    // Forced, because the plain setter refuses to leave DISABLE_DEACTIVATION, the state of a body
    // that was kinematic until now.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  // ShouldCollide reads this copy, so a changed setting counts from the next placement on.
  s.detect = rb.detectCollisions();
}

void World3D::ApplyMass(Body3DState& s) {
  const Rigidbody& rb = *s.owner;
  btRigidBody& body = *s.body;
  if (rb.isKinematic()) {
    // Zero mass makes the body immovable for the solver: contacts and joints push others but not
    // this one.
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.updateInertiaTensor();
    return;
  }
  const float mass = rb.mass();
  btVector3 inertia(0, 0, 0);
  const int n = s.compound->getNumChildShapes();
  if (n == 0) {
    inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a body without colliders still turns
  } else {
    // Mass is shared out by volume: 10 kg over volumes 3 and 2 gives 6 kg and 4 kg. If no shape
    // has volume, each child gets an equal share, which avoids dividing by zero.
    float volume = 0.0f;
    for (const OwnedShape& c : s.childShapes) volume += c.volume;
    std::vector<btScalar> masses;
    for (const OwnedShape& c : s.childShapes) masses.push_back(volume > 0.0f ? mass * c.volume / volume : mass / static_cast<float>(n));
    btTransform principal;
    // Only the inertia is wanted. RebuildBody has already moved the children of a non-kinematic
    // body into the principal frame, so the transform is dropped.
    s.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
  }
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
}

// Gathers the body's solid colliders into its compound shape, its frame at their centre of mass.
void World3D::RebuildBody(Body3DState& s) {
  s.shapeDirty = false;
  Rigidbody& rb = *s.owner;
  Transform* t = rb.transform();
  const btTransform frame = Pose(t->position(), t->rotation());
  const btTransform toFrame = frame.inverse();
  const bool kinematic = rb.isKinematic();

  // The new compound is built aside, as the body still points at the old one until
  // setCollisionShape below.
  auto compound = std::make_unique<btCompoundShape>();
  std::vector<OwnedShape> shapes;
  std::vector<Collider3DProxy*> solids;
  std::vector<Collider3DProxy*> mine;
  for (auto& [id, p] : proxies_) {
    if (p->attached == &rb && !p->trigger && p->seen) mine.push_back(p.get());
  }
  // Sorting by id gives the children a repeatable order, whatever order proxies_ is walked in.
  std::sort(mine.begin(), mine.end(), [](const Collider3DProxy* a, const Collider3DProxy* b) { return a->id < b->id; });
  for (Collider3DProxy* p : mine) {
    p->childIndex = -1;
    Collider* c = p->handle.Get();
    OwnedShape shape;
    // A collider that yields no shape keeps childIndex -1, which tells DropProxy that its removal
    // leaves the compound unchanged.
    if (c == nullptr || !MakeShape(*c, !kinematic, shape)) continue;
    // solids, shapes and the compound's children share one index; ColliderAt uses it to turn
    // Bullet's child index back into a collider.
    p->childIndex = static_cast<int>(solids.size());
    solids.push_back(p);
    shapes.push_back(std::move(shape));
  }
  std::vector<btScalar> masses;
  float volume = 0.0f;
  for (const OwnedShape& c : shapes) volume += c.volume;
  for (const OwnedShape& c : shapes) {
    masses.push_back(volume > 0.0f ? rb.mass() * c.volume / volume : rb.mass() / static_cast<float>(shapes.size()));
  }
  // MakeShape gives world poses, so each is brought into the Transform's frame first.
  for (const OwnedShape& c : shapes) compound->addChildShape(toFrame * c.pose, c.shape.get());
  btTransform principal = btTransform::getIdentity();
  if (!shapes.empty() && !kinematic) {
    btVector3 unused;
    compound->calculatePrincipalAxisTransform(masses.data(), principal, unused);
    // Bullet takes the shape's origin as the centre of mass, so the children are shifted back by
    // the principal frame. For an unrotated body with one box centred 1 above the Transform,
    // principal is (0, 1, 0): the child moves to the origin and the Bullet body sits 1 higher.
    // Kinematic bodies keep the Transform's own frame.
    const btTransform back = principal.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      compound->updateChildTransform(i, back * compound->getChildTransform(i), false);
    }
    compound->recalculateLocalAabb();
  }

  // Leaving the world also discards overlap pairs and cached contacts that refer to the old shape.
  TakeOutOfWorld(s);
  s.body->setCollisionShape(compound.get());
  s.compound = std::move(compound);  // the old shapes go only after the body lets go of them
  s.childShapes = std::move(shapes);
  s.solids = std::move(solids);
  // Joint anchors are stored in the body's frame and go stale when that frame moves, hence the
  // rebuild of its joints below.
  const bool framed = !(principal == s.principal);
  s.principal = principal;
  const btTransform pose = frame * principal;
  s.body->setWorldTransform(pose);
  // Both transforms are set alike, so that the jump to the new pose is not taken for motion.
  s.body->setInterpolationWorldTransform(pose);
  s.motion.pose = pose;
  s.syncedPosition = t->position();
  s.syncedRotation = t->rotation();
  PlaceInWorld(s);
  if (framed) {
    for (Joint3DState* j : joints_) {
      if (j->owner->gameObject() == rb.gameObject() || j->owner->IsConnectedTo(&rb)) JointChanged(*j);
    }
  }
}

void World3D::SyncBodyFromTransform(Body3DState& s, bool stepping, float step) {
  Transform* t = s.owner->transform();
  const Vector3 p = t->position();
  const Quaternion q = t->rotation();
  // Compared with the pose last exchanged, so a difference means that something other than the
  // simulation moved the Transform.
  const bool moved = !(p == s.syncedPosition && Same(q, s.syncedRotation));
  const btTransform target = Pose(p, q) * s.principal;
  // Outside a step a kinematic body returns before the synced pose is updated, so the next
  // FixedStep still sees the whole move.
  if (s.owner->isKinematic()) {
    // Moves are made by the step itself, which gives the body the move's velocity.
    if (!stepping) return;
    // Distance over time: a move of 0.1 m in a step of 0.02 s gives 5 m/s. Bullet reads
    // motion.pose during the step and derives the body's velocity from it.
    s.stepVelocity = moved ? (target.getOrigin() - s.body->getWorldTransform().getOrigin()) / step : btVector3(0, 0, 0);
    s.motion.pose = target;
  } else if (moved) {
    // A dynamic body is teleported and keeps its velocity. It is woken, as a sleeping body moved
    // into the air would otherwise hang there.
    s.body->setWorldTransform(target);
    s.body->setInterpolationWorldTransform(target);
    s.body->activate(true);
  }
  s.syncedPosition = p;
  s.syncedRotation = q;
}

void World3D::WriteBack(Body3DState& s) {
  if (!s.inWorld || s.owner->isKinematic() || !s.body->isActive()) return;
  // Undoes the centre-of-mass offset that RebuildBody put in.
  const btTransform pose = s.body->getWorldTransform() * s.principal.inverse();
  Transform* t = s.owner->transform();
  t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  // Read back from the Transform, whose stored values may differ by rounding; otherwise the next
  // sync could take the difference for an outside move.
  s.syncedPosition = t->position();
  s.syncedRotation = t->rotation();
}

// ---- colliders ------------------------------------------------------------------------------

void World3D::DropProxy(Collider3DProxy& p) {
  if (p.object) world_->removeCollisionObject(p.object.get());
  p.object.reset();
  p.shape = OwnedShape{};
  // The body's compound still holds this collider's child shape, so the body has to be rebuilt
  // without it.
  if (p.attached != nullptr && p.attached->state() != nullptr && p.childIndex >= 0) p.attached->state()->shapeDirty = true;
  p.childIndex = -1;
}

// Scenery (no body) and triggers get an object of their own; a trigger on a body rides along.
void World3D::BuildScenery(Collider3DProxy& p) {
  Collider& c = *p.collider;
  // On failure the proxy stays without an object, which the other methods check for.
  if (!MakeShape(c, false, p.shape)) return;
  Transform* t = c.transform();
  p.syncedPosition = t->position();
  p.syncedRotation = t->rotation();
  p.syncedScale = t->lossyScale();
  p.object = std::make_unique<btCollisionObject>();
  p.object->setCollisionShape(p.shape.shape.get());
  p.object->setWorldTransform(p.shape.pose);
  // Kept relative to the collider's own frame, so that moves carry the shape along.
  p.shape.pose = Pose(p.syncedPosition, p.syncedRotation).inverse() * p.shape.pose;
  // A trigger on a body has to move with it, so it is kinematic; scenery is static.
  int flags = p.attached != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Overlaps are still detected, but nothing is pushed.
  if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  p.object->setCollisionFlags(flags);
  if (p.attached != nullptr) p.object->setActivationState(DISABLE_DEACTIVATION);
  p.info.kind = p.trigger ? ObjectInfo3D::Kind::Trigger : ObjectInfo3D::Kind::Scenery;
  p.info.proxy = &p;
  // Sharing the body pointer keeps a trigger from meeting the solid colliders of its own body.
  p.info.body = p.attached != nullptr ? p.attached->state() : nullptr;
  // Has to precede addCollisionObject, which may run the broadphase filter at once and needs the
  // info.
  p.object->setUserPointer(&p.info);
  p.layer = c.gameObject()->layer();
  world_->addCollisionObject(p.object.get());
}

void World3D::SyncScenery(Collider3DProxy& p) {
  if (!p.object) return;
  Collider* c = p.collider;
  Transform* t = c->transform();
  const Vector3 pos = t->position();
  const Quaternion rot = t->rotation();
  // Scale is not compared here, since ReconcileColliders rebuilds the proxy when it changes.
  if (pos == p.syncedPosition && Same(rot, p.syncedRotation)) return;
  p.syncedPosition = pos;
  p.syncedRotation = rot;
  p.object->setWorldTransform(Pose(pos, rot) * p.shape.pose);
  // Refreshes the broadphase box now, so that queries made before the next step find the object at
  // its new place.
  world_->updateSingleAabb(p.object.get());
}

// The scene layer keeps the colliders; the simulation follows them: new ones enter, changed
// ones are rebuilt, disabled or freed ones leave.
void World3D::ReconcileColliders() {
  // Mark and sweep: proxies still unmarked after the walk over the colliders are dropped in the
  // second loop.
  for (auto& [id, p] : proxies_) p->seen = false;
  for (Collider* c : Collider::All()) {
    Rigidbody* rb = c->IsDestroyed() ? nullptr : LiveBodyOf(*c);
    if (c->attachedRigidbody() != rb) c->SetAttachedRigidbody(rb);
    if (!c->IsQueryable()) continue;
    std::unique_ptr<Collider3DProxy>& slot = proxies_[c->GetInstanceID()];
    if (!slot) {
      slot = std::make_unique<Collider3DProxy>();
      slot->collider = c;
      slot->handle = c;
      slot->id = c->GetInstanceID();
      // Made to differ from the collider's version, so that a new proxy fails the unchanged test
      // below and gets built.
      slot->shapeVersion = c->shapeVersion() + 1;
    }
    Collider3DProxy& p = *slot;
    p.seen = true;
    const bool trigger = c->isTrigger();
    const bool rescaled = !(c->transform()->lossyScale() == p.syncedScale);
    if (p.shapeVersion == c->shapeVersion() && p.trigger == trigger && p.attached == rb && !rescaled) continue;
    // Runs before attached is overwritten, so that the body the collider is leaving is the one
    // marked for a rebuild.
    DropProxy(p);
    p.shapeVersion = c->shapeVersion();
    p.trigger = trigger;
    p.attached = rb;
    p.syncedScale = c->transform()->lossyScale();
    if (rb != nullptr && !trigger) {
      // A solid collider on a body has no object of its own; it enters through RebuildBody later
      // in Prepare.
      rb->state()->shapeDirty = true;
    } else {
      BuildScenery(p);
    }
  }
  // Tells a freed collider from a disabled one by address alone, without touching the object. A
  // disabled one is still listed and keeps its ignored pairs.
  const auto& all = Collider::All();
  for (auto it = proxies_.begin(); it != proxies_.end();) {
    Collider3DProxy& p = *it->second;
    if (p.seen) {
      ++it;
      continue;
    }
    if (p.attached != nullptr && p.attached->state() != nullptr && !p.trigger) p.attached->state()->shapeDirty = true;
    DropProxy(p);
    // A freed collider takes its ignored pairs with it.
    if (std::find(all.begin(), all.end(), p.collider) == all.end()) {
      auto& pairs = PhysicsSettings3D().ignoredPairs;
      // Splits the key as ColliderPairKey packed it and drops each pair with this id in either
      // half.
      std::erase_if(pairs, [&](std::uint64_t k) {
        return static_cast<InstanceId>(k >> 32) == p.id || static_cast<InstanceId>(k & 0xFFFFFFFFu) == p.id;
      });
    }
    it = proxies_.erase(it);
  }
}

// ---- filtering --------------------------------------------------------------------------------

const ObjectInfo3D* World3D::InfoOf(const btCollisionObject* object) const {
  return object != nullptr ? static_cast<const ObjectInfo3D*>(object->getUserPointer()) : nullptr;
}

Collider* World3D::ColliderAt(const btCollisionObject* object, int childIndex) const {
  const ObjectInfo3D* info = InfoOf(object);
  if (info == nullptr) return nullptr;
  if (info->kind == ObjectInfo3D::Kind::Body) {
    const auto& solids = info->body->solids;
    if (solids.empty()) return nullptr;
    // Bullet passes -1 when no child is named; such an index falls back to the first solid.
    const std::size_t i = childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size() ? static_cast<std::size_t>(childIndex) : 0;
    return solids[i]->handle.Get();
  }
  return info->proxy->handle.Get();
}

// Holds only rules that do not depend on layers or settings, because its answer is not asked again
// while the pair stays overlapped. The rest is left to ShouldCollide.
bool World3D::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const ObjectInfo3D* ia = InfoOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  const ObjectInfo3D* ib = InfoOf(static_cast<const btCollisionObject*>(b->m_clientObject));
  if (ia == nullptr || ib == nullptr) return false;
  if (ia->body == nullptr && ib->body == nullptr) return false;  // scenery never meets scenery
  return ia->body != ib->body;
}

bool World3D::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  const ObjectInfo3D* ia = InfoOf(a);
  const ObjectInfo3D* ib = InfoOf(b);
  // Equal body pointers cover two cases: parts of the same body, and two pieces of scenery, where
  // both are null.
  if (ia == nullptr || ib == nullptr || ia->body == ib->body) return false;
  auto layerOf = [](const ObjectInfo3D* i) { return i->kind == ObjectInfo3D::Kind::Body ? i->body->layer : i->proxy->layer; };
  auto live = [](const ObjectInfo3D* i) {
    if (i->body != nullptr && (i->body->owner->IsDestroyed() || !i->body->detect)) return false;
    return i->kind == ObjectInfo3D::Kind::Body || i->proxy->handle.Get() != nullptr;
  };
  if (!live(ia) || !live(ib) || !PhysicsWorld3D::LayersCollide(layerOf(ia), layerOf(ib))) return false;
  const bool trigger = ia->kind == ObjectInfo3D::Kind::Trigger || ib->kind == ObjectInfo3D::Kind::Trigger;
  // A kinematic platform against a wall therefore gives no contact, while the same platform
  // entering a trigger does.
  auto dynamicBody = [](const ObjectInfo3D* i) { return i->kind == ObjectInfo3D::Kind::Body && !i->body->owner->isKinematic(); };
  // Triggers need a body on one side; solid contacts need a body that moves by itself.
  if (trigger ? (ia->body == nullptr && ib->body == nullptr) : (!dynamicBody(ia) && !dynamicBody(ib))) return false;
  const auto& ignored = PhysicsSettings3D().ignoredPairs;
  // Skips building the id lists, which allocate for each pair, when nothing is ignored.
  if (!ignored.empty()) {
    auto ids = [](const ObjectInfo3D* i, std::vector<InstanceId>& out) {
      if (i->kind == ObjectInfo3D::Kind::Body) {
        for (const Collider3DProxy* p : i->body->solids) out.push_back(p->id);
      } else {
        out.push_back(i->proxy->id);
      }
    };
    std::vector<InstanceId> x, y;
    ids(ia, x);
    ids(ib, y);
    for (InstanceId i : x) {
      for (InstanceId j : y) {
        if (ignored.count(ColliderPairKey(i, j)) != 0) return false;
      }
    }
  }
  return true;
}

// Keeps the overlap pairs but discards their cached collision algorithms and contacts, so old
// contacts do not linger once a pair is refused. An object outside the world has no handle and is
// skipped.
void World3D::Refilter(btCollisionObject* object) {
  if (object != nullptr && object->getBroadphaseHandle() != nullptr) {
    world_->getPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), dispatcher_.get());
  }
}

void World3D::RefilterAll() {
  btCollisionObjectArray& objects = world_->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) Refilter(objects[i]);
}

// ---- joints ---------------------------------------------------------------------------------

std::unique_ptr<Joint3DState> World3D::AddJoint(Joint& joint) {
  // The caller owns the state and must call RemoveJoint before freeing it, as joints_ holds a
  // plain pointer.
  auto s = std::make_unique<Joint3DState>();
  s->owner = &joint;
  joints_.push_back(s.get());
  return s;
}

void World3D::RemoveJoint(Joint3DState& s) {
  DestroyConstraint(s);
  Unlist(joints_, &s);
}

void World3D::JointChanged(Joint3DState& s) { s.dirty = true; }

void World3D::DestroyConstraint(Joint3DState& s) {
  if (!s.constraint) return;
  world_->removeConstraint(s.constraint.get());
  s.constraint.reset();
}

void World3D::BuildJoint(Joint3DState& s) {
  DestroyConstraint(s);
  // Cleared first, so a joint that cannot be built is not tried again at each Prepare unless
  // something marks it once more.
  s.dirty = false;
  Joint& joint = *s.owner;
  if (joint.IsDestroyed()) return;
  Rigidbody* own = joint.attachedRigidbody();
  if (own == nullptr || own->state() == nullptr || !own->state()->inWorld) {
    s.dirty = own != nullptr && own->state() != nullptr;  // try again once the body is in
    return;
  }
  Rigidbody* other = joint.connectedBody();
  if (other == own) {
    // Logged once per joint state, even if the joint is rebuilt many times.
    if (!s.reported) Debug::LogError("Joint on '" + joint.gameObject()->name() + "' is connected to its own body; it does nothing");
    s.reported = true;
    return;
  }
  Body3DState* connected = nullptr;
  if (other != nullptr) {
    // The joint is not left dirty here; AddBody marks it again when the other body is registered.
    if (other->state() == nullptr || !other->state()->inWorld) return;  // out of the simulation
    connected = other->state();
  }
  Joint3DBuild build{*this, *own->state(), connected, lastStep_, nullptr};
  joint.CreateNative(build);
  if (!build.result) return;
  s.constraint = std::move(build.result);
  // Bullet compares impulses, so the force is multiplied by the step: 100 N at 0.02 s gives 2 N s.
  // A product that is not finite becomes SIMD_INFINITY, the value for a constraint that does not
  // break.
  const float threshold = joint.breakForce() * lastStep_;
  s.constraint->setBreakingImpulseThreshold(std::isfinite(threshold) ? threshold : SIMD_INFINITY);
  world_->addConstraint(s.constraint.get(), !joint.enableCollision());
}

// ---- the step -------------------------------------------------------------------------------

void World3D::Prepare() {
  Settings3D& settings = PhysicsSettings3D();
  // A new version means that rules changed for the whole world, so every object's cached pairs are
  // cleared.
  if (settingsVersion_ != settings.version) {
    settingsVersion_ = settings.version;
    RefilterAll();
  }
  // A changed pair: only the objects those colliders are part of.
  for (InstanceId id : settings.refilter) {
    auto it = proxies_.find(id);
    if (it == proxies_.end()) continue;
    const Collider3DProxy& p = *it->second;
    // A solid collider on a body has no object, so the body's own is refiltered instead.
    if (p.object) {
      Refilter(p.object.get());
    } else if (p.attached != nullptr && p.attached->state() != nullptr) {
      Refilter(p.attached->state()->body.get());
    }
  }
  settings.refilter.clear();
  const Vector3 g = Physics::gravity();
  if (!(g == gravity_)) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
  }
  // Destroyed objects leave the simulation at once, before their teardown callbacks run.
  for (Body3DState* b : bodies_) {
    if (b->owner->IsDestroyed()) TakeOutOfWorld(*b);
  }
  // Comes before the loop over bodies, because it sets the shapeDirty flags which that loop acts
  // on.
  ReconcileColliders();
  for (Body3DState* b : bodies_) {
    if (b->owner->IsDestroyed()) continue;
    if (b->shapeDirty) RebuildBody(*b);
    const int layer = b->owner->gameObject()->layer();
    if (layer != b->layer) {
      b->layer = layer;
      Refilter(b->body.get());
    }
  }
  for (auto& [id, p] : proxies_) {
    // The raw collider pointer may be used only while the handle still resolves.
    if (p->handle.Get() == nullptr) continue;
    SyncScenery(*p);
    const int layer = p->collider->gameObject()->layer();
    if (p->object && layer != p->layer) {
      p->layer = layer;
      Refilter(p->object.get());
    }
  }
  // Last, because BuildJoint needs its bodies in the world and their centre-of-mass frames
  // settled.
  for (Joint3DState* j : joints_) {
    if (j->dirty) BuildJoint(*j);
  }
}

// Brings the world up to date without advancing time. Kinematic bodies keep their old pose until
// the next step.
void World3D::SyncAll() {
  Prepare();
  for (Body3DState* b : bodies_) {
    if (b->inWorld) SyncBodyFromTransform(*b, false, lastStep_);
  }
}

void World3D::FixedStep(float step) {
  // Written this way round so that NaN is refused along with zero and negative steps.
  if (!(step > 0.0f)) return;
  // Set before Prepare, since BuildJoint uses it to turn break forces into impulses.
  lastStep_ = step;
  Prepare();
  for (Body3DState* b : bodies_) {
    if (!b->inWorld) continue;
    SyncBodyFromTransform(*b, true, step);
    // Keeps the velocity from before drag, springs and the solver change it.
    if (!b->owner->isKinematic()) b->stepVelocity = b->body->getLinearVelocity();
  }
  ApplyDragAndSprings(step);
  // With 0 substeps Bullet advances once by exactly this step, without its internal clock or
  // interpolation.
  world_->stepSimulation(step, 0);
  for (Body3DState* b : bodies_) WriteBack(*b);
  // Follows the step because Bullet disables overloaded constraints while solving.
  BreakJoints(step);
  std::map<std::uint64_t, ContactPair> now;
  CollectContacts(now);
  DispatchContacts(now);
}

// Drag as the engine defines it, then every spring joint as an implicit spring-damper impulse.
void World3D::ApplyDragAndSprings(float step) {
  for (Body3DState* b : bodies_) {
    if (!b->inWorld || b->owner->isKinematic()) continue;
    btRigidBody& body = *b->body;
    // Dividing slows the body without ever reversing it, however large the drag: 10 m/s with drag
    // 1 and a step of 0.02 s becomes 10 / 1.02, about 9.8 m/s.
    if (b->owner->drag() > 0.0f) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + step * b->owner->drag()));
    if (b->owner->angularDrag() > 0.0f) {
      body.setAngularVelocity(body.getAngularVelocity() / (1.0f + step * b->owner->angularDrag()));
    }
  }
  for (Joint3DState* j : joints_) {
    auto* spring = dynamic_cast<SpringJoint*>(j->owner);
    if (spring == nullptr || spring->IsDestroyed() || !spring->isActiveAndEnabled()) continue;
    Rigidbody* own = spring->attachedRigidbody();
    Rigidbody* other = spring->connectedBody();
    if (own == nullptr || own->state() == nullptr || !own->state()->inWorld) continue;
    if (other != nullptr && (other->state() == nullptr || !other->state()->inWorld)) continue;
    btRigidBody* a = own->state()->body.get();
    btRigidBody* b = other != nullptr ? other->state()->body.get() : nullptr;
    const btVector3 pa = ToBt(spring->WorldAnchor()), pb = ToBt(spring->WorldConnectedAnchor());
    const btVector3 d = pb - pa;
    const float length = d.length();
    // Anchors that coincide give no direction to pull in.
    if (!(length > 1e-6f)) continue;
    const float lo = Mathf::Min(spring->minDistance(), spring->maxDistance());
    const float hi = Mathf::Max(spring->minDistance(), spring->maxDistance());
    // Signed distance outside the slack range. With limits 1 and 2, a length of 2.5 gives 0.5
    // (pull), 0.7 gives -0.3 (push) and 1.5 gives 0, where the damper does not act either.
    const float stretch = length > hi ? length - hi : (length < lo ? length - lo : 0.0f);
    if (stretch == 0.0f) continue;
    const float inverseMass = a->getInvMass() + (b != nullptr ? b->getInvMass() : 0.0f);
    // Two immovable ends, such as a kinematic body tied to the world, cannot respond and would
    // take no impulse.
    if (!(inverseMass > 0.0f)) continue;
    const btVector3 u = d / length;
    const btVector3 ra = pa - a->getCenterOfMassPosition();
    const btVector3 rb = b != nullptr ? pb - b->getCenterOfMassPosition() : btVector3(0, 0, 0);
    const btVector3 vb = b != nullptr ? b->getVelocityInLocalPoint(rb) : btVector3(0, 0, 0);
    // Positive while the anchors move apart. The velocities are those at the anchors, so spin
    // counts too.
    const float rate = u.dot(vb - a->getVelocityInLocalPoint(ra));
    // For k = 100, c = 0, stretch 0.5, no relative speed, inverse mass 1 and a step of 0.02, the
    // impulse below is 0.02 * 50 / (1 + 0.0004 * 100), about 0.96 instead of the explicit 1.
    const float k = spring->spring(), c = spring->damper();
    // Backward Euler along the spring: stiff springs on light bodies do not blow up.
    const float impulse = step * (k * stretch + (c + step * k) * rate) / (1.0f + (step * c + step * step * k) * inverseMass);
    // u points from a to b, so a positive impulse draws the two together; b gets the opposite one.
    a->applyImpulse(u * impulse, ra);
    a->activate(true);
    if (b != nullptr) {
      b->applyImpulse(-u * impulse, rb);
      b->activate(true);
    }
    // The absolute value lets a push break the spring as well as a pull. Only a flag is set here;
    // BreakJoints acts on it after the step.
    if (std::fabs(impulse) > spring->breakForce() * step) j->broken = true;
  }
}

void World3D::BreakJoints(float /*step*/) {
  // Collected first, because message handlers and destruction may change joints_ during the loop.
  std::vector<Joint*> broken;
  for (Joint3DState* j : joints_) {
    const bool constraintGave = j->constraint && !j->constraint->isEnabled();
    if ((constraintGave || j->broken) && !j->owner->IsDestroyed()) broken.push_back(j->owner);
  }
  for (Joint* joint : broken) {
    // The handler of OnJointBreak may destroy the joint itself, so it is looked up again through
    // the handle before further use.
    const Handle<Joint> h(joint);
    joint->gameObject()->SendMessage("OnJointBreak", joint->breakForce());
    if (Joint* still = h.Get()) {
      if (still->state() != nullptr) DestroyConstraint(*still->state());
      Object::Destroy(still);
    }
  }
}

}  // namespace engine::detail
