// The joints' own state: lifecycle, automatic values and setters. The native joints are made in
// box2d_joints2d.cpp.
#include "engine/physics2d/joint2d.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics2d/detail/box2d_world.h"
#include "engine/physics2d/fixed_joint2d.h"
#include "engine/physics2d/friction_joint2d.h"
#include "engine/physics2d/hinge_joint2d.h"
#include "engine/physics2d/relative_joint2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/slider_joint2d.h"
#include "engine/physics2d/spring_joint2d.h"
#include "engine/physics2d/target_joint2d.h"
#include "engine/physics2d/wheel_joint2d.h"

namespace engine {
namespace {

bool Finite(float f) { return std::isfinite(f); }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The two Finite overloads let one template check both numbers and vectors. Callers return on
// false before changing anything, so a refused value leaves the joint as it was.
template <class T>
bool Accept(const Joint2D& j, const char* what, T value) {
  if (Finite(value)) return true;
  Debug::LogError(std::string(j.GetType().name()) + "." + what + " on '" + j.gameObject()->name() +
                  "': not a finite value, ignored");
  return false;
}

// Limits and forces below zero mean nothing to the solver.
float NonNegative(float f) { return f > 0.0f ? f : 0.0f; }

// Counter-clockwise for positive degrees: (1, 0) turned by 90 gives (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
  const float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

// ---- Joint2D ----------------------------------------------------------------------------------

Joint2D::Joint2D() = default;

Joint2D::~Joint2D() {
  if (state_) state_->world->RemoveJoint(*state_);
}

Rigidbody2D* Joint2D::connectedBody() const { return connectedBody_.Get(); }

bool Joint2D::IsConnectedTo(const Rigidbody2D* body) const { return connectedBody_.Refers(body); }

Rigidbody2D* Joint2D::attachedRigidbody() const { return gameObject()->GetComponent<Rigidbody2D>(); }

// Reuses the object's own body and adds one only when there is none. Unlike a collider, a joint
// does not look for a body on its ancestors.
Rigidbody2D* Joint2D::EnsureBody() {
  if (Rigidbody2D* rb = attachedRigidbody()) return rb;
  return gameObject()->AddComponent<Rigidbody2D>();
}

void Joint2D::Awake() { EnsureBody(); }

void Joint2D::OnEnable() {
  std::shared_ptr<detail::World2D> world = detail::World2D::Acquire();
  state_ = world->AddJoint(*this);
  state_->world = world;
  // Runs on every enable, so the automatic values are taken from the poses of that moment; a joint
  // that was disabled, moved and enabled again holds the new arrangement. It also covers settings
  // changed while there was no state, when the setters skip this work.
  Configure();
}

void Joint2D::OnDisable() {
  if (!state_) return;
  // Taken out of state_ first, so during removal Rebuild and Refresh find no state and do nothing.
  std::unique_ptr<detail::Joint2DState> s = std::move(state_);
  s->world->RemoveJoint(*s);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  if (!state_) return;
  // Configure comes before Rebuild so that the new joint is made from values measured against the
  // new body. While disabled only the handle is stored, and OnEnable does the rest.
  Configure();
  Rebuild();
}

void Joint2D::SetEnableCollision(bool enable) {
  if (enableCollision_ == enable) return;
  enableCollision_ = enable;
  Rebuild();
}

// Nothing to convert here. Joints that store values in the connected body's space override this to
// restate them in world space, which is what those values mean once there is no connected body.
void Joint2D::ConnectedBodyLost(const Rigidbody2D& /*body*/) {}

// For values fixed when the native joint is made, such as anchors and axes. It only reports the
// change to the world; values a live joint can take go through Refresh instead.
void Joint2D::Rebuild() {
  if (state_) state_->world->JointChanged(*state_);
}

void Joint2D::Refresh() {
  // With no native joint there is nothing to update, and a dirty one is due to be rebuilt from the
  // current fields anyway, so in both cases the stored value is enough.
  if (state_ && state_->joint != nullptr && !state_->dirty) ApplyLive();
}

Vector2 Joint2D::OwnToWorld(Vector2 local) const {
  return Vector2(transform()->TransformPoint(Vector3(local.x, local.y, 0.0f)));
}

Vector2 Joint2D::ConnectedToWorld(Vector2 local) const {
  const Rigidbody2D* rb = connectedBody();
  // Without a connected body the connected space is the world itself, so the point passes through
  // unchanged. WorldToConnected and ConnectedAngle follow the same convention.
  return rb != nullptr ? Vector2(rb->transform()->TransformPoint(Vector3(local.x, local.y, 0.0f))) : local;
}

Vector2 Joint2D::WorldToConnected(Vector2 world) const {
  const Rigidbody2D* rb = connectedBody();
  if (rb == nullptr) return world;
  const Transform* t = rb->transform();
  // The body's own z puts the point on the body's plane. With another depth, a body tilted about x
  // or y would turn the difference in z into an error in x and y.
  return Vector2(t->InverseTransformPoint(Vector3(world.x, world.y, t->position().z)));
}

float Joint2D::OwnAngle() const { return detail::ZAngle(transform()->rotation()); }

float Joint2D::ConnectedAngle() const {
  const Rigidbody2D* rb = connectedBody();
  return rb != nullptr ? detail::ZAngle(rb->transform()->rotation()) : 0.0f;
}

// ---- AnchoredJoint2D --------------------------------------------------------------------------

void AnchoredJoint2D::Configure() {
  // Places the connected anchor where this joint's anchor is now. With an unrotated, unscaled
  // connected body at (3, 0) and a world anchor of (5, 1), it becomes (2, 1).
  if (autoConfigureConnectedAnchor_) connectedAnchor_ = WorldToConnected(WorldAnchor());
}

void AnchoredJoint2D::SetAnchor(Vector2 anchor) {
  if (!Accept(*this, "anchor", anchor)) return;
  anchor_ = anchor;
  // Moving one anchor carries the automatic one along, so the two still meet. Without state this
  // is left to the Configure call in OnEnable.
  if (autoConfigureConnectedAnchor_ && state()) connectedAnchor_ = WorldToConnected(WorldAnchor());
  Rebuild();
}

void AnchoredJoint2D::SetConnectedAnchor(Vector2 anchor) {
  if (!Accept(*this, "connectedAnchor", anchor)) return;
  // The automatic flag is not cleared: while it is on, the next Configure or SetAnchor replaces
  // this value.
  connectedAnchor_ = anchor;
  Rebuild();
}

void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigureConnectedAnchor_ = on;
  if (on && state()) connectedAnchor_ = WorldToConnected(WorldAnchor());
  Rebuild();
}

void AnchoredJoint2D::ConnectedBodyLost(const Rigidbody2D& body) {
  // Keeps the anchor at the same place in the world as its meaning changes from body space to
  // world space. For an unrotated, unscaled body at (3, 0), (2, 1) becomes (5, 1). The body's
  // transform must still be readable here.
  connectedAnchor_ = Vector2(body.transform()->TransformPoint(Vector3(connectedAnchor_.x, connectedAnchor_.y, 0.0f)));
}

// ---- FixedJoint2D -----------------------------------------------------------------------------

void FixedJoint2D::Configure() {
  AnchoredJoint2D::Configure();
  // The angle to hold: own 30 degrees and connected 10 give 20. It is a plain difference, not
  // wrapped into a half turn.
  referenceAngle_ = OwnAngle() - ConnectedAngle();
}

void FixedJoint2D::SetDampingRatio(float ratio) {
  // The check has to precede NonNegative, which would quietly turn a NaN into 0 and let positive
  // infinity through.
  if (!Accept(*this, "dampingRatio", ratio)) return;
  dampingRatio_ = NonNegative(ratio);
  Refresh();
}

void FixedJoint2D::SetFrequency(float hertz) {
  if (!Accept(*this, "frequency", hertz)) return;
  frequency_ = NonNegative(hertz);
  Refresh();
}

// ---- SpringJoint2D ----------------------------------------------------------------------------

void SpringJoint2D::Configure() {
  AnchoredJoint2D::Configure();
  // Has to follow the base Configure, which may just have moved the connected anchor this distance
  // is measured to.
  if (autoConfigureDistance_) distance_ = (WorldAnchor() - WorldConnectedAnchor()).Magnitude();
}

void SpringJoint2D::SetDistance(float distance) {
  if (!Accept(*this, "distance", distance)) return;
  distance_ = NonNegative(distance);
  Refresh();
}

void SpringJoint2D::SetAutoConfigureDistance(bool on) {
  autoConfigureDistance_ = on;
  if (on && state()) distance_ = (WorldAnchor() - WorldConnectedAnchor()).Magnitude();
  Refresh();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
  if (!Accept(*this, "dampingRatio", ratio)) return;
  dampingRatio_ = NonNegative(ratio);
  Refresh();
}

void SpringJoint2D::SetFrequency(float hertz) {
  if (!Accept(*this, "frequency", hertz)) return;
  // Crossing zero switches between a rigid and a springy joint, which calls for a new native
  // joint; any other change is applied live. So 0 to 5 rebuilds and 5 to 8 refreshes. A negative
  // value counts as 0, so 0 to -3 only refreshes.
  const bool rigidChanged = (frequency_ > 0.0f) != (hertz > 0.0f);
  frequency_ = NonNegative(hertz);
  if (rigidChanged) {
    Rebuild();
  } else {
    Refresh();
  }
}

// ---- SliderJoint2D ----------------------------------------------------------------------------

void SliderJoint2D::Configure() {
  AnchoredJoint2D::Configure();
  referenceAngle_ = OwnAngle() - ConnectedAngle();
  const Rigidbody2D* other = connectedBody();
  // Without a connected body there is no second position to aim from, so the stored angle stays.
  if (autoConfigureAngle_ && other != nullptr) {
    const Vector2 d = Vector2(transform()->position()) - Vector2(other->transform()->position());
    // World direction from the connected body to this one: from (1, 1) to (3, 3) the difference is
    // (2, 2) and the angle 45 degrees. Positions within about a millionth of a unit give no usable
    // direction, and the previous angle is kept.
    if (d.SqrMagnitude() > 1e-12f) angle_ = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
  }
}

void SliderJoint2D::SetAngle(float degrees) {
  if (!Accept(*this, "angle", degrees)) return;
  angle_ = degrees;
  // The slide axis is set when the native joint is made, so a live update could not turn it.
  Rebuild();
}

void SliderJoint2D::SetAutoConfigureAngle(bool on) {
  autoConfigureAngle_ = on;
  // This is the whole Configure, so the reference angle and an automatic connected anchor are
  // taken anew as well, not just the slide angle.
  if (on && state()) Configure();
  Rebuild();
}

void SliderJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  Refresh();
}

void SliderJoint2D::SetMotor(const JointMotor2D& motor) {
  // Both fields are checked before either is stored, so a refused motor never leaves a mix of old
  // and new. The speed keeps its sign, which is its direction; only the maximum torque is held at
  // zero or above.
  if (!Accept(*this, "motor", motor.motorSpeed) || !Accept(*this, "motor", motor.maxMotorTorque)) return;
  motor_ = {motor.motorSpeed, NonNegative(motor.maxMotorTorque)};
  Refresh();
}

void SliderJoint2D::SetUseLimits(bool on) {
  useLimits_ = on;
  Refresh();
}

void SliderJoint2D::SetLimits(const JointTranslationLimits2D& limits) {
  if (!Accept(*this, "limits", limits.min) || !Accept(*this, "limits", limits.max)) return;
  // Both ends keep their sign, since the body can travel either way along the axis.
  limits_ = limits;
  Refresh();
}

// ---- RelativeJoint2D --------------------------------------------------------------------------

void RelativeJoint2D::Configure() {
  if (!autoConfigureOffset_) return;
  const float connectedAngle = ConnectedAngle();
  const Rigidbody2D* other = connectedBody();
  const Vector2 from = other != nullptr ? Vector2(other->transform()->position()) : Vector2();
  // The offset is stored in the connected body's frame, turned but not scaled. With that body at
  // (1, 0) turned by 90 degrees and this one at (1, 2), the difference (0, 2) turned back by 90
  // gives (2, 0).
  linearOffset_ = Rotate(Vector2(transform()->position()) - from, -connectedAngle);
  angularOffset_ = OwnAngle() - connectedAngle;
}

void RelativeJoint2D::ConnectedBodyLost(const Rigidbody2D& body) {
  const float a = detail::ZAngle(body.transform()->rotation());
  // Undoes the conversion in Configure: for a body at (1, 0) turned by 90 degrees, the offset (2,
  // 0) turns into (0, 2) and lands on (1, 2), this body's world position. Adding the angle
  // likewise makes the angular offset a world angle.
  linearOffset_ = Vector2(body.transform()->position()) + Rotate(linearOffset_, a);
  angularOffset_ += a;
}

void RelativeJoint2D::SetMaxForce(float force) {
  if (!Accept(*this, "maxForce", force)) return;
  maxForce_ = NonNegative(force);
  Refresh();
}

void RelativeJoint2D::SetMaxTorque(float torque) {
  if (!Accept(*this, "maxTorque", torque)) return;
  maxTorque_ = NonNegative(torque);
  Refresh();
}

void RelativeJoint2D::SetCorrectionScale(float scale) {
  if (!Accept(*this, "correctionScale", scale)) return;
  // A fraction, so out-of-range input is pulled to the nearer end: 1.5 is stored as 1.
  correctionScale_ = Mathf::Clamp01(scale);
  Refresh();
}

void RelativeJoint2D::SetAutoConfigureOffset(bool on) {
  autoConfigureOffset_ = on;
  // The flag has to be set before this call, because Configure returns at once while it is off.
  if (on && state()) Configure();
  Refresh();
}

void RelativeJoint2D::SetLinearOffset(Vector2 offset) {
  if (!Accept(*this, "linearOffset", offset)) return;
  linearOffset_ = offset;
  Refresh();
}

void RelativeJoint2D::SetAngularOffset(float degrees) {
  if (!Accept(*this, "angularOffset", degrees)) return;
  angularOffset_ = degrees;
  Refresh();
}

// ---- WheelJoint2D -----------------------------------------------------------------------------

void WheelJoint2D::SetSuspension(const JointSuspension2D& suspension) {
  if (!Accept(*this, "suspension", suspension.frequency) || !Accept(*this, "suspension", suspension.dampingRatio) ||
      !Accept(*this, "suspension", suspension.angle)) {
    return;
  }
  // Compared before the next line overwrites the old angle. The angle gives the suspension axis
  // and needs a new joint, while frequency and damping can change on a live one.
  const bool turned = suspension.angle != suspension_.angle;
  // Filled by position, damping ratio before frequency, which is not the order of the checks
  // above.
  suspension_ = {NonNegative(suspension.dampingRatio), NonNegative(suspension.frequency), suspension.angle};
  if (turned) {
    Rebuild();
  } else {
    Refresh();
  }
}

void WheelJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  Refresh();
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor) {
  if (!Accept(*this, "motor", motor.motorSpeed) || !Accept(*this, "motor", motor.maxMotorTorque)) return;
  motor_ = {motor.motorSpeed, NonNegative(motor.maxMotorTorque)};
  Refresh();
}

// ---- HingeJoint2D -----------------------------------------------------------------------------

void HingeJoint2D::Configure() {
  AnchoredJoint2D::Configure();
  // Measured after the base Configure, at the same pose as the automatic anchor, so that the joint
  // angle starts from zero there.
  referenceAngle_ = OwnAngle() - ConnectedAngle();
}

void HingeJoint2D::SetUseMotor(bool on) {
  useMotor_ = on;
  Refresh();
}

void HingeJoint2D::SetMotor(const JointMotor2D& motor) {
  // Stops at the first bad field, so a motor with two bad values logs one error.
  if (!Accept(*this, "motor", motor.motorSpeed) || !Accept(*this, "motor", motor.maxMotorTorque)) return;
  motor_ = {motor.motorSpeed, NonNegative(motor.maxMotorTorque)};
  Refresh();
}

void HingeJoint2D::SetUseLimits(bool on) {
  useLimits_ = on;
  Refresh();
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& limits) {
  if (!Accept(*this, "limits", limits.min) || !Accept(*this, "limits", limits.max)) return;
  // Signed angles: a range such as -45 to 45 allows turning both ways from the reference.
  limits_ = limits;
  Refresh();
}

// ---- TargetJoint2D ----------------------------------------------------------------------------

void TargetJoint2D::Configure() {
  // The target is a world point. Starting it on the anchor means that the joint does not pull
  // until one of them moves.
  if (autoConfigureTarget_) target_ = OwnToWorld(anchor_);
}

void TargetJoint2D::SetAnchor(Vector2 anchor) {
  if (!Accept(*this, "anchor", anchor)) return;
  anchor_ = anchor;
  // The target stays where it is even when it is automatic, unlike the connected anchor in
  // AnchoredJoint2D::SetAnchor; the next Configure moves it.
  Rebuild();
}

void TargetJoint2D::SetTarget(Vector2 worldTarget) {
  if (!Accept(*this, "target", worldTarget)) return;
  target_ = worldTarget;
  // A live update, so the target can be moved often, as when dragging a body, without remaking the
  // joint.
  Refresh();
}

void TargetJoint2D::SetAutoConfigureTarget(bool on) {
  autoConfigureTarget_ = on;
  if (on && state()) Configure();
  Refresh();
}

void TargetJoint2D::SetMaxForce(float force) {
  if (!Accept(*this, "maxForce", force)) return;
  maxForce_ = NonNegative(force);
  Refresh();
}

void TargetJoint2D::SetDampingRatio(float ratio) {
  if (!Accept(*this, "dampingRatio", ratio)) return;
  dampingRatio_ = NonNegative(ratio);
  Refresh();
}

void TargetJoint2D::SetFrequency(float hertz) {
  if (!Accept(*this, "frequency", hertz)) return;
  frequency_ = NonNegative(hertz);
  // No rebuild when crossing zero, in contrast to SpringJoint2D::SetFrequency.
  Refresh();
}

// ---- FrictionJoint2D --------------------------------------------------------------------------

void FrictionJoint2D::SetMaxForce(float force) {
  if (!Accept(*this, "maxForce", force)) return;
  // A negative limit is stored as 0, which leaves sliding unresisted; turning has its own limit in
  // maxTorque_.
  maxForce_ = NonNegative(force);
  Refresh();
}

void FrictionJoint2D::SetMaxTorque(float torque) {
  if (!Accept(*this, "maxTorque", torque)) return;
  maxTorque_ = NonNegative(torque);
  Refresh();
}

}  // namespace engine
