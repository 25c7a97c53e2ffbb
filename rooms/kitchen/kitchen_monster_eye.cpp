/*
 * Turns a look-at point or an angle into a small pupil offset that eases over time. The public
 * updates convert their input to a unit direction in the eye pivot's space, or zero without a
 * target. Ease moves the stored offset towards it, and SetPos applies it to the pupil scaled by
 * maxOffset.
 */
#include "rooms/kitchen/kitchen_monster_eye.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"

namespace zanthe {

namespace {
// Compared with the offset before maxOffset scales it, so it is one percent of full deflection.
constexpr float kRestOffset = 0.01f;
}  // namespace

KitchenMonsterEye::KitchenMonsterEye(engine::Transform* eyePivot_, engine::Transform* pupil_, float maxOffset_,
                                     float speed_, bool overrideAnimation_, bool overrideZPosition_)
    : eyePivot(eyePivot_),
      pupil(pupil_),
      maxOffset(maxOffset_),
      speed(speed_),
      overrideAnimation(overrideAnimation_),
      overrideZPosition(overrideZPosition_) {
  if (eyePivot_ != nullptr) _origLocalPos = eyePivot_->localPosition();
  if (pupil_ != nullptr) _origPupilLocalPos = pupil_->localPosition();
}

float KitchenMonsterEye::CalculateWorldAngle(engine::Vector3 target) const {
  const engine::Transform* p = eyePivot.Get();
  const engine::Vector3 at = p != nullptr ? p->position() : engine::Vector3::Zero();
  // In radians, with 0 to the right and a quarter turn, about 1.57, straight up.
  return std::atan2(target.y - at.y, target.x - at.x);
}

void KitchenMonsterEye::Update(engine::Vector3 currentLookAtPos, bool haveTarget) {
  UpdateWorldAngle(CalculateWorldAngle(currentLookAtPos), haveTarget);
}

void KitchenMonsterEye::UpdateWorldAngle(float worldAngle, bool haveTarget) {
  const engine::Transform* p = eyePivot.Get();
  if (p == nullptr) return;
  const engine::Vector3 world(std::cos(worldAngle), std::sin(worldAngle), 0.0f);
  // Converting to pivot space keeps the gaze right when the eye is rotated. With the pivot turned
  // 90 degrees anticlockwise, a target to the right becomes (0, -1).
  Ease(haveTarget ? p->InverseTransformDirection(world) : engine::Vector3::Zero(), haveTarget);
}

void KitchenMonsterEye::UpdateLocalAngle(float localAngle, bool haveTarget) {
  // The angle is already in the pivot's space, so no conversion is needed.
  Ease(haveTarget ? engine::Vector3(std::cos(localAngle), std::sin(localAngle), 0.0f) : engine::Vector3::Zero(), haveTarget);
}

// Without a target a pupil already at rest is left to the face clips.
void KitchenMonsterEye::Ease(engine::Vector3 wanted, bool haveTarget) {
  if (!haveTarget && _currentLocalOffset.Magnitude() <= kRestOffset) return;
  // Closes a share of the gap on each call: dt 0.02 and speed 10 give a fifth. The clamp prevents
  // overshoot on long frames.
  _currentLocalOffset += (wanted - _currentLocalOffset) * engine::Mathf::Clamp01(engine::Time::deltaTime() * speed);
  SetPos(_currentLocalOffset);
}

void KitchenMonsterEye::SetPos(engine::Vector3 offset) {
  engine::Transform* p = pupil.Get();
  if (p == nullptr) return;
  engine::Vector3 local = p->localPosition();
  if (overrideAnimation) {
    local.x = _origLocalPos.x;
    local.y = _origLocalPos.y;
  }
  float z = offset.z * maxOffset;
  if (overrideZPosition) {
    // Restores the depth recorded at construction and drops the offset's own z, so the pupil stays
    // in its layer.
    local.z = _origPupilLocalPos.z;
    z = 0.0f;
  }
  p->SetLocalPosition(local + engine::Vector3(offset.x * maxOffset, offset.y * maxOffset, z));
}

}  // namespace zanthe
