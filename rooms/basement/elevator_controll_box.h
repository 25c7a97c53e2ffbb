#pragma once
// The elevator's lever on its control box. The first finger held on it steers: the angle of the
// finger from the box's forward axis sets the lever's target angle, and a spring swings the lever
// there. A tap on it, or the idle hint, wiggles it.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/physics3d/collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class ElevatorControllBox : public MasterBehaviour {
  ENGINE_OBJECT(ElevatorControllBox, MasterBehaviour)

 public:
  static constexpr float MAX_ANGLE = 80.0f;
  static constexpr float ANGLE_DEAD_ZONE = 150.0f;
  static constexpr float LEVER_VIBRATION_FREQUENCY = 4.0f;
  static constexpr float LEVER_VIBRATION_MAGNITUDE = 1.5f;
  static constexpr float TOUCH_DISTANCE = 1.0f;
  static constexpr float DELTA_TIME_LIMIT = 1.0f / 30.0f;

  engine::Handle<engine::Transform> leverPivot;
  engine::Handle<engine::Collider> leverCollider;
  engine::AnimationCurve targetToAngle;
  engine::AnimationCurve leverVibrationStrenght;
  engine::AnimationCurve shakeTargetCurve;
  float springSpeed = 10.0f;
  float springDamping = 10.0f;

  template <class V>
  void Visit(V& v) {
    v("leverPivot", leverPivot);
    v("leverCollider", leverCollider);
    v("targetToAngle", targetToAngle);
    v("leverVibrationStrenght", leverVibrationStrenght);
    v("shakeTargetCurve", shakeTargetCurve);
    v("springSpeed", springSpeed);
    v("springDamping", springDamping);
  }

  void Setup() override;
  void Unsetup() override;
  void Tick() override;

  // The lever's deflection (-1..1) while a finger holds it; 0 otherwise, even mid-swing.
  float GetBoxDir() const { return _touches.empty() ? 0.0f : _currentAngle / MAX_ANGLE; }
  void ShakeLever();
  static float ClampAngle(float angle);
  void OnTouch(SimplyTouch::TouchList& touches);
  bool IsIntrestedinTouch(const STTouch& touch) const;

  float currentAngle() const { return _currentAngle; }
  float targetAngle() const { return _targetAngle; }
  bool IsShaking() const { return _shakeTime >= 0.0f; }
  bool IsHeld() const { return !_touches.empty(); }

 private:
  void SteerTowards(const STTouch& touch);

  std::vector<STTouch*> _touches;  // pooled records, let go in the frame they are released
  float _targetAngle = 0.0f;
  float _currentAngle = 0.0f;
  float _springVelocity = 0.0f;
  float _shakeTime = -1.0f;
  TouchRegistration _registration;
};

}  // namespace zanthe
