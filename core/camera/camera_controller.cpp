/*
 * Records the camera's resting pose at start-up and shakes the moved transform around it. The pose
 * exists only when the game is playing, so the other methods check for it first. One shake runs at
 * a time, tracked by a routine handle and a flag that both stopping and finishing reset.
 */
#include "core/camera/camera_controller.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/object/transform.h"
#include "engine/platform/application.h"

namespace zanthe {

void CameraController::Init() {
  if (!engine::Application::isPlaying()) return;
  _activeCameraTarget = std::make_unique<ActiveCameraTarget>();
  ActiveCameraTarget& a = *_activeCameraTarget;
  engine::Transform* moved = targetTransform ? targetTransform.Get() : transform();
  a.transform = moved;
  a.targetPosition = moved->position();
  a.targetRotation = moved->rotation();
  if (const engine::Camera* cam = mainCamera.Get()) a.currentFov = a.previousFov = cam->fieldOfView();
}

bool CameraController::CameraTimeIsOne() const {
  return _activeCameraTarget != nullptr && engine::Mathf::Approximately(_activeCameraTarget->time, 1.0f);
}

void CameraController::ScreenShake(float duration, float maxDeltaAnglePerFrame, float radius) {
  StopScreenShake();
  if (_activeCameraTarget == nullptr) return;
  _shakeCoroutine = StartRoutine(DoScreenShake(duration, maxDeltaAnglePerFrame, radius), "DoScreenShake");
}

void CameraController::StopScreenShake() {
  if (_shakeCoroutine) StopRoutine(_shakeCoroutine);
  _shakeCoroutine = {};
  _doingScreenShake = false;
}

engine::Routine CameraController::DoScreenShake(float duration, float intensity, float radius) {
  const float total = duration;
  float remaining = duration;
  float angle = engine::Random::Range(0.0f, 360.0f);
  _doingScreenShake = true;
  while (true) {
    ActiveCameraTarget* a = _activeCameraTarget.get();
    engine::Transform* moved = a != nullptr ? a->transform.Get() : nullptr;
    if (moved == nullptr) break;
    remaining -= engine::Time::deltaTime();
    if (remaining < 0.0f) {
      // Ends exactly on the eased pose, with no offset left.
      moved->SetPosition(a->targetPosition);
      break;
    }
    // The random part spans minus to plus intensity, so the step is never backwards: an intensity
    // of 30 turns the angle by 0 to 60 degrees, 30 on average.
    angle += intensity + engine::Random::Range(-intensity, intensity);
    // A zero duration has no share left to scale by.
    const float scale = total > 0.0f ? engine::Mathf::Clamp01(remaining / total) : 0.0f;
    const float rad = angle * engine::Mathf::Deg2Rad;
    const engine::Vector3 offset =
        engine::Vector3(engine::Mathf::Sin(rad), engine::Mathf::Cos(rad), 0.0f) * (scale * radius);
    // The offset is added to the stored pose, not to the current position, so offsets do not pile
    // up. It shrinks linearly: with 0.4 of 0.5 seconds left and a radius of 0.1, it is 0.08 long.
    moved->SetPosition(a->targetPosition + offset);
    co_await engine::WaitForNextFrame{};
  }
  _doingScreenShake = false;
  _shakeCoroutine = {};
}

}  // namespace zanthe
