/*
 * Swings the sign on a sine wave whose strength is fed by changes in the door's velocity and fades
 * with time. Each tick reads the velocity the door last stored, kicks the swing if it changed,
 * then eases the shown angle towards the wave.
 */
#include "rooms/frontend/door_sign.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"

namespace zanthe {

using engine::Mathf;

void DoorSign::Setup() {
  _initLocalRot = transform()->localRotation();
  if (engine::Transform* shadow = shadowRef.Get()) _initShadowLocalRot = shadow->localRotation();
  if (const Door* door = doorRef.Get()) _doorIsClosed = door->IsClosed();
}

// The kick is added before doubling and clamping: with a limit of 4, a strength of 3 and a
// velocity of 0.5 give 3.5, or 7 cut to 4 if the door has just shut or left its closed position.
void DoorSign::Kick(float doorVelocity, bool closed) {
  _vel += std::fabs(doorVelocity);
  if (closed != _doorIsClosed) _vel *= 2.0f;
  _vel = Mathf::Clamp(_vel, -maxVelocity, maxVelocity);
  _doorIsClosed = closed;
}

void DoorSign::Tick() {
  const Door* door = doorRef.Get();
  if (door == nullptr) return;
  const float v = door->GetVelocity();
  const float now = engine::Time::time();
  // Passing through a tick of exactly 0 is no reversal, so the wave keeps its phase.
  const bool reversed = (_prevDoorVelocity < 0.0f && v > 0.0f) || (_prevDoorVelocity > 0.0f && v < 0.0f);
  if (reversed) {
    _timeOnDoorOpenDiff = now;  // the swing starts over
    Kick(v, door->IsClosed());
  } else if (!Mathf::Approximately(v, _prevDoorVelocity)) {
    Kick(v, door->IsClosed());
  }
  _prevDoorVelocity = v;
  const float dt = engine::Time::deltaTime();
  const float target = std::sin((_timeOnDoorOpenDiff - now) * pendulumSpeed) * _vel * directionMultiplier;
  // Clamping the factor to 1 keeps a long frame from overshooting the target.
  _currentRotationAngle = Mathf::LerpUnclamped(_currentRotationAngle, target, Mathf::Clamp01(dt * 10.0f));
  _vel = Mathf::LerpUnclamped(_vel, 0.0f, Mathf::Clamp01(dt * dampening));
  const engine::Quaternion swing = engine::Quaternion::AngleAxis(_currentRotationAngle, rotationAxis);
  const engine::Quaternion rotation{_initLocalRot.x, _initLocalRot.y, swing.z, _initLocalRot.w};
  transform()->SetLocalRotation(rotation);
  if (engine::Transform* shadow = shadowRef.Get()) shadow->SetLocalRotation(_initShadowLocalRot * rotation);
}

}  // namespace zanthe
