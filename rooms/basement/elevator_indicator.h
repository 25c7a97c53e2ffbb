#pragma once
// The elevator's dial: an arm that springs toward the value of its source (the shaft's height, or
// the lobby door's progress) and jitters with it.
#include "engine/math/animation_curve.h"
#include "engine/object/game_object.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class IElevatorIndicatorSource;

class ElevatorIndicator : public MasterBehaviour {
  ENGINE_OBJECT(ElevatorIndicator, MasterBehaviour)

 public:
  static constexpr float ARM_ANGLE_MAX = 66.0f;
  static constexpr float ARM_SHAKE_MAX_ANGLE = 8.0f;

  engine::Handle<engine::Transform> armPivot;
  engine::Handle<engine::GameObject> elevatorIndicator;
  engine::AnimationCurve indicatorPosition;
  engine::AnimationCurve shakeStrenght;
  float springSpeed = 10.0f;
  float springDamping = 10.0f;

  template <class V>
  void Visit(V& v) {
    v("armPivot", armPivot);
    v("elevatorIndicator", elevatorIndicator);
    v("indicatorPosition", indicatorPosition);
    v("shakeStrenght", shakeStrenght);
    v("springSpeed", springSpeed);
    v("springDamping", springDamping);
  }

  void LateSetup() override;
  void Tick() override;
  float currentIndication() const { return _currentIndication; }

 private:
  IElevatorIndicatorSource* Source() const;

  engine::Handle<engine::Component> _elevatorIndicator;  // an IElevatorIndicatorSource
  float _targetIndication = 0.5f;
  float _currentIndication = 0.5f;
  float _springVelocity = 0.0f;
};

}  // namespace zanthe
