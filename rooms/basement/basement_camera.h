#pragma once
// The basement camera's wake-up move: from its start pose to its end pose along a curve, once,
// when the head wakes.
#include "engine/math/animation_curve.h"
#include "engine/base/text.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

enum class BasementCameraState : int { None = 0, Wakeup = 1 };
ENGINE_ENUM_NAMES(BasementCameraState, {BasementCameraState::None, "None"}, {BasementCameraState::Wakeup, "Wakeup"})

class BasementCamera : public MasterBehaviour {
  ENGINE_OBJECT(BasementCamera, MasterBehaviour)

 public:
  engine::Handle<engine::Transform> startingPosition;
  engine::Handle<engine::Transform> endingPosition;
  float cameraWakeupTime = 1.0f;
  engine::AnimationCurve cameraWakeupCurve;  // over 0..1

  template <class V>
  void Visit(V& v) {
    v("startingPosition", startingPosition);
    v("endingPosition", endingPosition);
    v("cameraWakeupTime", cameraWakeupTime);
    v("cameraWakeupCurve", cameraWakeupCurve);
  }

  void Setup() override;
  void Tick() override;
  void Wakeup() { _currentCameraState = BasementCameraState::Wakeup; }

  BasementCameraState _currentCameraState = BasementCameraState::None;
  float _cameraT = 0.0f;

 private:
  void Place();
};

}  // namespace zanthe
