/*
 * Swings a bone by letting a point chase a target and turning the bone to look at that point.
 * Awake records the rest rotation and places the point at rest. After that LateUpdate runs Jiggle
 * while the wobble is on and EaseBack once it is off. The point and its velocity carry over from
 * frame to frame, so each step builds on the last.
 */
#include "effects/jiggle_bone.h"

#include "engine/object/game_object.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/transform.h"

namespace zanthe {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void JiggleBone::Awake() {
  engine::Transform* t = transform();
  targetPos = dynamicPos = RestPoint();
  // A stiffness above 1 would let the pull alone carry the point past its target in one step.
  axisStiffness = {Mathf::Clamp01(axisStiffness.x), Mathf::Clamp01(axisStiffness.y), Mathf::Clamp01(axisStiffness.z)};
  _originalRotation = t->localRotation();
  _rotation = t->rotation();
}

Vector3 JiggleBone::RestPoint() const {
  const engine::Transform* t = transform();
  return t->position() + t->TransformDirection(boneAxis * targetDistance);
}

void JiggleBone::SetEnabled(bool enabled, const Vector3& originalScale) {
  _originalScale = originalScale;
  _enabled = enabled;
  // Switching off leaves the component running, because LateUpdate still has to ease the bone
  // back.
  if (enabled) engine::Behaviour::SetEnabled(true);
}

void JiggleBone::ResetJiggleValues() {
  engine::Transform* t = transform();
  t->SetLocalRotation(_originalRotation);
  _rotation = t->rotation();
  dynamicPos = RestPoint();
}

void JiggleBone::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  if (_enabled) Jiggle(dt);
  else EaseBack(dt);
}

void JiggleBone::Jiggle(float dt) {
  engine::Transform* t = transform();
  t->SetRotation(Quaternion::Identity());
  targetPos = t->position() + boneAxis * targetDistance;
  // With the default settings, a gap of 1 on an axis gives a force of 0.2 and adds about 0.056 to
  // the velocity, so from rest the point moves about 0.256.
  force = Vector3::Scale(targetPos - dynamicPos, axisStiffness);
  acc = force / bMass;
  vel += acc * (1.0f - bDamping);
  dynamicPos += force + vel;

  const engine::Transform* parent = t->parent();
  const Vector3 up = parent != nullptr ? parent->rotation() * boneLookAxis : boneLookAxis;
  t->LookAt(dynamicPos, up);
  const Quaternion desired = t->rotation() * Quaternion::Euler(boneFixRotation);
  // A frame of 0.01 seconds covers a fifth of the turn; from 0.05 seconds on, the clamp makes it
  // the whole turn.
  _rotation = Quaternion::Slerp(_rotation, desired, Mathf::Clamp01(20.0f * dt));
  t->SetRotation(_rotation);
  _rotation = t->rotation();

  if (!SquashAndStretch) return;
  const float s = (dynamicPos - targetPos).Magnitude();
  // Axes where boneAxis is 0 shrink and the others stretch: with the default factors, s = 0.5
  // gives 0.925 and 1.1.
  auto axis = [&](float component) { return component == 0.0f ? 1.0f - s * sideStretch : 1.0f + s * frontStretch; };
  t->SetLocalScale({axis(boneAxis.x), axis(boneAxis.y), axis(boneAxis.z)});
}

void JiggleBone::EaseBack(float dt) {
  engine::Transform* t = transform();
  const Vector3 scale = Vector3::MoveTowards(t->localScale(), _originalScale, 10.0f * dt);
  const Quaternion rotation = Quaternion::RotateTowards(t->localRotation(), _originalRotation, 10.0f * dt);
  t->SetLocalScale(scale);
  t->SetLocalRotation(rotation);
  const bool scaleBack = (scale - _originalScale).SqrMagnitude() < 1e-10f;
  // Both scale and rotation must be back first, since disabling earlier would leave the bone stuck
  // partway.
  if (scaleBack && rotation == _originalRotation) engine::Behaviour::SetEnabled(false);
}

}  // namespace zanthe
