/*
 * Steers a monster's gaze. A request stores a target and a time; each late tick turns that target
 * into two wanted turn amounts, eases the current amounts toward them and rotates the joints
 * through their curves. When the time has run out the wanted amounts become zero, so the turn
 * fades instead of snapping back. A new request replaces the target but leaves the current
 * amounts, so the gaze sweeps on from where it is.
 */
#include "effects/monster_look_at.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"

namespace zanthe {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace

void MonsterLookAt::LookAtTransform(engine::Transform* transform, float lookAtTime, bool lookAtIndefinetly) {
  LookAtTransform(transform, Vector3::Zero(), lookAtTime, lookAtIndefinetly);
}

void MonsterLookAt::LookAtTransform(engine::Transform* transform, const Vector3& offset, float lookAtTime,
                                    bool lookAtIndefinetly) {
  _lookAtStatus = LookAtStatus::Transform;
  _lookAtTransform = transform;
  _lookAtTransformOffset = offset;
  _lookAtTime = lookAtTime;
  _lookAtIndefinetly = lookAtIndefinetly;
}

void MonsterLookAt::LookAtPosition(const Vector3& position, float lookAtTime, bool lookAtIndefinetly) {
  _lookAtStatus = LookAtStatus::Position;
  _lookAtTransform.Reset();
  _lookAtPosition = position;
  _lookAtTime = lookAtTime;
  _lookAtIndefinetly = lookAtIndefinetly;
}

void MonsterLookAt::SetLookAtWeight(float weight) { _lookAtWeight = Mathf::Clamp01(weight); }

bool MonsterLookAt::UpdateTarget(float dt) {
  // An indefinite look still needs a time above zero: the flag stops the countdown but does not
  // bypass this check.
  if (_lookAtTime <= 0.0f) return false;
  const engine::Transform* t = _lookAtTransform.Get();
  const bool transformLive = t != nullptr && t->gameObject()->activeInHierarchy();
  Vector3 point = _previusLookAtPosition;
  bool countDown = !_lookAtIndefinetly;
  if (_lookAtStatus == LookAtStatus::Transform && transformLive) {
    point = t->position() + _lookAtTransformOffset;
  } else if (_lookAtStatus == LookAtStatus::Position) {
    point = _lookAtPosition;
  } else {
    countDown = true;  // a vanished target only runs the time out
  }
  _previusLookAtPosition = point;
  if (countDown) _lookAtTime = Mathf::Max(0.0f, _lookAtTime - dt);

  const engine::Transform* head = MonsterHeadPosition.Get();
  const Monster* m = monster.Get();
  const Vector3 from = head != nullptr ? head->position() : (m != nullptr ? m->transform()->position() : Vector3());
  const Vector3 forward = m != nullptr ? m->transform()->forward() : Vector3::Forward();
  const Vector3 d = point - from - forward;
  // One unit is 90 degrees, so atan2 gives amounts from -2 to 2. A d of (1, 0, 1) is 45 degrees
  // and gives 0.5; a d of (0, 1, 1) gives -0.5 vertically, so upward is negative.
  _targetTurnAmountHorizontal = Mathf::Atan2(d.x, d.z) * kRadToDeg / 90.0f;
  _targetTurnAmontVertical = Mathf::Atan2(d.y, d.z) * kRadToDeg / -90.0f;
  return true;
}

void MonsterLookAt::LateTick() {
  // At zero weight the countdown and the easing both stand still, so a look resumes with the time
  // it had left.
  if (_lookAtWeight <= 0.0f) return;
  const float dt = engine::Time::deltaTime();
  _isLookingAt = UpdateTarget(dt);
  if (!_isLookingAt) {
    _targetTurnAmountHorizontal = 0.0f;
    _targetTurnAmontVertical = 0.0f;
  }
  // With turnSpeed 5 and a 0.02 second frame k is 0.1, so a gap of 0.5 shrinks to 0.45.
  const float k = dt * turnSpeed;
  _currentTurnAmountHorizontal = Mathf::Lerp(_currentTurnAmountHorizontal, _targetTurnAmountHorizontal, k);
  _currentTurnAmountVertical = Mathf::Lerp(_currentTurnAmountVertical, _targetTurnAmontVertical, k);
  TurnJoints();
}

void MonsterLookAt::TurnJoints() const {
  for (const LookAtJoint& j : LookAtJoints) {
    engine::Transform* joint = j.joint.Get();
    if (j.ignoreJoint || joint == nullptr) continue;
    const float b = j.horizontalTurnCurve.Evaluate(_currentTurnAmountHorizontal);
    const float c = j.verticalTurnCurve.Evaluate(_currentTurnAmountVertical);
    Quaternion q;
    switch (j.jointType) {
      case JointType::Spine:
      case JointType::Head:
        q = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(c, b, 0.0f), _lookAtWeight);
        break;
      case JointType::EyeLeft:
        // Eyes take the horizontal turn about z instead of y, and the two eyes use opposite signs
        // on both axes.
        q = Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(-c, 0.0f, b), _lookAtWeight);
        break;
      case JointType::EyeRight:
        q = Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(c, 0.0f, -b), _lookAtWeight);
        break;
    }
    // Multiplying on the right turns the joint about its own posed axes.
    joint->SetRotation(joint->rotation() * q);
  }
}

}  // namespace zanthe
