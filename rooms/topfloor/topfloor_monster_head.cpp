/*
 * Turns a traveller's neck towards a target on top of the animated pose. Others set the target or
 * send the head to rest; LateTick first smooths the point looked at, then the rotation, and blends
 * the result in only while the monster idles. Setup must run first, as it records the rest pose
 * from which the turn limit is measured.
 */
#include "rooms/topfloor/topfloor_monster_head.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "rooms/topfloor/topfloor_monster.h"

namespace zanthe {

namespace {

// Steps without overshooting: from 0.2 towards 1 with a step of 0.1 gives 0.3.
float MoveTowards(float current, float target, float maxDelta) {
  return current + std::clamp(target - current, -maxDelta, maxDelta);
}

}  // namespace

void TopFloorMonsterHead::Setup() {
  if (const engine::Transform* neck = neckTransform.Get()) {
    _originalLocalRotation = neck->localRotation();
    _lookAtRotation = _originalLocalRotation;
    _lookAtTarget = neck->position() + neck->forward();
  }
  // Keeps the configured limit, because LateTick overwrites maxAngleRotation while the travellers
  // look out.
  _maxAngle = maxAngleRotation;
  // Saved before LookAtRest, which may replace targetLookAt with the selector's pivot.
  _restTarget = targetLookAt;
  LookAtRest();
}

// Looks the selector up afresh on each call and falls back to the configured target when there is
// none.
void TopFloorMonsterHead::LookAtRest() {
  const TopFloorMonster* m = monster.Get();
  engine::Transform* pivot = m != nullptr ? m->SelectorGraphicsPivot() : nullptr;
  SetTargetToLookAt(pivot != nullptr ? pivot : _restTarget.Get());
}

void TopFloorMonsterHead::SetTargetToLookAt(engine::Transform* target) { targetLookAt = target; }

float TopFloorMonsterHead::NeckTurn() const {
  const engine::Transform* neck = neckTransform.Get();
  return neck != nullptr ? engine::Quaternion::Angle(_originalLocalRotation, neck->localRotation()) : 0.0f;
}

engine::Quaternion TopFloorMonsterHead::LimitedLook(const engine::Transform& neck) const {
  const engine::Transform* parent = neck.parent();
  engine::Vector3 direction = _lookAtTarget - neck.position();
  // Brought into the parent's space, because the rest pose and the result are local rotations.
  if (parent != nullptr) direction = parent->InverseTransformDirection(direction);
  // A point right at the neck gives no direction, so the last rotation is kept.
  if (direction.Normalized() == engine::Vector3::Zero()) return _lookAtRotation;
  const engine::Quaternion look = engine::Quaternion::LookRotation(direction);
  const float angle = engine::Quaternion::Angle(_originalLocalRotation, look);
  if (angle <= maxAngleRotation) return look;
  // Past the limit only part of the turn is made: 90 degrees wanted with 45 allowed gives half.
  return engine::Quaternion::Lerp(_originalLocalRotation, look, maxAngleRotation / angle);
}

void TopFloorMonsterHead::LateTick() {
  engine::Transform* neck = neckTransform.Get();
  const TopFloorMonster* m = monster.Get();
  if (neck == nullptr || m == nullptr) return;
  const float dt = engine::Time::deltaTime();
  // Fades over a tenth of a second. Eating or poking brings it to 0, which leaves the neck to the
  // animation.
  _proceduralWeight = MoveTowards(_proceduralWeight, m->monsterAnimator.isIdling() ? 1.0f : 0.0f, dt * 10.0f);
  engine::Vector3 point = _lookAtTarget;
  const engine::Camera* camera = engine::Camera::main();
  if (engine::Time::timeSinceLevelLoad() < kLookOutTime && camera != nullptr) {
    point = camera->transform()->position() + engine::Vector3(0.0f, 0.0f, 20.0f);
    maxAngleRotation = kLookOutMaxAngle;
  } else {
    // Without a target the point stays where it was.
    if (const engine::Transform* target = targetLookAt.Get()) point = target->position();
    // After the look-out the limit closes by 5 per second, so the head does not snap back.
    maxAngleRotation = MoveTowards(maxAngleRotation, _maxAngle, dt * 5.0f);
  }
  _lookAtTarget = engine::Vector3::Lerp(_lookAtTarget, point, std::clamp(dt * lookAtTargetSpeed, 0.0f, 1.0f));
  _lookAtRotation = engine::Quaternion::Slerp(_lookAtRotation, LimitedLook(*neck), dt * lookAtRotationSpeed);
  const engine::Quaternion bob =
      engine::Quaternion::AngleAxis(idleBobbingCurve.Evaluate(engine::Time::time()), engine::Vector3::Right());
  // The bobbing is added to the look, so it fades with the same weight.
  neck->SetLocalRotation(engine::Quaternion::Lerp(neck->localRotation(), _lookAtRotation * bob, _proceduralWeight));
}

}  // namespace zanthe
