#pragma once
// A switch handle that only holds on to the fingers pressed on the screen; it moves nothing.
#include "engine/math/quaternion.h"
#include "engine/object/transform.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class StationSwitchHandle : public MasterBehaviour {
  ENGINE_OBJECT(StationSwitchHandle, MasterBehaviour)

 public:
  enum class SwitchState : int { Idle = 0, Left = 1, Right = 2 };

  engine::Handle<engine::Transform> switchTransform;

  template <class V>
  void Visit(V& v) {
    v("switchTransform", switchTransform);
  }

  void Setup() override;
  void Unsetup() override;
  void OnTouch(SimplyTouch::TouchList& touches);
  void OnTouchEnd(STTouch*) { _touch = nullptr; }

  STTouch* heldTouch() const { return _touch; }

  engine::Quaternion _initialRotation = engine::Quaternion::Identity();
  SwitchState _switchState = SwitchState::Idle;

 private:
  STTouch* _touch = nullptr;
  TouchRegistration registration_;
};

}  // namespace zanthe
