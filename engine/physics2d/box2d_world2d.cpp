/*
 * Keeps a Box2D world in step with the engine's transforms, bodies, colliders, joints and
 * effectors. Changes made between steps mostly just set dirty flags; Prepare then brings the
 * native objects up to date in a fixed order: destroyed objects, settings, transforms, colliders,
 * mass, joints. FixedStep runs Prepare, simulates, writes the poses back to the transforms and
 * dispatches collisions last. Each state remembers the pose and change count last agreed with its
 * transform, which is how a move made by game code is told apart from the world's own write.
 * Removed entries leave null holes that must be closed before the lists are walked.
 */
#include "engine/physics2d/detail/box2d_world.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/loop/runtime_system_slot.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics2d/area_effector2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/joint2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine::detail {
namespace {

// Box2D's recommended iteration counts.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Counts the ancestors, so a root gives 0. bodies_ is sorted by this number so that a parent's
// pose is handled before its children's.
int Depth(const Transform* t) {
  int d = 0;
  for (const Transform* p = t->parent(); p != nullptr; p = p->parent()) ++d;
  return d;
}

// The 2D pose (x, y, radians) a transform gives a body whose current angle is `near`.
void PoseOf(const Vector3& p, const Quaternion& q, float nearRadians, b2Vec2& position, float& angle) {
  position.Set(p.x, p.y);
  // The angle is unwrapped towards the current one, so whole turns survive and the body does not
  // appear to spin back. A body at 350 degrees whose transform reads 10 gets 350 + 20 = 370, not
  // 10.
  const float nearDegrees = nearRadians * Mathf::Rad2Deg;
  angle = (nearDegrees + Mathf::DeltaAngle(nearDegrees, ZAngle(q))) * Mathf::Deg2Rad;
}

template <class T>
void Unlist(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// Leaves a hole where the item is listed.
template <class T>
void Hole(std::vector<T*>& list, T& item, std::size_t& holes) {
  // An index out of range or pointing at another item means the item is not listed there, and
  // nothing happens. Callers must therefore have correct indices before they rely on this.
  if (item.listIndex >= list.size() || list[item.listIndex] != &item) return;
  list[item.listIndex] = nullptr;
  ++holes;
}

template <class T>
void Reindex(std::vector<T*>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] != nullptr) list[i]->listIndex = i;
  }
}

// Splits the polygon into a fan of triangles around vertex 0 and averages their centroids by area.
// A unit square gives two triangles of 0.5 with centroids (2/3, 1/3) and (1/3, 2/3), hence area 1
// and centre (0.5, 0.5). A polygon must have vertices, which ValidPolygon has checked before
// BuildCollider calls this.
b2Vec2 PieceCentroid(const ShapePiece2D& piece, float& area) {
  if (piece.circle) {
    area = Mathf::PI * piece.radius * piece.radius;
    return ToB2(piece.center);
  }
  b2Vec2 c(0.0f, 0.0f);
  area = 0.0f;
  const std::size_t n = piece.vertices.size();
  const Vector2 o = piece.vertices[0];
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const Vector2 e1 = piece.vertices[i] - o, e2 = piece.vertices[i + 1] - o;
    const float a = 0.5f * (e1.x * e2.y - e1.y * e2.x);
    area += a;
    c += a * ToB2((o + piece.vertices[i] + piece.vertices[i + 1]) / 3.0f);
  }
  if (area > 0.0f) c *= 1.0f / area;
  return c;
}

// A convex piece Box2D accepts: finite, 3..8 vertices, no two closer than the slop, and an
// area well above zero (Box2D would silently swap a degenerate hull for a unit box).
bool ValidPolygon(const std::vector<Vector2>& v) {
  if (v.size() < 3 || v.size() > b2_maxPolygonVertices) return false;
  for (const Vector2& p : v) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    for (std::size_t j = i + 1; j < v.size(); ++j) {
      if ((v[i] - v[j]).SqrMagnitude() < b2_linearSlop * b2_linearSlop) return false;
    }
  }
  float area = 0.0f;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vector2 a = v[i], b = v[(i + 1) % v.size()];
    area += a.x * b.y - a.y * b.x;
  }
  // The shoelace sum is twice the signed area; taking its absolute value accepts either winding,
  // as Box2D builds its own hull from the points.
  return std::fabs(area) * 0.5f > b2_linearSlop * b2_linearSlop;
}


}  // namespace

Settings2D& Settings() {
  static Settings2D settings;
  return settings;
}

float ZAngle(const Quaternion& q) {
  // Without tilt the angle comes straight from the half-angle terms, avoiding the Euler
  // conversion: z and w both 0.7071 give 2 * 45 = 90 degrees.
  if (q.x == 0.0f && q.y == 0.0f) return 2.0f * std::atan2(q.z, q.w) * Mathf::Rad2Deg;
  return q.EulerAngles().z;
}

Quaternion WithZAngle(const Quaternion& current, float degrees) {
  if (current.x == 0.0f && current.y == 0.0f) {
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
  }
  // A tilted transform keeps its x and y angles; the simulation replaces only the turn about z.
  const Vector3 e = current.EulerAngles();
  return Quaternion::Euler(e.x, e.y, degrees);
}

b2Joint* Joint2DBuild::Create(b2JointDef& def) {
  def.collideConnected = collideConnected;
  // The joint is kept in result because BuildJoint reads it after CreateNative returns, to store
  // it and attach the state pointer.
  result = world.native().CreateJoint(&def);
  return result;
}

// ---- lifetime -------------------------------------------------------------------------------

World2D::World2D() : world_(ToB2(Settings().gravity)) {
  // The world object is its own filter, contact listener and destruction listener, so Box2D calls
  // back into this class while it steps or destroys bodies.
  world_.SetContactFilter(this);
  world_.SetContactListener(this);
  world_.SetDestructionListener(this);
  b2BodyDef def;
  def.type = b2_staticBody;
  // Joints without a connected body are attached to this static body at the world origin.
  ground_ = world_.CreateBody(&def);
}

World2D::~World2D() {
  // Cleared first so that the native world's teardown cannot call back into an object that is
  // already going away.
  world_.SetContactListener(nullptr);
  world_.SetDestructionListener(nullptr);
}

std::shared_ptr<World2D> World2D::Acquire() { return RuntimeSystemSlot<World2D>::Acquire(); }

World2D* World2D::Current() { return RuntimeSystemSlot<World2D>::Current(); }

// ---- registration ---------------------------------------------------------------------------

std::unique_ptr<Body2DState> World2D::AddBody(Rigidbody2D& rb) {
  auto s = std::make_unique<Body2DState>();
  s->owner = &rb;
  Transform* t = rb.transform();
  s->transform = t;
  s->depth = Depth(t);
  s->syncedPosition = t->position();
  s->syncedRotation = t->rotation();
  s->syncedChanges = t->changeCount();
  b2BodyDef def;
  PoseOf(s->syncedPosition, s->syncedRotation, 0.0f, def.position, def.angle);
  def.type = b2_dynamicBody;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(s.get());
  s->body = world_.CreateBody(&def);
  s->syncedBodyPosition = s->stepStartPosition = def.position;
  s->syncedBodyAngle = s->stepStartAngle = def.angle;
  // Must come before the search: its comparison reads the depth of every entry it visits and would
  // dereference a null hole.
  CloseHoles();
  // Inserts behind bodies of equal depth, so they keep their order of arrival. With depths 0, 1,
  // 1, 2 a new body of depth 1 goes in at index 3.
  auto at = std::upper_bound(bodies_.begin(), bodies_.end(), s->depth,
                             [](int d, const Body2DState* b) { return d < b->depth; });
  bodies_.insert(at, s.get());
  // The insertion shifts later entries, so their stored indices are wrong until the next Reindex;
  // RemoveBody checks this flag before it uses one.
  bodyIndicesStale_ = true;
  massDirty_ = true;
  // Colliders below it now move with it; joints on it or to it can be made.
  RebindColliders(rb);
  for (Joint2D* j : rb.gameObject()->GetComponents<Joint2D>()) {
    if (j->state() == nullptr) continue;
    ListJointOn(*j->state(), s.get());
    MarkDirty(*j->state());
  }
  // The index stays put after an erase, because the next waiting joint has moved into that slot.
  for (std::size_t i = 0; i < waiting_.size();) {
    Joint2DState* j = waiting_[i];
    if (!j->owner->IsConnectedTo(&rb)) {
      ++i;
      continue;
    }
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
    j->waiting = false;
    ListJointOn(*j, s.get());
    MarkDirty(*j);
  }
  return s;
}

void World2D::RemoveBody(Body2DState& s) {
  Rigidbody2D& rb = *s.owner;
  // Walks a copy, because DetachCollider takes each collider out of s.colliders during the loop.
  const std::vector<Collider2DState*> colliders = s.colliders;
  for (Collider2DState* c : colliders) {
    if (c->body != s.body) continue;
    DetachCollider(*c);
    // Marked for rebuilding, so the next Prepare attaches it to another body above it or gives it
    // a static body of its own.
    ColliderChanged(*c);
  }
  const std::vector<Joint2DState*> joints = s.joints;
  for (Joint2DState* j : joints) {
    const bool connected = j->owner->IsConnectedTo(&rb);
    // Only a destroyed body is reported as lost. One that merely left the simulation keeps its
    // connection, and the joint goes to the waiting list below until AddBody finds it again.
    if (connected && rb.IsDestroyed()) j->owner->ConnectedBodyLost(rb);
    const bool touches = j->joint != nullptr && (j->joint->GetBodyA() == s.body || j->joint->GetBodyB() == s.body);
    if (touches) DestroyNativeJoint(*j);
    if (touches || connected || j->owner->gameObject() == rb.gameObject()) MarkDirty(*j);
  }
  // Joints still connected to it wait for it to come back.
  for (Joint2DState* j : s.joints) {
    std::erase(j->on, &s);
    if (j->owner->IsConnectedTo(&rb) && !j->waiting) {
      j->waiting = true;
      waiting_.push_back(j);
    }
  }
  s.joints.clear();
  for (Collider2DState* c : s.colliders) c->on = nullptr;
  s.colliders.clear();
  // Hole trusts listIndex, so indices made stale by AddBody have to be corrected first.
  if (bodyIndicesStale_) Reindex(bodies_);
  bodyIndicesStale_ = false;
  Hole(bodies_, s, holes_);
  world_.DestroyBody(s.body);
  s.body = nullptr;
}

std::unique_ptr<Collider2DState> World2D::AddCollider(Collider2D& collider) {
  auto s = std::make_unique<Collider2DState>();
  s->owner = &collider;
  // Appending leaves the other indices valid even while the list has holes, so nothing needs
  // closing here.
  s->listIndex = colliders_.size();
  colliders_.push_back(s.get());
  collidersDirty_ = true;
  return s;
}

void World2D::RemoveCollider(Collider2DState& s) {
  DetachCollider(s);
  Hole(colliders_, s, holes_);
}

std::unique_ptr<Joint2DState> World2D::AddJoint(Joint2D& joint) {
  auto s = std::make_unique<Joint2DState>();
  s->owner = &joint;
  s->listIndex = joints_.size();
  joints_.push_back(s.get());
  jointsDirty_ = true;
  // Listed at once rather than at the first build, so that removing or adding a body before then
  // already finds this joint.
  ListJoint(*s);
  return s;
}

void World2D::RemoveJoint(Joint2DState& s) {
  DestroyNativeJoint(s);
  UnlistJoint(s);
  Hole(joints_, s, holes_);
}

// Removal only nulls an entry, which keeps the other indices usable; this pays for the compaction
// once for all removals. A list of a, null, c becomes a, c, and the index of c drops from 2 to 1.
void World2D::CloseHoles() {
  if (holes_ == 0) return;
  holes_ = 0;
  std::erase(bodies_, nullptr);
  std::erase(colliders_, nullptr);
  std::erase(joints_, nullptr);
  Reindex(bodies_);
  Reindex(colliders_);
  Reindex(joints_);
  bodyIndicesStale_ = false;
}

// Listed on its own body and on its connected one (or waiting for that one to come in).
void World2D::ListJoint(Joint2DState& s) {
  const Joint2D& joint = *s.owner;
  if (Rigidbody2D* own = joint.attachedRigidbody()) ListJointOn(s, own->state());
  Rigidbody2D* other = joint.connectedBody();
  if (other == nullptr) return;
  if (other->state() != nullptr) {
    ListJointOn(s, other->state());
  } else if (!s.waiting) {
    s.waiting = true;
    waiting_.push_back(&s);
  }
}

void World2D::ListJointOn(Joint2DState& s, Body2DState* body) {
  // Ignores a missing body and a repeated listing, so ListJoint can be run again on every change
  // or rebuild without creating duplicates.
  if (body == nullptr || std::find(s.on.begin(), s.on.end(), body) != s.on.end()) return;
  s.on.push_back(body);
  body->joints.push_back(&s);
}

void World2D::UnlistJoint(Joint2DState& s) {
  for (Body2DState* b : s.on) std::erase(b->joints, &s);
  s.on.clear();
  if (s.waiting) std::erase(waiting_, &s);
  s.waiting = false;
}

void World2D::ListCollider(Collider2DState& s, Body2DState* body) {
  // Taking it off the old list first keeps a collider on at most one body's list.
  UnlistCollider(s);
  s.on = body;
  body->colliders.push_back(&s);
}

void World2D::UnlistCollider(Collider2DState& s) {
  if (s.on != nullptr) std::erase(s.on->colliders, &s);
  s.on = nullptr;
}

std::unique_ptr<Effector2DState> World2D::AddEffector(AreaEffector2D& effector) {
  auto s = std::make_unique<Effector2DState>();
  s->owner = &effector;
  effectors_.push_back(s.get());
  return s;
}

void World2D::RemoveEffector(Effector2DState& s) { Unlist(effectors_, &s); }

void World2D::RebindColliders(Rigidbody2D& rb) {
  // Marks every registered collider in the subtree, including those that may belong to a body
  // further down; BuildCollider decides which body each one gets.
  for (Collider2D* c : rb.gameObject()->GetComponentsInChildren<Collider2D>()) {
    if (c->state() != nullptr) ColliderChanged(*c->state());
  }
}

void World2D::ColliderChanged(Collider2DState& s) {
  s.dirty = true;
  collidersDirty_ = true;
}

void World2D::JointChanged(Joint2DState& s) {
  MarkDirty(s);
  ListJoint(s);
}

void World2D::MarkDirty(Joint2DState& s) {
  s.dirty = true;
  jointsDirty_ = true;
}

void World2D::MassChanged(Body2DState& s) {
  s.massDirty = true;
  massDirty_ = true;
}

void World2D::RefreshJointsOf(const Body2DState& body) {
  const Rigidbody2D& rb = *body.owner;
  for (Joint2DState* j : body.joints) {
    // ListJoint adds entries but does not drop old ones, so the list may hold a joint that has
    // since been connected elsewhere. The ownership check skips those.
    if (j->joint != nullptr && (j->owner->attachedRigidbody() == &rb || j->owner->IsConnectedTo(&rb))) j->owner->ApplyLive();
  }
}

// ---- preparing the native world -------------------------------------------------------------

void World2D::Prepare() {
  CloseHoles();
  SweepDestroyed();
  PickUpSettings();
  // Poses must be current before colliders are built, because BuildCollider converts shape points
  // into the body's local space. Colliders come before mass, since a rebuild changes the fixtures
  // that ApplyMass reads and marks the body for it.
  SyncTransforms();
  if (collidersDirty_) {
    // The flag is cleared before the loop, so a change raised while building is kept for the next
    // Prepare. The mass and joint passes do the same.
    collidersDirty_ = false;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
      if (colliders_[i]->dirty) BuildCollider(*colliders_[i]);
    }
  }
  if (massDirty_) {
    massDirty_ = false;
    for (Body2DState* b : bodies_) {
      if (b->massDirty) ApplyMass(*b);
    }
  }
  if (jointsDirty_) {
    jointsDirty_ = false;
    for (std::size_t i = 0; i < joints_.size(); ++i) {
      if (joints_[i]->dirty) BuildJoint(*joints_[i]);
    }
  }
}

// Destroyed objects leave the simulation at once, before their teardown callbacks run.
void World2D::SweepDestroyed() {
  for (Body2DState* b : bodies_) {
    // The body is only disabled here; RemoveBody destroys it later, while its owner is taken out.
    if (b->owner->IsDestroyed() && b->body->IsEnabled()) b->body->SetEnabled(false);
  }
  for (Collider2DState* c : colliders_) {
    if (c->owner->IsDestroyed() && (!c->fixtures.empty() || c->ownStatic != nullptr)) {
      DetachCollider(*c);
      // Without this the collider pass of the same Prepare would visit it again for nothing.
      c->dirty = false;
    }
  }
  for (Joint2DState* j : joints_) {
    if (j->owner->IsDestroyed() && j->joint != nullptr) {
      DestroyNativeJoint(*j);
      j->dirty = false;
    }
  }
}

void World2D::PickUpSettings() {
  const Settings2D& settings = Settings();
  world_.SetGravity(ToB2(settings.gravity));
  // Gravity is copied each time, but the walk over all fixtures runs only when the version number
  // has changed.
  if (settingsVersion_ == settings.version) return;
  settingsVersion_ = settings.version;
  for (Collider2DState* c : colliders_) {
    for (b2Fixture* f : c->fixtures) {
      f->SetRestitutionThreshold(settings.velocityThreshold);
      f->Refilter();
    }
  }
  // Existing contacts hold a threshold mixed from their two fixtures, so they are reset only after
  // the fixtures have the new value.
  for (b2Contact* k = world_.GetContactList(); k != nullptr; k = k->GetNext()) k->ResetRestitutionThreshold();
}

void World2D::SyncBodyFromTransform(Body2DState& s) {
  Transform* t = s.transform;
  if (t->changeCount() == s.syncedChanges) return;  // untouched since it and the body agreed
  const Vector3 p = t->position();
  const Quaternion q = t->rotation();
  s.syncedChanges = t->changeCount();
  // The count also rises for changes that leave the pose alone. It has been recorded above, so the
  // same change is not examined again.
  if (p == s.syncedPosition && Same(q, s.syncedRotation)) return;
  s.syncedPosition = p;
  s.syncedRotation = q;
  b2Vec2 position;
  float angle;
  PoseOf(p, q, s.body->GetAngle(), position, angle);
  if (position == s.body->GetPosition() && angle == s.body->GetAngle()) return;
  s.body->SetTransform(position, angle);
  if (s.body->GetType() != b2_staticBody) s.body->SetAwake(true);
  s.syncedBodyPosition = position;
  s.syncedBodyAngle = angle;
  // A kinematic body keeps its old step start pose on purpose: StartKinematicMoves turns the
  // difference into a velocity. For other types the move is a teleport, so the start pose follows.
  if (s.body->GetType() != b2_kinematicBody) {
    s.stepStartPosition = position;
    s.stepStartAngle = angle;
  }
}

void World2D::SyncTransforms() {
  for (Body2DState* b : bodies_) SyncBodyFromTransform(*b);
  for (Collider2DState* c : colliders_) {
    if (c->fixtures.empty()) continue;
    const int layer = c->owner->gameObject()->layer();
    // Box2D keeps earlier filter decisions for existing contacts; Refilter makes it ask again
    // under the new layer.
    if (layer != c->layer) {
      c->layer = layer;
      for (b2Fixture* f : c->fixtures) f->Refilter();
    }
    // Colliders attached to a rigidbody move with that body and need no pose of their own.
    if (c->ownStatic == nullptr) continue;
    Transform* t = c->owner->transform();
    if (t->changeCount() == c->syncedChanges) continue;
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    c->syncedChanges = t->changeCount();
    if (p == c->syncedPosition && Same(q, c->syncedRotation)) continue;
    c->syncedPosition = p;
    c->syncedRotation = q;
    b2Vec2 position;
    float angle;
    PoseOf(p, q, c->ownStatic->GetAngle(), position, angle);
    c->ownStatic->SetTransform(position, angle);
  }
}

void World2D::WriteBack(Body2DState& s) {
  const b2Vec2 position = s.body->GetPosition();
  const float angle = s.body->GetAngle();
  // An unmoved body leaves its transform untouched, so the change count does not rise and the next
  // sync has nothing to do.
  if (position == s.syncedBodyPosition && angle == s.syncedBodyAngle) return;
  Transform* t = s.transform;
  if (t->parent() == nullptr) {
    // A root's world pose is its local one: no matrix to rebuild.
    const Vector3 p(position.x, position.y, t->localPosition().z);
    t->SetLocalPositionAndRotation(p, WithZAngle(t->localRotation(), angle * Mathf::Rad2Deg));
    s.syncedPosition = p;
    s.syncedRotation = t->localRotation();
  } else {
    // Read afresh: a parent body written back just before may have carried this one along.
    const Vector3 p = t->position();
    t->SetPositionAndRotation(Vector3(position.x, position.y, p.z), WithZAngle(t->rotation(), angle * Mathf::Rad2Deg));
    // The world pose is read back instead of reusing the values written, since the conversion
    // through the parent may round them and a later comparison would then see a false move.
    s.syncedPosition = t->position();
    s.syncedRotation = t->rotation();
  }
  // Taken after the write, so that the world's own change is not mistaken for a move by game code.
  s.syncedChanges = t->changeCount();
  s.syncedBodyPosition = position;
  s.syncedBodyAngle = angle;
}

// ---- colliders ------------------------------------------------------------------------------

void World2D::DetachCollider(Collider2DState& s) {
  // Fixtures on a rigidbody's body are destroyed one by one; those on the collider's own static
  // body go with that body below.
  if (s.body != nullptr && s.body != s.ownStatic) {
    for (b2Fixture* f : s.fixtures) s.body->DestroyFixture(f);
    if (s.attached != nullptr && s.attached->state() != nullptr) MassChanged(*s.attached->state());
  }
  // Emptied before DestroyBody, which reports each fixture to SayGoodbye; a fixture still listed
  // there would mark this collider dirty again.
  s.fixtures.clear();
  UnlistCollider(s);
  if (s.ownStatic != nullptr) world_.DestroyBody(s.ownStatic);
  s.ownStatic = nullptr;
  s.body = nullptr;
  s.attached = nullptr;
  s.bodyPieces.clear();
}

void World2D::BuildCollider(Collider2DState& s) {
  DetachCollider(s);
  s.dirty = false;
  Collider2D& c = *s.owner;
  if (c.IsDestroyed()) return;
  Transform* t = c.transform();
  Rigidbody2D* rb = c.gameObject()->GetComponentInParent<Rigidbody2D>();
  if (rb != nullptr && rb->state() != nullptr) {
    s.attached = rb;
    s.body = rb->state()->body;
    ListCollider(s, rb->state());
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    s.syncedPosition = t->position();
    s.syncedRotation = t->rotation();
    s.syncedChanges = t->changeCount();
    PoseOf(s.syncedPosition, s.syncedRotation, 0.0f, def.position, def.angle);
    s.ownStatic = s.body = world_.CreateBody(&def);
  }
  s.layer = c.gameObject()->layer();

  std::vector<ShapePiece2D> pieces;
  c.GetShapePieces(pieces);
  const Matrix4x4& m = t->localToWorldMatrix();
  const Vector3 scale = t->lossyScale();
  // A circle cannot become an ellipse, so the larger axis counts, without its sign: scale (2, -3)
  // turns radius 0.5 into 1.5.
  const float radiusScale = Mathf::Max(std::fabs(scale.x), std::fabs(scale.y));
  // Goes through world space into the body's space, so the offset and scale of a collider on a
  // child object end up in the fixture's points.
  auto toBody = [&](Vector2 local) {
    const Vector3 w = m.MultiplyPoint3x4(Vector3(local.x, local.y, 0.0f));
    return FromB2(s.body->GetLocalPoint(b2Vec2(w.x, w.y)));
  };

  b2FixtureDef def;
  // With density 1 the natural mass equals the solid area, which ApplyMass later scales to the
  // body's mass. Triggers add none.
  def.density = c.isTrigger() ? 0.0f : 1.0f;
  def.friction = c.friction();
  def.restitution = c.bounciness();
  def.restitutionThreshold = Settings().velocityThreshold;
  def.isSensor = c.isTrigger();
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  b2Vec2 weighted(0.0f, 0.0f);
  float totalArea = 0.0f;
  for (ShapePiece2D& piece : pieces) {
    if (piece.circle) {
      piece.center = toBody(piece.center);
      piece.radius *= radiusScale;
      // The negated comparison also rejects a NaN radius. A skipped piece adds neither a fixture
      // nor area to the centroid.
      if (!(piece.radius > 0.5f * b2_linearSlop) || !std::isfinite(piece.radius) || !std::isfinite(piece.center.x) ||
          !std::isfinite(piece.center.y)) {
        continue;
      }
      b2CircleShape circle;
      circle.m_p = ToB2(piece.center);
      circle.m_radius = piece.radius;
      def.shape = &circle;
      // Box2D clones the shape, so the local one may go out of scope.
      s.fixtures.push_back(s.body->CreateFixture(&def));
    } else {
      for (Vector2& v : piece.vertices) v = toBody(v);
      if (!ValidPolygon(piece.vertices)) continue;
      b2Vec2 points[b2_maxPolygonVertices];
      for (std::size_t i = 0; i < piece.vertices.size(); ++i) points[i] = ToB2(piece.vertices[i]);
      b2PolygonShape polygon;
      polygon.Set(points, static_cast<int>(piece.vertices.size()));
      def.shape = &polygon;
      s.fixtures.push_back(s.body->CreateFixture(&def));
    }
    float area = 0.0f;
    const b2Vec2 centre = PieceCentroid(piece, area);
    weighted += area * centre;
    totalArea += area;
    s.bodyPieces.push_back(std::move(piece));
  }
  // Weights each piece by area: area 1 at (0, 0) and area 3 at (4, 0) give (3, 0). With no usable
  // piece it is the body's origin.
  s.centroid = totalArea > 0.0f ? (1.0f / totalArea) * weighted : b2Vec2(0.0f, 0.0f);
  if (s.attached != nullptr) MassChanged(*s.attached->state());
}

// ---- bodies ---------------------------------------------------------------------------------

// Mass is set directly; the solid colliders give the centre of mass (unless set) and the shape
// of the inertia, scaled to that mass.
void World2D::ApplyMass(Body2DState& s) {
  s.massDirty = false;
  b2Body* body = s.body;
  if (body->GetType() != b2_dynamicBody) return;
  // Recomputes mass from the fixtures, discarding what an earlier SetMassData put in; otherwise
  // the old override would be scaled again.
  body->ResetMassData();
  b2MassData natural;
  body->GetMassData(&natural);
  const float m0 = natural.mass;
  // Box2D gives inertia about the body's origin, so the parallel axis term is removed before
  // scaling and added back for the final centre. With m0 2, centre distance 3 and I 20, the centre
  // inertia is 2; for mass 4 it becomes 4, and 4 + 4 * 9 = 40 is set.
  const float centreInertia = natural.I - m0 * b2Dot(natural.center, natural.center);
  Rigidbody2D& rb = *s.owner;
  b2MassData data;
  data.mass = rb.mass();
  data.center = rb.hasCustomCenterOfMass() ? ToB2(rb.centerOfMass()) : natural.center;
  const float inertia = m0 > 0.0f ? centreInertia * (data.mass / m0) : 0.0f;
  data.I = inertia + data.mass * b2Dot(data.center, data.center);
  body->SetMassData(&data);
  RefreshJointsOf(s);
}

// ---- joints ---------------------------------------------------------------------------------

void World2D::DestroyNativeJoint(Joint2DState& s) {
  if (s.joint == nullptr) return;
  b2Joint* j = s.joint;
  // Forgotten before the native joint is destroyed, so the state does not point at a dead joint
  // during the call.
  s.joint = nullptr;
  world_.DestroyJoint(j);
}

void World2D::BuildJoint(Joint2DState& s) {
  DestroyNativeJoint(s);
  s.dirty = false;
  Joint2D& joint = *s.owner;
  if (joint.IsDestroyed()) return;
  Rigidbody2D* own = joint.attachedRigidbody();
  if (own == nullptr || own->state() == nullptr) return;
  Rigidbody2D* other = joint.connectedBody();
  // reported limits the message to once per joint state, however often the joint is rebuilt.
  if (other == own) {
    if (!s.reported) Debug::LogError("Joint on '" + joint.gameObject()->name() + "' is connected to its own body; it does nothing");
    s.reported = true;
    return;
  }
  b2Body* connected = ground_;
  if (other != nullptr) {
    // The joint is no longer dirty at this point; when the other body comes back, AddBody finds it
    // on the waiting list and marks it again.
    if (other->state() == nullptr) return;  // the connected body is out of the simulation
    connected = other->state()->body;
  }
  ListJoint(s);
  Joint2DBuild build{*this, own->state()->body, connected, joint.enableCollision()};
  joint.CreateNative(build);
  s.joint = build.result;
  // Lets SayGoodbye find this state when Box2D destroys the joint along with one of its bodies.
  if (s.joint != nullptr) s.joint->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(&s);
}

void World2D::SayGoodbye(b2Joint* joint) {
  auto* s = reinterpret_cast<Joint2DState*>(joint->GetUserData().pointer);
  if (s != nullptr && s->joint == joint) {
    s->joint = nullptr;
    MarkDirty(*s);
  }
}

void World2D::SayGoodbye(b2Fixture* fixture) {
  Collider2D* c = ColliderOf(fixture);
  if (c == nullptr || c->state() == nullptr) return;
  Collider2DState& s = *c->state();
  auto it = std::find(s.fixtures.begin(), s.fixtures.end(), fixture);
  // A fixture already taken off the list is being removed deliberately by DetachCollider and needs
  // no rebuild.
  if (it == s.fixtures.end()) return;
  s.fixtures.erase(it);
  ColliderChanged(s);
}

// ---- the step -------------------------------------------------------------------------------

void World2D::FixedStep(float step) {
  // Rejects zero, negative and NaN steps, as the step is used as a divisor below.
  if (!(step > 0.0f)) return;
  Prepare();
  StartKinematicMoves(step);
  ApplyEffectors(step);
  for (Body2DState* b : bodies_) {
    // Recorded after kinematic moves and effectors but before the solver, so it holds the velocity
    // a body brings into its contacts.
    b->stepVelocity = b->body->GetLinearVelocity();
    b->awakeAtStepStart = b->body->IsAwake();
  }
  world_.Step(step, kVelocityIterations, kPositionIterations);
  FinishStep(step);
  // Runs after FinishStep, when transforms already show the new poses and kinematic bodies have
  // their own velocities back.
  DispatchCollisions();
}

// A kinematic body moved through its transform since the last step goes back to where that
// step left it and travels the move during this step, so that its contacts feel its speed.
// Moves too long for one step stay teleports.
void World2D::StartKinematicMoves(float step) {
  for (Body2DState* s : bodies_) {
    b2Body* body = s->body;
    if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    const b2Vec2 target = body->GetPosition();
    const float targetAngle = body->GetAngle();
    const b2Vec2 d = target - s->stepStartPosition;
    const float da = targetAngle - s->stepStartAngle;
    if (d.LengthSquared() == 0.0f && da == 0.0f) continue;
    // Box2D caps how far a body may travel or turn in one step, so a longer move would stop short
    // of its target. The body simply stays at the pose the sync gave it.
    if (d.Length() > b2_maxTranslation || std::fabs(da) > b2_maxRotation) continue;
    s->moving = true;
    s->moveTarget = target;
    s->moveTargetAngle = targetAngle;
    s->savedVelocity = body->GetLinearVelocity();
    s->savedAngularVelocity = body->GetAngularVelocity();
    body->SetTransform(s->stepStartPosition, s->stepStartAngle);
    // Covers the whole move in one step: 0.1 units in 0.02 seconds need a speed of 5. FinishStep
    // restores the saved velocity.
    body->SetLinearVelocity((1.0f / step) * d);
    body->SetAngularVelocity(da / step);
  }
}

void World2D::FinishStep(float step) {
  // The setting is in degrees per step, the limit in radians per second: 360 at a step of 0.02
  // gives about 314.
  const float maxSpin = Settings().maxRotationSpeed * Mathf::Deg2Rad / step;
  // Parents come before children here, so a child's write-back starts from its parent's new pose.
  for (Body2DState* s : bodies_) {
    b2Body* body = s->body;
    if (s->moving) {
      s->moving = false;
      // Sets the exact target, removing any rounding left from integrating the velocity.
      body->SetTransform(s->moveTarget, s->moveTargetAngle);
      body->SetLinearVelocity(s->savedVelocity);
      body->SetAngularVelocity(s->savedAngularVelocity);
    }
    if (body->GetType() == b2_dynamicBody && std::fabs(body->GetAngularVelocity()) > maxSpin) {
      body->SetAngularVelocity(std::copysign(maxSpin, body->GetAngularVelocity()));
    }
    // A body asleep through the whole step has not moved.
    if (body->IsEnabled() && (s->awakeAtStepStart || body->IsAwake())) WriteBack(*s);
    // Stored for every body, asleep or disabled too, as the pose from which the next kinematic
    // move is measured.
    s->stepStartPosition = body->GetPosition();
    s->stepStartAngle = body->GetAngle();
  }
}

}  // namespace engine::detail
