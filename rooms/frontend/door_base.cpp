/*
 * Reads open or closed from the opening curve at the smoothed amount, and sends both Open and
 * Close through one wish setter.
 */
#include "rooms/frontend/door_base.h"

#include "engine/math/mathf.h"

namespace zanthe {

bool DoorBase::IsOpen() const { return openingCurve.Evaluate(_smoothedOpenT) > 0.0f; }

bool DoorBase::IsClosed() const { return engine::Mathf::Approximately(openingCurve.Evaluate(_smoothedOpenT), 0.0f); }

void DoorBase::SetWish(bool open) {
  DropTouch();
  _playerDidDrag = false;
  _playerWantsOpen = open;
}

void DoorBase::Open() { SetWish(true); }

void DoorBase::Close() { SetWish(false); }

}  // namespace zanthe
