/*
 * Turns drags into rotation and an instrument value, and taps, flicks or far turns into a timed
 * spin. The touch handlers only set state; FrameLateUpdate advances the spin, asks Turn for the
 * drag or the way home, and writes the rest rotation, spin and turn as one local rotation. The
 * value comes from the drag angle alone, so a spin doesn't add to it. A spin closes `canSpin` as
 * it starts, and both start paths check that flag first.
 */
#include "rooms/basement/interaction_instrument_spin.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"

namespace zanthe {

// Adds the drag to a target angle that `_angle` then chases. With speed 10, a delta of 0.5 moves
// the target 5 degrees before any clamping; a smoothing of 0 leaves `_angle` where it is.
engine::Quaternion RotationBehaviour::TouchRotation(const engine::Vector3& touchDelta) {
  float a = speed * (touchAxis == TouchAxis::Vertical ? touchDelta.y : touchDelta.x);
  // Turning further out is slowed by the clamp curve; turning back is not.
  if (clamp && a * _angleTarget > 0.0f) a *= clampCurve.Evaluate(_angleTarget + a);
  _angleTarget += a;
  _angle = engine::Mathf::Lerp(_angle, _angleTarget, smoothing * engine::Time::deltaTime());
  return engine::Quaternion::AngleAxis(_angle, rotationAxis);
}

engine::Quaternion RotationBehaviour::IdleRotation(bool forceReturnByTap) {
  if (alwaysReturnToInitialPosition || (returnOnTap && forceReturnByTap)) {
    _angle = engine::Mathf::Lerp(_angle, 0.0f, returnSpeed * engine::Time::deltaTime());
    // The target follows the shown angle home, so a new drag goes on from there and not from the
    // old target.
    _angleTarget = _angle;
    return engine::Quaternion::AngleAxis(_angle, rotationAxis);
  }
  // Without a return the target angle is shown directly, while `_angle`, and with it the
  // normalised value, keeps what the last drag left.
  return engine::Quaternion::AngleAxis(_angleTarget, rotationAxis);
}

void InteractionInstrumentSpin::Initialize() {
  InteractionInstrument::Initialize();
  _initLocalRotation = transformRef ? transformRef->localRotation() : engine::Quaternion::Identity();
  isAvailableForTouches = false;  // the scalp opens it
  _instrumentValue = 0.0f;
  _prevInstrumentValue = 0.0f;
}

void InteractionInstrumentSpin::OnTouchStart() {
  InteractionInstrument::OnTouchStart();
  // Starting from the present point keeps the first frame's delta from jumping from where an
  // earlier touch ended.
  _prevTouchPosition = WorldTouchPoint();
  _returnOnTapOrSpin = false;
}

// Scales the motion by the screen's sides, so the flick threshold doesn't depend on resolution: a
// move of a tenth of the width gives 0.1 x `TouchDistance`. No touch or an empty screen gives
// zero, which is no flick.
engine::Vector2 InteractionInstrumentSpin::LastMotion() const {
  const STTouch* t = touch.Get();
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  if (t == nullptr || width <= 0.0f || height <= 0.0f) return {};
  const engine::Vector2 moved = t->Position - t->PrevPosition;
  return {TouchDistance * moved.x / width, TouchDistance * moved.y / height};
}

void InteractionInstrumentSpin::OnTouchEnd() {
  if (canSpin) {
    const engine::Vector2 motion = LastMotion();
    const float flick = touchSwipeAxis == TouchAxis::Vertical ? motion.y : motion.x;
    _didSwipe = std::abs(flick) > spinSwipeThreshold;
    if (!_isSpinning) {
      if (_didSwipe) {
        StartSpin(flick < 0.0f ? 1 : -1);
      } else if (!rotationBehaviours.empty()) {
        // Only the first behaviour decides here: at 40 of 45 degrees it reads 0.89, past the
        // default 0.8, and spins with direction -1.
        const float r = rotationBehaviours.front().GetNormalizedRotationValue();
        if (std::abs(r) > spinRotationThreshold) StartSpin(r < 0.0f ? 1 : -1);
      }
    }
  }
  _hasPulled = false;
  InteractionInstrument::OnTouchEnd();
}

void InteractionInstrumentSpin::OnTap() {
  InteractionInstrument::OnTap();
  _returnOnTapOrSpin = true;
  const engine::Vector2 motion = LastMotion();
  if (canSpin && !_isSpinning && !_didSwipe && std::abs(motion.x) <= spinSwipeThreshold &&
      std::abs(motion.y) <= spinSwipeThreshold) {
    StartSpin(1);
    _didSwipe = false;
  }
}

void InteractionInstrumentSpin::StartSpin(int direction) {
  _spinDir = direction;
  _spinAxis = direction > 0 ? swipeAxis : -swipeAxis;
  _currentSpinTime = 0.0f;
  _isSpinning = true;
  // Blocks further spins even after this one ends; the end of the spin doesn't set it back.
  canSpin = false;
}

void InteractionInstrumentSpin::FrameLateUpdate() {
  InteractionInstrument::FrameLateUpdate();
  engine::Quaternion spin = engine::Quaternion::Identity();
  if (_isSpinning) {
    const float length = spinTimeLength > 0.0f ? spinTimeLength : 1.0f;
    _currentSpinTime += engine::Time::deltaTime() / length;
    // The last step may overshoot 1, so the curve is read at 1 at most.
    spin = engine::Quaternion::AngleAxis(spinCurve.Evaluate(engine::Mathf::Min(_currentSpinTime, 1.0f)), _spinAxis);
    _returnOnTapOrSpin = true;
    if (_currentSpinTime > 1.0f) {
      _currentSpinTime = 1.0f;
      _isSpinning = false;
      _spinDir = 0;
    }
  }
  float t = 0.0f;
  // The spin is applied in the rest pose's frame and the drag's turn inside it, so swapping the
  // factors would change the axes.
  const engine::Quaternion rotation = _initLocalRotation * spin * Turn(t);
  if (engine::Transform* ref = transformRef.Get()) ref->SetLocalRotation(rotation);
  _prevInstrumentValue = _instrumentValue;
  _instrumentValue = curveValue.Evaluate(t);
  SetTrackObjectValue(trackObject.Get(), valueType, _instrumentValue);
}

// The drag (or the way back home) through every rotation behaviour; `value` gets the
// normalised turn of the last one that sets the instrument's value.
engine::Quaternion InteractionInstrumentSpin::Turn(float& value) {
  engine::Quaternion rotation = engine::Quaternion::Identity();
  if (touch) {
    const engine::Vector3 now = WorldTouchPoint();
    // Previous minus present, so the delta runs against the finger's motion.
    const engine::Vector3 delta{_prevTouchPosition.x - now.x, _prevTouchPosition.y - now.y, 0.0f};
    for (RotationBehaviour& b : rotationBehaviours) {
      rotation = rotation * b.TouchRotation(delta);
      if (b.setsInstrumentValue) value = b.GetNormalizedRotationValue();
    }
    _prevTouchPosition = now;
    CountSpeedChange();
    return rotation;
  }
  for (RotationBehaviour& b : rotationBehaviours) {
    rotation = rotation * b.IdleRotation(_returnOnTapOrSpin);
    if (b.setsInstrumentValue) value = b.GetNormalizedRotationValue();
  }
  return rotation;
}

// A hold that changes the song's speed counts once.
void InteractionInstrumentSpin::CountSpeedChange() {
  // Runs before this frame's value is stored, so it compares the two values before it. Values
  // within 0.05 of 1 don't count, nor does a value that stands still.
  if (_hasPulled || (_instrumentValue >= 0.95f && _instrumentValue <= 1.05f)) return;
  if (std::abs(_instrumentValue - _prevInstrumentValue) < 1e-6f) return;
  Tracking::CatchTouches(Tracking::FeatureTouches::BrainSpeed);
  _hasPulled = true;
}

}  // namespace zanthe
