/*
 * Claims each unused press on the screen and remembers the latest one until its release or
 * Unsetup.
 */
#include "rooms/frontend/station_switch_handle.h"

namespace zanthe {

void StationSwitchHandle::Setup() {
  if (engine::Transform* t = switchTransform.Get()) _initialRotation = t->localRotation();
  registration_.Join(engine::Bind<&StationSwitchHandle::OnTouch>(this), STTouchPriority::PLAYER);
}

void StationSwitchHandle::Unsetup() {
  registration_.Leave();
  _touch = nullptr;
}

void StationSwitchHandle::OnTouch(SimplyTouch::TouchList& touches) {
  for (STTouch* t : touches) {
    if (t == nullptr) continue;
    // A later press replaces the held finger, and the earlier one's release then no longer
    // matches.
    if (t == _touch && t->State == STTouchState::Release) {
      OnTouchEnd(t);
    } else if (!t->Used && t->State == STTouchState::Press) {
      t->Used = true;
      _touch = t;
    }
  }
}

}  // namespace zanthe
