/*
 * Shakes the lever as a hint, either from Tick after a quiet spell or from OnTouch on an unused
 * tap; both restart the same wait.
 */
#include "rooms/basement/elevator_hinter.h"

#include "engine/base/time.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/elevator_controll_box.h"

namespace zanthe {

void ElevatorHinter::Setup() {
  BasementElevator* room = CurrentElevatorRoom();
  if (room != nullptr) _controllBox = room->controllBox;
  _registration.Join(engine::Bind<&ElevatorHinter::OnTouch>(this), STTouchPriority::MIN);
}

void ElevatorHinter::Unsetup() { _registration.Leave(); }

void ElevatorHinter::Tick() {
  ElevatorControllBox* lever = _controllBox.Get();
  if (lever == nullptr) return;
  const float now = engine::Time::time();
  // Any deflection restarts the wait, so a held lever is never shaken by the timeout.
  if (lever->GetBoxDir() != 0.0f) _shakeTimestamp = now;
  // The stamp starts at -18, so an untouched lever gets its first hint once the clock passes 2,
  // not 20.
  if (now - _shakeTimestamp > SHAKE_TIMEOUT) {
    lever->ShakeLever();
    _shakeTimestamp = now;
  }
}

void ElevatorHinter::OnTouch(SimplyTouch::TouchList& touches) {
  ElevatorControllBox* lever = _controllBox.Get();
  if (lever == nullptr) return;
  for (const STTouch* touch : touches) {
    if (touch->State == STTouchState::Release && touch->Tapped() && !touch->Used) {
      lever->ShakeLever();
      _shakeTimestamp = engine::Time::time();
    }
  }
}

}  // namespace zanthe
