// The 3D joints' own state: lifecycle, automatic anchors and setters. The constraints are made
// in bullet_joints3d.cpp.
#include "engine/physics3d/joint.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/detail/bullet_world.h"
#include "engine/physics3d/fixed_joint.h"
#include "engine/physics3d/hinge_joint.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/spring_joint.h"

namespace engine {
namespace {

bool Finite(float f) { return std::isfinite(f); }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

template <class T>
bool Accept(const Joint& j, const char* what, const T& value) {
  // Infinity is refused as well as NaN; on false the setters leave their field as it was.
  if (Finite(value)) return true;
  Debug::LogError(std::string(j.GetType().name()) + "." + what + " on '" + j.gameObject()->name() +
                  "': not a finite value, ignored");
  return false;
}

}  // namespace

Joint::Joint() = default;

Joint::~Joint() {
  // Covers a joint destroyed while it still has its state; after OnDisable there is nothing left
  // to remove.
  if (state_) state_->world->RemoveJoint(*state_);
}

Rigidbody* Joint::attachedRigidbody() const { return gameObject()->GetComponent<Rigidbody>(); }
Rigidbody* Joint::connectedBody() const { return connectedBody_.Get(); }
bool Joint::IsConnectedTo(const Rigidbody* body) const { return connectedBody_.Refers(body); }

void Joint::Awake() {
  if (attachedRigidbody() == nullptr) gameObject()->AddComponent<Rigidbody>();
}

void Joint::OnEnable() {
  std::shared_ptr<detail::World3D> world = detail::World3D::Acquire();
  state_ = world->AddJoint(*this);
  state_->world = world;
  // Runs on each enable, so an automatic connected anchor is placed afresh from the poses of that
  // moment.
  Configure();
}

void Joint::OnDisable() {
  if (!state_) return;
  // Moved out first, so state() is already null during removal. The local then keeps the state and
  // its share of the world alive until the call returns.
  std::unique_ptr<detail::Joint3DState> s = std::move(state_);
  s->world->RemoveJoint(*s);
}

void Joint::Configure() {
  if (!autoConfigureConnectedAnchor_) return;
  const Vector3 world = WorldAnchor();
  const Rigidbody* rb = connectedBody();
  // With the anchor at world (3,0,0) and an unrotated, unscaled connected body at (1,0,0), this
  // stores (2,0,0); with no body it stores (3,0,0).
  connectedAnchor_ = rb != nullptr ? rb->transform()->InverseTransformPoint(world) : world;
}

void Joint::Rebuild() {
  // A disabled joint has no state, so its changes just wait in the fields until it is enabled.
  if (state_) state_->world->JointChanged(*state_);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  if (!state_) return;
  // Must follow the new handle, since the anchor is expressed in the connected body's space. The
  // call is virtual, so a fixed joint also captures its rotation again.
  Configure();
  Rebuild();
}

void Joint::SetAnchor(const Vector3& anchor) {
  if (!Accept(*this, "anchor", anchor)) return;
  anchor_ = anchor;
  if (state_) Configure();
  Rebuild();
}

void Joint::SetConnectedAnchor(const Vector3& anchor) {
  if (!Accept(*this, "connectedAnchor", anchor)) return;
  // With automatic placement on, this value lasts only until the next Configure.
  connectedAnchor_ = anchor;
  Rebuild();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigureConnectedAnchor_ = on;
  if (on && state_) Configure();
  Rebuild();
}

void Joint::SetBreakForce(float force) {
  // Does not use Accept, because infinity is a valid force here and the default. Negative forces
  // become 0.
  if (std::isnan(force)) {
    Debug::LogError(std::string(GetType().name()) + ".breakForce on '" + gameObject()->name() + "': not a number, ignored");
    return;
  }
  breakForce_ = Mathf::Max(force, 0.0f);
  Rebuild();
}

void Joint::SetEnableCollision(bool enable) {
  if (enableCollision_ == enable) return;
  enableCollision_ = enable;
  Rebuild();
}

Vector3 Joint::WorldAnchor() const { return transform()->TransformPoint(anchor_); }

Vector3 Joint::WorldConnectedAnchor() const {
  const Rigidbody* rb = connectedBody();
  return rb != nullptr ? rb->transform()->TransformPoint(connectedAnchor_) : connectedAnchor_;
}

// Turns the anchor from the body's space into world space, which is how it is read once
// connectedBody() is null. Call it once per lost body, while its transform still works: a second
// call would transform the point again.
void Joint::ConnectedBodyLost(const Rigidbody& body) { connectedAnchor_ = body.transform()->TransformPoint(connectedAnchor_); }

// ---- kinds ------------------------------------------------------------------------------------

void SpringJoint::SetSpring(float spring) {
  // Like the three setters below, clamps negatives to 0 and stores the value without a Rebuild.
  if (Accept(*this, "spring", spring)) spring_ = Mathf::Max(spring, 0.0f);
}

void SpringJoint::SetDamper(float damper) {
  if (Accept(*this, "damper", damper)) damper_ = Mathf::Max(damper, 0.0f);
}

void SpringJoint::SetMinDistance(float distance) {
  if (Accept(*this, "minDistance", distance)) minDistance_ = Mathf::Max(distance, 0.0f);
}

void SpringJoint::SetMaxDistance(float distance) {
  if (Accept(*this, "maxDistance", distance)) maxDistance_ = Mathf::Max(distance, 0.0f);
}

void HingeJoint::SetAxis(const Vector3& axis) {
  if (!Accept(*this, "axis", axis)) return;
  // Compares the squared length, so axes shorter than about 1e-6 are refused. Accepted axes are
  // stored without being normalized.
  if (axis.SqrMagnitude() < 1e-12f) {
    Debug::LogError("HingeJoint.axis on '" + gameObject()->name() + "': a zero axis is refused");
    return;
  }
  axis_ = axis;
  Rebuild();
}

void FixedJoint::Configure() {
  Joint::Configure();
  const Rigidbody* rb = connectedBody();
  const Quaternion frame = rb != nullptr ? rb->transform()->rotation() : Quaternion::Identity();
  // Captured even when the automatic anchor is off, as only the base call returns early. With this
  // object turned 30 degrees about Y and the connected body 10, it holds 20 degrees about Y.
  relativeRotation_ = Quaternion::Inverse(frame) * transform()->rotation();
}

}  // namespace engine
