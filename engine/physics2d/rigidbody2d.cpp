/*
 * Keeps a 2D body's settings in plain fields and mirrors them into a Box2D body while the
 * component is enabled. OnEnable joins the shared world, receives a state record and pushes the
 * stored settings into the new body; OnDisable or the destructor hands the record back. Setters
 * refuse non-finite values, store the rest and forward them when a record exists, so settings
 * survive a disabled spell, while velocities and forces are lost without a body. Pose reads first
 * pull in the transform, and reads that depend on mass first let the world prepare.
 */
#include "engine/physics2d/rigidbody2d.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics2d/detail/box2d_world.h"

namespace engine {
namespace {

b2BodyType NativeType(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  // Dynamic leaves the switch by its break, so a value outside the enum also ends up as a dynamic
  // body.
  return b2_dynamicBody;
}

bool Finite(float f) { return std::isfinite(f); }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A non-finite value would poison the solver for every body it touches: refuse it.
template <class T>
bool Accept(const Rigidbody2D& rb, const char* what, T value) {
  if (Finite(value)) return true;
  Debug::LogError(std::string("Rigidbody2D.") + what + " on '" + rb.gameObject()->name() + "': not a finite value, ignored");
  return false;
}

}  // namespace

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
  // Covers destruction while still enabled; after OnDisable the record is null, so nothing is
  // removed twice.
  if (state_) state_->world->RemoveBody(*state_);
}

void Rigidbody2D::OnEnable() {
  std::shared_ptr<detail::World2D> world = detail::World2D::Acquire();
  state_ = world->AddBody(*this);
  // The record shares ownership of the world, which therefore lives at least as long as a body
  // registered in it.
  state_->world = world;
  b2Body* body = state_->body;
  body->SetType(NativeType(bodyType_));
  body->SetLinearDamping(drag_);
  body->SetAngularDamping(angularDrag_);
  body->SetGravityScale(gravityScale_);
  // With simulated_ off the body still gets its record, merely disabled, so setters keep reaching
  // it.
  body->SetEnabled(simulated_);
}

void Rigidbody2D::OnDisable() {
  if (!state_) return;
  // Emptying state_ first makes the component read as bodiless during RemoveBody, while the record
  // itself lives until this function returns.
  std::unique_ptr<detail::Body2DState> s = std::move(state_);
  s->world->RemoveBody(*s);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType_ = type;
  if (!state_) return;
  b2Body* body = state_->body;
  if (body->GetType() == NativeType(type)) return;
  body->SetType(NativeType(type));
  // The start-of-step pose is taken afresh, so a difference measured from it leaves out motion
  // from before the change.
  state_->stepStartPosition = body->GetPosition();
  state_->stepStartAngle = body->GetAngle();
  // Box2D's SetType recomputes mass from the fixtures, so the world must be told that the mass
  // data is out of date.
  state_->world->MassChanged(*state_);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated_ == simulated) return;
  simulated_ = simulated;
  if (!state_) return;
  b2Body* body = state_->body;
  if (simulated) {
    // The transform may have moved while the body was off. Sync before enabling, or the body would
    // come back at its old place.
    state_->world->SyncBodyFromTransform(*state_);
    state_->stepStartPosition = body->GetPosition();
    state_->stepStartAngle = body->GetAngle();
  }
  body->SetEnabled(simulated);
}

void Rigidbody2D::SetMass(float mass) {
  if (!Accept(*this, "mass", mass)) return;
  if (!(mass > 0.0f)) {
    Debug::LogError("Rigidbody2D.mass on '" + gameObject()->name() + "' must be above 0; kept " + std::to_string(mass_));
    return;
  }
  mass_ = mass;
  if (state_) state_->world->MassChanged(*state_);
}

float Rigidbody2D::inertia() const {
  if (!state_ || state_->body->GetType() != b2_dynamicBody) return 0.0f;
  state_->world->Prepare();
  const b2Body* body = state_->body;
  const b2Vec2 c = body->GetLocalCenter();
  // Box2D gives inertia about the body's origin; the parallel axis theorem moves it to the centre
  // of mass. With mass 2, a centre 3 units away and a native value of 20, the result is 20 - 2 * 9
  // = 2.
  return body->GetInertia() - body->GetMass() * b2Dot(c, c);
}

Vector2 Rigidbody2D::centerOfMass() const {
  // A centre set by the caller wins; without a body there is nothing to compute from, so the
  // stored value is returned.
  if (customCenter_ || !state_) return centerOfMass_;
  state_->world->Prepare();
  return detail::FromB2(state_->body->GetLocalCenter());
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
  if (!Accept(*this, "centerOfMass", local)) return;
  customCenter_ = true;
  centerOfMass_ = local;
  if (state_) state_->world->MassChanged(*state_);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  if (!state_) return Vector2(transform()->position()) + centerOfMass_;
  state_->world->Prepare();
  return detail::FromB2(state_->body->GetWorldCenter());
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!Accept(*this, "gravityScale", scale)) return;
  gravityScale_ = scale;
  if (state_) state_->body->SetGravityScale(scale);
}

void Rigidbody2D::SetDrag(float drag) {
  if (!Accept(*this, "drag", drag)) return;
  // Negative drag is clamped, not refused: -2 is stored as 0.
  drag_ = Mathf::Max(drag, 0.0f);
  if (state_) state_->body->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!Accept(*this, "angularDrag", drag)) return;
  angularDrag_ = Mathf::Max(drag, 0.0f);
  if (state_) state_->body->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetSharedMaterial(PhysicsMaterial2D* material) {
  sharedMaterial_ = material;
  if (state_) state_->world->RebindColliders(*this);
}

Vector2 Rigidbody2D::position() const {
  if (!state_) return Vector2(transform()->position());
  // Even this const read may move the native body, so that a transform written just before is
  // already seen here.
  state_->world->SyncBodyFromTransform(*state_);
  return detail::FromB2(state_->body->GetPosition());
}

void Rigidbody2D::SetPosition(Vector2 position) {
  if (!Accept(*this, "position", position)) return;
  Transform* t = transform();
  // The transform is written first and the body follows from it; z is passed through unchanged.
  t->SetPosition(Vector3(position.x, position.y, t->position().z));
  if (!state_) return;
  detail::Body2DState& s = *state_;
  s.world->SyncBodyFromTransform(s);
  s.stepStartPosition = s.body->GetPosition();
}

float Rigidbody2D::rotation() const {
  if (!state_) return detail::ZAngle(transform()->rotation());
  state_->world->SyncBodyFromTransform(*state_);
  return state_->body->GetAngle() * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!Accept(*this, "rotation", degrees)) return;
  Transform* t = transform();
  t->SetRotation(detail::WithZAngle(t->rotation(), degrees));
  if (!state_) return;
  detail::Body2DState& s = *state_;
  s.world->SyncBodyFromTransform(s);
  // Keep the turn count the caller asked for (the transform only knows the angle mod 360).
  s.body->SetTransform(s.body->GetPosition(), degrees * Mathf::Deg2Rad);
  // For 450 degrees the transform holds the same pose as 90, but the body keeps 7.854 radians.
  // Both records must take that angle, or they could differ from the body by whole turns.
  s.syncedBodyAngle = s.stepStartAngle = s.body->GetAngle();
}

Vector2 Rigidbody2D::velocity() const { return state_ ? detail::FromB2(state_->body->GetLinearVelocity()) : Vector2(); }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  // Accept runs first, so a bad value is logged even when there is no body to receive it.
  if (!Accept(*this, "velocity", velocity) || !state_) return;
  state_->body->SetLinearVelocity(detail::ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
  return state_ ? state_->body->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!Accept(*this, "angularVelocity", degreesPerSecond) || !state_) return;
  state_->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!Accept(*this, "AddForce", force) || !state_) return;
  // An impulse is divided by the mass at once, so a pending change must land first: after going
  // from mass 1 to 3, an impulse of 6 adds 2 units per second, not 6.
  if (state_->massDirty) state_->world->Prepare();
  if (mode == ForceMode2D::Impulse) {
    state_->body->ApplyLinearImpulseToCenter(detail::ToB2(force), true);
  } else {
    state_->body->ApplyForceToCenter(detail::ToB2(force), true);
  }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode) {
  if (!Accept(*this, "AddForceAtPosition", force) || !Accept(*this, "AddForceAtPosition", worldPosition) || !state_) return;
  // The lever arm is measured from the centre of mass, which must be current: a force of (0, 2)
  // applied 3 units to its right gives a torque of 6.
  state_->world->Prepare();
  if (mode == ForceMode2D::Impulse) {
    state_->body->ApplyLinearImpulse(detail::ToB2(force), detail::ToB2(worldPosition), true);
  } else {
    state_->body->ApplyForce(detail::ToB2(force), detail::ToB2(worldPosition), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!Accept(*this, "AddTorque", torque) || !state_) return;
  if (state_->massDirty) state_->world->Prepare();
  if (mode == ForceMode2D::Impulse) {
    state_->body->ApplyAngularImpulse(torque, true);
  } else {
    state_->body->ApplyTorque(torque, true);
  }
}

// Without a body this is false, so IsSleeping reports true for a disabled component.
bool Rigidbody2D::IsAwake() const { return state_ && state_->body->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (state_) state_->body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  // Box2D also clears the velocities and pending forces of a body put to sleep.
  if (state_) state_->body->SetAwake(false);
}

}  // namespace engine
