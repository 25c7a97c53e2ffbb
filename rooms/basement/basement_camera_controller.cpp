/*
 * Lets fingers shift and turn the elevator camera. OnTouch keeps the list of held touches; Tick
 * turns their movement into targets, adds an offset from the shaft's speed, eases the current
 * values towards them and writes the pose to the active camera target. With no finger down, the
 * view returns to centre.
 */
#include "rooms/basement/basement_camera_controller.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/elevator_shaft.h"

namespace zanthe {

using engine::Mathf;

void BasementCameraController::Setup() {
  // Right below the lever: the lever takes its finger first.
  _registration.Join(engine::Bind<&BasementCameraController::OnTouch>(this), STTouchPriority::PLAYER - 1);
}

void BasementCameraController::Unsetup() { _registration.Leave(); }

void BasementCameraController::OnTouch(SimplyTouch::TouchList& touches) {
  if (STTouch* press = SimplyTouch::FilterTouch(touches, STTouchState::Press, false)) {
    if (std::find(_activeTouches.begin(), _activeTouches.end(), press) == _activeTouches.end()) {
      _activeTouches.push_back(press);
    }
  }
  // Walks backwards so that erasing an entry does not shift those still to be checked.
  for (std::size_t i = _activeTouches.size(); i-- > 0;) {
    if (_activeTouches[i]->State == STTouchState::Release) _activeTouches.erase(_activeTouches.begin() + i);
  }
}

float BasementCameraController::ShaftVelocity() const {
  const BasementElevator* room = CurrentElevatorRoom();
  return room != nullptr && room->shaft ? room->shaft->GetCurrentVelocityNormalized() : 0.0f;
}

void BasementCameraController::FollowTouches() {
  // At least 1, so the divisions below hold even for a screen reported as size 0.
  const float height = static_cast<float>(std::max(1, engine::Screen::height()));
  const float width = static_cast<float>(std::max(1, engine::Screen::width()));
  for (STTouch* touch : _activeTouches) {
    if (!touch->Tapped()) touch->Used = true;
    // Adds up each frame's movement: dragging half the screen height shifts the target by 1,
    // within the limits.
    _verticalPositionOffsetTarget = Mathf::Clamp(
        _verticalPositionOffsetTarget + (touch->Position.y - touch->PrevPosition.y) / height * 2.0f, VERTICAL_MIN,
        VERTICAL_MAX);
    // Measured from where the touch began, not added up: a quarter of the width gives 12.5 degrees
    // before the limit. With several fingers, the last in the list decides.
    _horizontalLookTarget = Mathf::Clamp((touch->Position.x - touch->StartPosition.x) / width * 50.0f,
                                         -MAX_HORIZONTAL_ANGLE, MAX_HORIZONTAL_ANGLE);
  }
}

void BasementCameraController::Tick() {
  const float dt = engine::Time::deltaTime();
  const bool held = !_activeTouches.empty();
  if (held) {
    FollowTouches();
  } else {
    // Released, the target restarts from 0 each frame, leaving only the shaft's offset.
    _verticalPositionOffsetTarget = 0.0f;
    _horizontalLookTarget = 0.0f;
  }
  _verticalPositionOffsetTarget += velocityVerticleOffset.Evaluate(ShaftVelocity());
  if (held) {
    _verticalPositionOffset = Mathf::Lerp(_verticalPositionOffset, _verticalPositionOffsetTarget, 14.0f * dt);
  } else {
    // Returns at a constant speed, slightly slower from below zero, whereas a held finger is
    // followed by easing.
    const float rate = _verticalPositionOffset < 0.0f ? 4.0f : 5.0f;
    _verticalPositionOffset = Mathf::MoveTowards(_verticalPositionOffset, _verticalPositionOffsetTarget, rate * dt);
  }
  ActiveCameraTarget* active = activeCameraTarget();
  if (active == nullptr || !active->transform || !cameraPosition) return;
  // A positive offset lowers the camera: 0.5 puts it 0.5 below its anchor and, further down, tilts
  // it by -1 degree.
  active->targetPosition = cameraPosition->position() - engine::Vector3(0.0f, _verticalPositionOffset, 0.0f);
  active->transform->SetPosition(active->targetPosition);
  _horizontalLookRotationAngle = Mathf::Lerp(_horizontalLookRotationAngle, _horizontalLookTarget, 10.0f * dt);
  active->targetRotation = cameraPosition->rotation() *
                           engine::Quaternion::AngleAxis(-_horizontalLookRotationAngle, engine::Vector3::Up()) *
                           engine::Quaternion::AngleAxis(_verticalPositionOffset * -2.0f, engine::Vector3::Right());
  // The position is set directly, as its offset is already eased, while the rotation is eased once
  // more here.
  active->transform->SetRotation(
      engine::Quaternion::Slerp(active->transform->rotation(), active->targetRotation, dt * velocity));
}

}  // namespace zanthe
