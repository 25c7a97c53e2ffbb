/*
 * Moves each leaf's open amount linearly in time and shapes the angle with the curve, while the
 * pair forwards Open to its leaves.
 */
#include "rooms/frontend/front_door.h"

#include <algorithm>

#include "engine/base/time.h"

namespace zanthe {

void FrontDoorSingle::Setup() {
  if (hingeTransform) _hingeInitRot = hingeTransform->localRotation();
}

void FrontDoorSingle::Tick() {
  // The opening time must not be 0; at 1.5 seconds, a 0.015 second frame moves the amount by 0.01.
  const float step = engine::Time::deltaTime() / openingTime;
  if (_open && _currentOpenT < 1.0f) {
    _currentOpenT += step;
    if (_currentOpenT >= 1.0f) {
      _currentOpenT = 1.0f;
      _isFullyOpen = true;
    }
  } else if (!_open && _currentOpenT > 0.0f) {
    _currentOpenT = std::clamp(_currentOpenT - step, 0.0f, 1.0f);
  }
  _currentOpenAngle = openingCurve.Evaluate(_currentOpenT) * maxOpenAngle;
  if (hingeTransform) {
    hingeTransform->SetLocalRotation(_hingeInitRot * engine::Quaternion::AngleAxis(_currentOpenAngle, hingeAxis));
  }
}

void FrontDoor::Open() {
  if (leftDoor) leftDoor->Open();
  if (rightDoor) rightDoor->Open();
}

bool FrontDoor::IsFullyOpen() const {
  // A missing leaf means never fully open, although Open tolerates one.
  return leftDoor && rightDoor && leftDoor->IsFullyOpen() && rightDoor->IsFullyOpen();
}

}  // namespace zanthe
