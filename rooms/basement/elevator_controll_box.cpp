/*
 * Turns touches into a lever angle in two stages. OnTouch keeps the list of fingers holding the
 * lever, and Tick picks a target angle from the first of them, from the wiggle curve, or zero when
 * there is neither. A damped spring then carries the current angle towards that target, so the
 * lever never snaps.
 */
#include "rooms/basement/elevator_controll_box.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "framework/util/animation_curve_extensions.h"

namespace zanthe {

using engine::Mathf;

void ElevatorControllBox::Setup() {
  _registration.Join(engine::Bind<&ElevatorControllBox::OnTouch>(this), STTouchPriority::PLAYER);
}

void ElevatorControllBox::Unsetup() { _registration.Leave(); }

float ElevatorControllBox::ClampAngle(float angle) { return Mathf::Clamp(angle, -MAX_ANGLE, MAX_ANGLE); }

void ElevatorControllBox::ShakeLever() {
  // A wiggle already under way isn't restarted, and a held lever isn't wiggled.
  if (_shakeTime >= 0.0f || !_touches.empty()) return;
  _shakeTime = 0.0f;
}

bool ElevatorControllBox::IsIntrestedinTouch(const STTouch& touch) const {
  if (!leverPivot || !leverCollider) return false;
  // The finger is projected to the lever's depth, so the distance is measured in the world rather
  // than on the screen.
  const engine::Vector3 p = touch.ScreenPositionAtZ(leverPivot->position().z);
  return engine::Vector3::Distance(p, leverCollider->ClosestPoint(p)) < TOUCH_DISTANCE;
}

void ElevatorControllBox::OnTouch(SimplyTouch::TouchList& touches) {
  for (STTouch* touch : touches) {
    const auto held = std::find(_touches.begin(), _touches.end(), touch);
    if (touch->State == STTouchState::Press && held == _touches.end() && IsIntrestedinTouch(*touch)) {
      _touches.push_back(touch);
      touch->Used = true;
      _shakeTime = -1.0f;
    } else if (touch->State == STTouchState::Release && held != _touches.end()) {
      // Erased before the tap check, because ShakeLever refuses while a finger is listed.
      _touches.erase(held);
      if (touch->Tapped()) ShakeLever();
    }
  }
}

void ElevatorControllBox::SteerTowards(const STTouch& touch) {
  const engine::Vector3 pivot = leverPivot->position();
  const engine::Vector3 d = touch.ScreenPositionAtZ(pivot.z) - pivot;
  const float theta = engine::Vector3::Angle(trans->forward(), d);
  // The angle has no sign, so the side comes from the up axis: a finger above the box with a curve
  // value of 40 gives -40.
  const float sigma = engine::Vector3::Dot(d, trans->up()) <= 0.0f ? 1.0f : -1.0f;
  // From 150 degrees on, the previous target stays.
  if (theta < ANGLE_DEAD_ZONE) _targetAngle = ClampAngle(sigma * targetToAngle.Evaluate(theta));
}

void ElevatorControllBox::Tick() {
  const float dt = engine::Time::deltaTime();
  if (_touches.empty()) {
    const float duration = AnimationCurveExtensions::Duration(shakeTargetCurve);
    if (_shakeTime >= 0.0f && _shakeTime < duration) {
      _shakeTime += dt;
      _targetAngle = shakeTargetCurve.Evaluate(_shakeTime);
      if (_shakeTime >= duration) _shakeTime = -1.0f;
    } else {
      _shakeTime = -1.0f;
      _targetAngle = 0.0f;
    }
  } else if (leverPivot) {
    SteerTowards(*_touches.front());
  }
  // A long frame of 0.1 s advances the spring by just 1/30 s, as a large step could make it
  // overshoot wildly.
  const float h = std::min(DELTA_TIME_LIMIT, dt);
  // From rest with a target of 40, speed 10 and a step of 0.02, the velocity becomes 8 and the
  // angle 0.16.
  _springVelocity = _springVelocity - h * _springVelocity * springDamping + h * (_targetAngle - _currentAngle) * springSpeed;
  _currentAngle = ClampAngle(_currentAngle + h * _springVelocity);
  if (leverPivot) {
    // Added to the drawn rotation alone, so it doesn't feed back into the spring.
    const float vibration = leverVibrationStrenght.Evaluate(_currentAngle) *
                            std::sin(2.0f * Mathf::PI * LEVER_VIBRATION_FREQUENCY * LEVER_VIBRATION_FREQUENCY *
                                     engine::Time::time()) *
                            LEVER_VIBRATION_MAGNITUDE;
    leverPivot->SetLocalRotation(engine::Quaternion::AngleAxis(_currentAngle + vibration, engine::Vector3::Right()));
  }
}

}  // namespace zanthe
