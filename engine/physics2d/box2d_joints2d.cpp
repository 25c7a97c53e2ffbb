// The native Box2D joints behind the engine's 2D joints. Every kind but the wheel joins
// bodyA = the connected body (or the ground) to bodyB = the joint's own body; the wheel joint
// takes its own body as the chassis (A) and the connected body as the wheel (B).
#include <cmath>

#include "engine/physics2d/detail/box2d_world.h"
#include "engine/physics2d/fixed_joint2d.h"
#include "engine/physics2d/friction_joint2d.h"
#include "engine/physics2d/hinge_joint2d.h"
#include "engine/physics2d/relative_joint2d.h"
#include "engine/physics2d/slider_joint2d.h"
#include "engine/physics2d/spring_joint2d.h"
#include "engine/physics2d/target_joint2d.h"
#include "engine/physics2d/wheel_joint2d.h"

namespace engine {
namespace {

using detail::Joint2DBuild;
using detail::ToB2;

// Far beyond any room: a spring's stretch is never cut short.
constexpr float kUnboundedLength = 1.0e6f;

// Null while the joint has no state or no native joint, which callers must check. The cast is
// unchecked, so T has to be the Box2D type that the same class builds in CreateNative.
template <class T>
T* Native(const Joint2D& joint) {
  const detail::Joint2DState* s = joint.state();
  return s != nullptr && s->joint != nullptr ? static_cast<T*>(s->joint) : nullptr;
}

// For getters that read simulation results: the world's Prepare() runs first and the pointer is
// fetched only afterwards, so the reading reflects whatever Prepare() did. The ApplyLive methods
// use Native and skip this.
template <class T>
T* Prepared(const Joint2D& joint) {
  if (joint.state() != nullptr) joint.state()->world->Prepare();
  return Native<T>(joint);
}

b2Vec2 WorldDirection(float degrees) {
  return {std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)};
}

// A body-frame axis for a world direction.
b2Vec2 LocalAxis(const b2Body* body, float degrees) { return b2MulT(body->GetTransform().q, WorldDirection(degrees)); }

// Box2D requires lower <= upper, but the two limits may be given in either order: 5 and -2 become
// lower -2 and upper 5.
void SortedLimits(float a, float b, float& lower, float& upper) {
  lower = Mathf::Min(a, b);
  upper = Mathf::Max(a, b);
}


// Both bodies and both anchors, as every anchored joint sets them.
template <class Def>
void SetAnchored(Def& d, const Joint2DBuild& build, Vector2 worldAnchor, Vector2 worldConnectedAnchor) {
  // The order fixes the sign of what the joint measures: Box2D reports B relative to A, so angles
  // and translations are those of the own body seen from the connected one.
  d.bodyA = build.connected;
  d.bodyB = build.own;
  d.localAnchorA = Joint2DBuild::Local(build.connected, worldConnectedAnchor);
  d.localAnchorB = Joint2DBuild::Local(build.own, worldAnchor);
}

}  // namespace

// ---- fixed --------------------------------------------------------------------------------------

void FixedJoint2D::CreateNative(Joint2DBuild& build) {
  b2WeldJointDef d;
  SetAnchored(d, build, WorldAnchor(), WorldConnectedAnchor());
  d.referenceAngle = referenceAngle() * Mathf::Deg2Rad;
  // Reads the inertia of d.bodyA and d.bodyB, so SetAnchored has to come first. A frequency of 0
  // gives zero stiffness, which Box2D's weld joint treats as rigid.
  b2AngularStiffness(d.stiffness, d.damping, frequency(), dampingRatio(), d.bodyA, d.bodyB);
  build.Create(d);
}

// Stiffness and damping are worked out again from the bodies' present inertia. Anchors and
// reference angle are part of the definition only, so changing them takes a newly created joint.
void FixedJoint2D::ApplyLive() {
  auto* j = Native<b2WeldJoint>(*this);
  if (j == nullptr) return;
  float stiffness = 0.0f, damping = 0.0f;
  b2AngularStiffness(stiffness, damping, frequency(), dampingRatio(), j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
}

// ---- spring -------------------------------------------------------------------------------------

void SpringJoint2D::CreateNative(Joint2DBuild& build) {
  b2DistanceJointDef d;
  SetAnchored(d, build, WorldAnchor(), WorldConnectedAnchor());
  // A distance of zero or less is raised to b2_linearSlop, so the rest length stays positive.
  d.length = Mathf::Max(distance(), b2_linearSlop);
  if (frequency() > 0.0f) {
    // A spring free to stretch and shrink: only its stiffness holds the length.
    d.minLength = 0.0f;
    d.maxLength = kUnboundedLength;
    b2LinearStiffness(d.stiffness, d.damping, frequency(), dampingRatio(), d.bodyA, d.bodyB);
  } else {
    // Equal minimum and maximum lengths make a rigid rod, with no spring involved.
    d.minLength = d.maxLength = d.length;
    d.stiffness = d.damping = 0.0f;
  }
  build.Create(d);
}

void SpringJoint2D::ApplyLive() {
  auto* j = Native<b2DistanceJoint>(*this);
  if (j == nullptr) return;
  const float length = j->SetLength(Mathf::Max(distance(), b2_linearSlop));
  if (frequency() > 0.0f) {
    float stiffness = 0.0f, damping = 0.0f;
    b2LinearStiffness(stiffness, damping, frequency(), dampingRatio(), j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
  } else {
    j->SetMinLength(length);
    j->SetMaxLength(length);
  }
}

// ---- slider -------------------------------------------------------------------------------------

void SliderJoint2D::CreateNative(Joint2DBuild& build) {
  b2PrismaticJointDef d;
  SetAnchored(d, build, WorldAnchor(), WorldConnectedAnchor());
  // The axis is stored in the connected body's frame and so turns with that body. If the body is
  // turned by 90 degrees and angle() is 90, the stored axis is (1, 0).
  d.localAxisA = LocalAxis(build.connected, angle());
  d.referenceAngle = referenceAngle_ * Mathf::Deg2Rad;
  d.enableLimit = useLimits();
  SortedLimits(limits().min, limits().max, d.lowerTranslation, d.upperTranslation);
  d.enableMotor = useMotor();
  // This motor pushes along the axis, so its speed is a distance per second and is not converted
  // from degrees, and maxMotorTorque serves as a force limit.
  d.motorSpeed = motor().motorSpeed;
  d.maxMotorForce = motor().maxMotorTorque;
  build.Create(d);
}

// Passes on limits and motor settings only; the axis, anchors and reference angle stay as they
// were at creation.
void SliderJoint2D::ApplyLive() {
  auto* j = Native<b2PrismaticJoint>(*this);
  if (j == nullptr) return;
  float lower = 0.0f, upper = 0.0f;
  SortedLimits(limits().min, limits().max, lower, upper);
  j->SetLimits(lower, upper);
  j->EnableLimit(useLimits());
  j->EnableMotor(useMotor());
  j->SetMotorSpeed(motor().motorSpeed);
  j->SetMaxMotorForce(motor().maxMotorTorque);
  // A sleeping body is not simulated, so it is woken to respond to the new settings.
  j->GetBodyB()->SetAwake(true);
}

// How far the own body's anchor lies from the connected anchor along the slide axis, negative when
// behind it; 0 without a native joint.
float SliderJoint2D::jointTranslation() const {
  const auto* j = Prepared<b2PrismaticJoint>(*this);
  return j != nullptr ? j->GetJointTranslation() : 0.0f;
}

// ---- relative -----------------------------------------------------------------------------------

void RelativeJoint2D::CreateNative(Joint2DBuild& build) {
  b2MotorJointDef d;
  d.bodyA = build.connected;
  d.bodyB = build.own;
  // A motor joint has no anchors: it drives the own body towards this offset from the connected
  // body, measured in the connected body's frame.
  d.linearOffset = ToB2(linearOffset());
  d.angularOffset = angularOffset() * Mathf::Deg2Rad;
  d.maxForce = maxForce();
  d.maxTorque = maxTorque();
  // Box2D accepts only values from 0 to 1 here, at creation and in ApplyLive.
  d.correctionFactor = correctionScale();
  build.Create(d);
}

void RelativeJoint2D::ApplyLive() {
  auto* j = Native<b2MotorJoint>(*this);
  if (j == nullptr) return;
  j->SetLinearOffset(ToB2(linearOffset()));
  j->SetAngularOffset(angularOffset() * Mathf::Deg2Rad);
  j->SetMaxForce(maxForce());
  j->SetMaxTorque(maxTorque());
  j->SetCorrectionFactor(correctionScale());
}

// ---- wheel --------------------------------------------------------------------------------------

void WheelJoint2D::CreateNative(Joint2DBuild& build) {
  b2WheelJointDef d;
  // With the chassis as A, the suspension axis is fixed in the own body's frame and tilts with it.
  // SetAnchored would assign the bodies the other way round, so the fields are set by hand.
  d.bodyA = build.own;
  d.bodyB = build.connected;
  d.localAnchorA = Joint2DBuild::Local(build.own, WorldAnchor());
  d.localAnchorB = Joint2DBuild::Local(build.connected, WorldConnectedAnchor());
  d.localAxisA = LocalAxis(build.own, suspension().angle);
  d.enableMotor = useMotor();
  d.motorSpeed = motor().motorSpeed * Mathf::Deg2Rad;
  d.maxMotorTorque = motor().maxMotorTorque;
  // Needs both bodies already set, since the spring is scaled by their masses.
  b2LinearStiffness(d.stiffness, d.damping, suspension().frequency, suspension().dampingRatio, d.bodyA, d.bodyB);
  build.Create(d);
}

// Updates the motor and the spring's strength; a new suspension angle is not applied, as the axis
// is set only at creation.
void WheelJoint2D::ApplyLive() {
  auto* j = Native<b2WheelJoint>(*this);
  if (j == nullptr) return;
  j->EnableMotor(useMotor());
  j->SetMotorSpeed(motor().motorSpeed * Mathf::Deg2Rad);
  j->SetMaxMotorTorque(motor().maxMotorTorque);
  float stiffness = 0.0f, damping = 0.0f;
  b2LinearStiffness(stiffness, damping, suspension().frequency, suspension().dampingRatio, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
  j->GetBodyA()->SetAwake(true);
  j->GetBodyB()->SetAwake(true);
}

// Wheel spin relative to the chassis, in degrees per second: a wheel turning at 100 on a chassis
// turning at 10 gives 90.
float WheelJoint2D::jointSpeed() const {
  const auto* j = Prepared<b2WheelJoint>(*this);
  return j != nullptr ? j->GetJointAngularSpeed() * Mathf::Rad2Deg : 0.0f;
}

// ---- hinge --------------------------------------------------------------------------------------

void HingeJoint2D::CreateNative(Joint2DBuild& build) {
  b2RevoluteJointDef d;
  SetAnchored(d, build, WorldAnchor(), WorldConnectedAnchor());
  d.referenceAngle = referenceAngle() * Mathf::Deg2Rad;
  d.enableLimit = useLimits();
  // Limits are converted from degrees to radians, then sorted, so a pair entered as 90 and -45
  // still gives a valid range.
  SortedLimits(limits().min * Mathf::Deg2Rad, limits().max * Mathf::Deg2Rad, d.lowerAngle, d.upperAngle);
  d.enableMotor = useMotor();
  d.motorSpeed = motor().motorSpeed * Mathf::Deg2Rad;
  d.maxMotorTorque = motor().maxMotorTorque;
  build.Create(d);
}

void HingeJoint2D::ApplyLive() {
  auto* j = Native<b2RevoluteJoint>(*this);
  if (j == nullptr) return;
  float lower = 0.0f, upper = 0.0f;
  SortedLimits(limits().min * Mathf::Deg2Rad, limits().max * Mathf::Deg2Rad, lower, upper);
  j->SetLimits(lower, upper);
  j->EnableLimit(useLimits());
  j->EnableMotor(useMotor());
  j->SetMotorSpeed(motor().motorSpeed * Mathf::Deg2Rad);
  j->SetMaxMotorTorque(motor().maxMotorTorque);
  // Either body may be the one that has to move, so both are woken.
  j->GetBodyA()->SetAwake(true);
  j->GetBodyB()->SetAwake(true);
}

// The own body's angle minus the connected body's, minus the reference angle: 55 - 10 - 15 gives
// 30 degrees.
float HingeJoint2D::jointAngle() const {
  const auto* j = Prepared<b2RevoluteJoint>(*this);
  return j != nullptr ? j->GetJointAngle() * Mathf::Rad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  const auto* j = Prepared<b2RevoluteJoint>(*this);
  return j != nullptr ? j->GetJointSpeed() * Mathf::Rad2Deg : 0.0f;
}

// ---- target -------------------------------------------------------------------------------------

void TargetJoint2D::CreateNative(Joint2DBuild& build) {
  b2MouseJointDef d;
  // A mouse joint pulls only body B; the ground merely fills the place of A.
  d.bodyA = build.world.ground();
  d.bodyB = build.own;
  // Box2D takes the body's anchor from the first target: start at the anchor, then aim.
  d.target = ToB2(OwnToWorld(anchor()));
  d.maxForce = maxForce();
  // Stiffness is mass * w * w and damping 2 * mass * ratio * w, with w = 2 * pi * frequency.
  // Against a static ground, mass 2, frequency 1 and ratio 0.5 give about 79 and 12.6.
  b2LinearStiffness(d.stiffness, d.damping, frequency(), dampingRatio(), d.bodyA, d.bodyB);
  auto* j = static_cast<b2MouseJoint*>(build.Create(d));
  j->SetTarget(ToB2(target()));
}

// Moving the target leaves the body's anchor as captured at creation. The spring is recomputed
// too, so it follows the body's current mass.
void TargetJoint2D::ApplyLive() {
  auto* j = Native<b2MouseJoint>(*this);
  if (j == nullptr) return;
  j->SetTarget(ToB2(target()));
  j->SetMaxForce(maxForce());
  float stiffness = 0.0f, damping = 0.0f;
  b2LinearStiffness(stiffness, damping, frequency(), dampingRatio(), j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
}

// ---- friction -----------------------------------------------------------------------------------

void FrictionJoint2D::CreateNative(Joint2DBuild& build) {
  b2FrictionJointDef d;
  SetAnchored(d, build, WorldAnchor(), WorldConnectedAnchor());
  // The joint resists relative sliding and turning only up to these two caps; a stronger push
  // still moves the bodies.
  d.maxForce = maxForce();
  d.maxTorque = maxTorque();
  build.Create(d);
}

void FrictionJoint2D::ApplyLive() {
  auto* j = Native<b2FrictionJoint>(*this);
  if (j == nullptr) return;
  j->SetMaxForce(maxForce());
  j->SetMaxTorque(maxTorque());
}

}  // namespace engine
