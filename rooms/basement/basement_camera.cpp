/*
 * Slides the camera between two transforms: Tick advances a time from 0 to 1 while the state is
 * Wakeup, and Place turns it into a position.
 */
#include "rooms/basement/basement_camera.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace zanthe {

void BasementCamera::Setup() {
  MasterBehaviour::Setup();
  _currentCameraState = BasementCameraState::None;
  _cameraT = 0.0f;
  Place();
}

void BasementCamera::Tick() {
  if (_currentCameraState != BasementCameraState::Wakeup) return;
  // A zero or negative duration finishes the move at once instead of dividing by zero.
  const float length = cameraWakeupTime > 0.0f ? cameraWakeupTime : 1e-6f;
  _cameraT += engine::Time::deltaTime() / length;
  if (_cameraT > 1.0f) {
    _cameraT = 1.0f;
    _currentCameraState = BasementCameraState::None;
  }
  Place();
}

void BasementCamera::Place() {
  const engine::Transform* from = startingPosition.Get();
  const engine::Transform* to = endingPosition.Get();
  if (from == nullptr || to == nullptr) return;
  // Clamped so a curve that overshoots cannot carry the camera past either end.
  const float t = engine::Mathf::Clamp01(cameraWakeupCurve.Evaluate(_cameraT));
  transform()->SetPosition(engine::Vector3::Lerp(from->position(), to->position(), t));
}

}  // namespace zanthe
