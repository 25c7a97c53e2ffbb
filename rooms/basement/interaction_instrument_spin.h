#pragma once
// The head's brain, touchable while the scalp is up. Dragging turns it (and its value, the song's
// speed); a still tap, a flick, or a drag turned far enough spins it once around, which switches
// the song. No new spin starts until the song it asked for plays (`canSpin`).
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "rooms/basement/interaction_instrument.h"

namespace zanthe {

enum class TouchAxis : int { Horizontal = 0, Vertical = 1 };
ENGINE_ENUM_NAMES(TouchAxis, {TouchAxis::Horizontal, "Horizontal"}, {TouchAxis::Vertical, "Vertical"})

// One way a drag turns the brain.
struct RotationBehaviour {
  TouchAxis touchAxis = TouchAxis::Horizontal;
  engine::Vector3 rotationAxis = engine::Vector3::Forward();
  float speed = 10.0f;
  float smoothing = 0.0f;
  bool clamp = false;
  engine::AnimationCurve clampCurve;
  float maxRotation = 45.0f;
  bool alwaysReturnToInitialPosition = true;
  bool returnOnTap = false;
  float returnSpeed = 10.0f;
  bool setsInstrumentValue = false;
  float _angle = 0.0f;
  float _angleTarget = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("touchAxis", touchAxis);
    v("rotationAxis", rotationAxis);
    v("speed", speed);
    v("smoothing", smoothing);
    v("clamp", clamp);
    v("clampCurve", clampCurve);
    v("maxRotation", maxRotation);
    v("alwaysReturnToInitialPosition", alwaysReturnToInitialPosition);
    v("returnOnTap", returnOnTap);
    v("returnSpeed", returnSpeed);
    v("setsInstrumentValue", setsInstrumentValue);
  }

  engine::Quaternion TouchRotation(const engine::Vector3& touchDelta);
  engine::Quaternion IdleRotation(bool forceReturnByTap);
  float GetNormalizedRotationValue() const { return maxRotation != 0.0f ? _angle / maxRotation : 0.0f; }
};

class InteractionInstrumentSpin : public InteractionInstrument {
  ENGINE_OBJECT(InteractionInstrumentSpin, InteractionInstrument)

 public:
  std::vector<RotationBehaviour> rotationBehaviours;
  bool canSpin = true;
  engine::AnimationCurve spinCurve;  // degrees over the normalised spin time
  float spinSwipeThreshold = 0.2f;
  float spinRotationThreshold = 0.8f;
  float spinTimeLength = 1.0f;
  TouchAxis touchSwipeAxis = TouchAxis::Horizontal;
  engine::Vector3 swipeAxis = engine::Vector3::Up();  // the axis of a positive spin

  template <class V>
  void Visit(V& v) {
    InteractionInstrument::Visit(v);
    v("rotationBehaviours", rotationBehaviours);
    v("canSpin", canSpin);
    v("spinCurve", spinCurve);
    v("spinSwipeThreshold", spinSwipeThreshold);
    v("spinRotationThreshold", spinRotationThreshold);
    v("spinTimeLength", spinTimeLength);
    v("touchSwipeAxis", touchSwipeAxis);
    v("swipeAxis", swipeAxis);
  }

  void Initialize() override;
  void OnTouchStart() override;
  void OnTouchEnd() override;
  void OnTap() override;
  void FrameLateUpdate() override;

  bool IsSpinning() const { return _isSpinning; }
  // 0..1 through the present spin.
  float GetCurrentSpinTime() const { return _currentSpinTime; }
  // +1 or -1 while spinning, 0 at rest.
  int GetSpinDirection() const { return _spinDir; }

  float _currentSpinTime = 0.0f;
  bool _isSpinning = false;
  int _spinDir = 0;
  float _instrumentValue = 0.0f;

 private:
  void StartSpin(int direction);
  // The touch's last-frame motion, in view-depth units per screen side.
  engine::Vector2 LastMotion() const;
  engine::Quaternion Turn(float& value);
  void CountSpeedChange();

  engine::Quaternion _initLocalRotation = engine::Quaternion::Identity();
  engine::Vector3 _prevTouchPosition;
  engine::Vector3 _spinAxis = engine::Vector3::Up();
  bool _returnOnTapOrSpin = false;
  bool _didSwipe = false;
  bool _hasPulled = false;
  float _prevInstrumentValue = 0.0f;
};

}  // namespace zanthe
