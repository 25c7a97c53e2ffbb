/*
 * Couples a component's stored settings to a Bullet body that exists only while the component is
 * enabled. OnEnable creates the body state and OnDisable removes it, so state_ being null means
 * there is no body, and methods check for it. Settings such as mass live in fields and outlast the
 * body, whereas velocities live in the body alone. Inputs pass through Accept before use, and
 * changes of motion wake the body, as Bullet does not move a sleeping one.
 */
#include "engine/physics3d/rigidbody.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/detail/bullet_world.h"

namespace engine {
namespace {

bool Finite(float f) { return std::isfinite(f); }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// A non-finite value would poison the solver for every body it touches: refuse it.
template <class T>
bool Accept(const Rigidbody& rb, const char* what, const T& value) {
  if (Finite(value)) return true;
  Debug::LogError(std::string("Rigidbody.") + what + " on '" + rb.gameObject()->name() + "': not a finite value, ignored");
  return false;
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // OnDisable leaves state_ null, so this acts only when the component is destroyed with its body
  // still in the world.
  if (state_) state_->world->RemoveBody(*state_);
}

void Rigidbody::OnEnable() {
  std::shared_ptr<detail::World3D> world = detail::World3D::Acquire();
  state_ = world->AddBody(*this);
  // The state shares ownership of the world, so the world cannot go away while this body is in it.
  state_->world = world;
}

void Rigidbody::OnDisable() {
  if (!state_) return;
  // Moving the state out first makes the component bodiless before removal starts. The local then
  // keeps body and world alive until RemoveBody has returned.
  std::unique_ptr<detail::Body3DState> s = std::move(state_);
  s->world->RemoveBody(*s);
}

void Rigidbody::SetMass(float mass) {
  if (!Accept(*this, "mass", mass)) return;
  // Zero and negative masses are refused rather than clamped, and the old mass stays in force.
  if (!(mass > 0.0f)) {
    Debug::LogError("Rigidbody.mass on '" + gameObject()->name() + "' must be above 0; kept " + std::to_string(mass_));
    return;
  }
  mass_ = mass;
  if (state_) state_->world->BodyChanged(*state_);
}

void Rigidbody::SetDrag(float drag) {
  if (Accept(*this, "drag", drag)) drag_ = Mathf::Max(drag, 0.0f);
}

void Rigidbody::SetAngularDrag(float drag) {
  if (Accept(*this, "angularDrag", drag)) angularDrag_ = Mathf::Max(drag, 0.0f);
}

void Rigidbody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  if (state_) state_->world->BodyChanged(*state_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (state_) state_->world->BodyChanged(*state_);
}

void Rigidbody::SetDetectCollisions(bool detect) {
  if (detectCollisions_ == detect) return;
  detectCollisions_ = detect;
  // The flag is stored even without a body; with one, the state's copy must be set before Refilter
  // is called for the body.
  if (!state_) return;
  state_->detect = detect;
  state_->world->Refilter(state_->body.get());
}

Vector3 Rigidbody::velocity() const { return state_ ? detail::FromBt(state_->body->getLinearVelocity()) : Vector3(); }

void Rigidbody::SetVelocity(const Vector3& velocity) {
  // Without a body the value is dropped, not remembered: a velocity set while disabled is not
  // there after enabling.
  if (!Accept(*this, "velocity", velocity) || !state_) return;
  state_->body->setLinearVelocity(detail::ToBt(velocity));
  state_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return state_ ? detail::FromBt(state_->body->getAngularVelocity()) : Vector3();
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
  if (!Accept(*this, "angularVelocity", radiansPerSecond) || !state_) return;
  state_->body->setAngularVelocity(detail::ToBt(radiansPerSecond));
  state_->body->activate(true);
}

// Between steps the transform holds the pose: the simulation writes it back after each step.
Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::SetPosition(const Vector3& position) {
  if (!Accept(*this, "position", position)) return;
  transform()->SetPosition(position);
  if (!state_) return;
  detail::Body3DState& s = *state_;
  // A teleport, also for a kinematic body: no velocity comes of it.
  const btTransform pose = detail::Pose(transform()->position(), transform()->rotation()) * s.principal;
  s.body->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between this pose and the world pose,
  // so both must move together.
  s.body->setInterpolationWorldTransform(pose);
  s.motion.pose = pose;
  // Read back from the transform, not taken from the argument, so the record equals what later
  // reads return even if conversion through a parent rounds.
  s.syncedPosition = transform()->position();
  s.syncedRotation = transform()->rotation();
  s.body->activate(true);
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
  if (!Accept(*this, "rotation", rotation)) return;
  transform()->SetRotation(rotation);
  // The rotation must already be in the transform, since SetPosition builds the body's pose from
  // it; passing the current position changes only the orientation.
  SetPosition(transform()->position());
}

void Rigidbody::MovePosition(const Vector3& position) {
  // Moves the transform alone. The body's poses and the synced record keep their old values, which
  // is the difference from SetPosition.
  if (Accept(*this, "MovePosition", position)) transform()->SetPosition(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  if (Accept(*this, "MoveRotation", rotation)) transform()->SetRotation(rotation);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (!state_) return transform()->position();
  // principal depends on the shape, so a pending shape change is worked in before it is read.
  if (state_->shapeDirty) state_->world->Prepare();
  // principal places the centre of mass relative to the object. With an offset of (0, 1, 0), an
  // unrotated object at (2, 0, 0) has its centre at (2, 1, 0).
  return detail::FromBt((detail::Pose(transform()->position(), transform()->rotation()) * state_->principal).getOrigin());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  // Without a body, or on a kinematic one, the call quietly does nothing.
  if (!Accept(*this, "AddForce", force) || !state_ || isKinematic_) return;
  btRigidBody& body = *state_->body;
  const btVector3 f = detail::ToBt(force);
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(f); break;
    // Bullet divides by mass again, so scaling cancels it: mass 2 and 10 m/s^2 apply a force of
    // 20, which accelerates by 10.
    case ForceMode::Acceleration: body.applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f); break;
  }
  body.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
  if (!Accept(*this, "AddForceAtPosition", force) || !Accept(*this, "AddForceAtPosition", worldPosition) || !state_ ||
      isKinematic_) {
    return;
  }
  // Bullet expects the point relative to the centre of mass. An arm of (1, 0, 0) with force (0, 0,
  // 10) gives a torque of (0, -10, 0); a zero arm gives no spin.
  const btVector3 arm = detail::ToBt(worldPosition - worldCenterOfMass());
  btRigidBody& body = *state_->body;
  const btVector3 f = detail::ToBt(force);
  switch (mode) {
    case ForceMode::Force: body.applyForce(f, arm); break;
    case ForceMode::Acceleration: body.applyForce(f * mass_, arm); break;
    case ForceMode::Impulse: body.applyImpulse(f, arm); break;
    // For mass 4 and a change of 3, the impulse is 12, which adds 3 to the linear velocity. The
    // spin it causes still depends on the inertia.
    case ForceMode::VelocityChange: body.applyImpulse(f * mass_, arm); break;
  }
  body.activate(true);
}

// Force and Impulse in newton-metres (seconds); Acceleration in radians per second squared and
// VelocityChange in radians per second, like the angular velocity.
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!Accept(*this, "AddTorque", torque) || !state_ || isKinematic_) return;
  btRigidBody& body = *state_->body;
  const btVector3 t = detail::ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body.applyTorque(t); break;
    case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
    case ForceMode::Acceleration: {
      // Bullet keeps the inverse inertia, so it is inverted back to turn an angular acceleration
      // into the torque that produces it. A singular tensor, as when rotation about an axis has
      // zero inverse inertia, cannot be inverted and the call adds nothing.
      const btMatrix3x3 inverse = body.getInvInertiaTensorWorld();
      if (inverse.determinant() != 0.0f) body.applyTorque(inverse.inverse() * t);
      break;
    }
    case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + t); break;
  }
  body.activate(true);
}

// A component without a body counts as asleep.
bool Rigidbody::IsSleeping() const { return !state_ || !state_->body->isActive(); }

void Rigidbody::WakeUp() {
  if (state_) state_->body->activate(true);
}

void Rigidbody::Sleep() {
  if (!state_ || isKinematic_) return;
  // Velocities are cleared first, so a later wake-up starts from rest instead of resuming the old
  // motion.
  state_->body->setLinearVelocity(btVector3(0, 0, 0));
  state_->body->setAngularVelocity(btVector3(0, 0, 0));
  // The forced form sets the state even where Bullet's ordinary setter would refuse, as on a body
  // with deactivation disabled.
  state_->body->forceActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
