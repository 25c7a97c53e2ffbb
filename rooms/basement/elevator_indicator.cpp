/*
 * Turns a source's value into the angle of an arm. LateSetup finds the source and starts the arm
 * without a swing; Tick then pulls the shown value toward the source's with a damped spring and
 * adds jitter.
 */
#include "rooms/basement/elevator_indicator.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "rooms/basement/elevator_indicator_source.h"

namespace zanthe {

namespace {

// Unclamped: the curve may carry the arm past its marks.
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

engine::Quaternion AboutZ(float degrees) { return engine::Quaternion::AngleAxis(degrees, engine::Vector3::Forward()); }

}  // namespace

IElevatorIndicatorSource* ElevatorIndicator::Source() const {
  // The handle holds a plain component, so the interface is cast out again on each call; null
  // means no source was found.
  return dynamic_cast<IElevatorIndicatorSource*>(_elevatorIndicator.Get());
}

void ElevatorIndicator::LateSetup() {
  if (elevatorIndicator) {
    for (engine::Component* component : elevatorIndicator->GetComponents<engine::Component>()) {
      if (dynamic_cast<IElevatorIndicatorSource*>(component) != nullptr) {
        _elevatorIndicator = component;
        break;
      }
    }
  }
  const IElevatorIndicatorSource* source = Source();
  if (source == nullptr) {
    // Without a source both values rest at half, and Tick keeps evaluating the curves there.
    _targetIndication = _currentIndication = 0.5f;
    return;
  }
  const float value = source->GetFloorIndicatorValue();
  _targetIndication = _currentIndication = value;
  if (armPivot) armPivot->SetLocalRotation(AboutZ(LerpUnclamped(-ARM_ANGLE_MAX, ARM_ANGLE_MAX, value)));
}

void ElevatorIndicator::Tick() {
  const float dt = engine::Time::deltaTime();
  if (const IElevatorIndicatorSource* source = Source()) _targetIndication = source->GetFloorIndicatorValue();
  // Damping comes before the pull: at 10 and a dt of 0.02 it takes off a fifth of the velocity.
  _springVelocity -= _springVelocity * springDamping * dt;
  _springVelocity += (_targetIndication - _currentIndication) * springSpeed * dt;
  _currentIndication += _springVelocity * dt;
  if (!armPivot) return;
  // A curve value of 0 gives +66 degrees, 0.5 gives 0 and 1 gives -66, before the jitter.
  const float angle = LerpUnclamped(ARM_ANGLE_MAX, -ARM_ANGLE_MAX, indicatorPosition.Evaluate(_currentIndication)) +
                      engine::Random::value() * shakeStrenght.Evaluate(_currentIndication) * ARM_SHAKE_MAX_ANGLE;
  armPivot->SetLocalRotation(AboutZ(angle));
}

}  // namespace zanthe
