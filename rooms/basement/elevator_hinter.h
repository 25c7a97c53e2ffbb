#pragma once
// Wiggles the lever when the player has left it alone for a while, and on a tap nobody took.
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class ElevatorControllBox;

class ElevatorHinter : public MasterBehaviour {
  ENGINE_OBJECT(ElevatorHinter, MasterBehaviour)

 public:
  static constexpr float SHAKE_TIMEOUT = 20.0f;

  void Setup() override;
  void Unsetup() override;
  void Tick() override;
  void OnTouch(SimplyTouch::TouchList& touches);

 private:
  engine::Handle<ElevatorControllBox> _controllBox;
  float _shakeTimestamp = -18.0f;
  TouchRegistration _registration;
};

}  // namespace zanthe
