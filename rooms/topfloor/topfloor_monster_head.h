#pragma once
// A traveller's head follows what goes on at the table: a neck turn towards a target, limited in
// angle, eased in, and mixed with a small bob while the traveller idles. For the first moments
// in the room both travellers look out towards the player.
#include "effects/monster.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"

namespace zanthe {

class TopFloorMonster;

class TopFloorMonsterHead : public MonsterSubComponent<TopFloorMonster> {
 public:
  static constexpr float kLookOutTime = 3.0f;     // seconds after the room loads
  static constexpr float kLookOutMaxAngle = 30.0f;

  engine::Handle<engine::Transform> neckTransform, targetLookAt;
  float maxAngleRotation = 40.0f;  // degrees
  float lookAtRotationSpeed = 5.0f;
  float lookAtTargetSpeed = 5.0f;
  engine::AnimationCurve idleBobbingCurve;  // degrees over time

  template <class V>
  void Visit(V& v) {
    v("neckTransform", neckTransform);
    v("targetLookAt", targetLookAt);
    v("maxAngleRotation", maxAngleRotation);
    v("lookAtRotationSpeed", lookAtRotationSpeed);
    v("lookAtTargetSpeed", lookAtTargetSpeed);
    v("idleBobbingCurve", idleBobbingCurve);
  }

  void Setup() override;
  void LateTick() override;
  // With none, the head keeps looking where it looked last.
  void SetTargetToLookAt(engine::Transform* target);
  // Back to the selector, or without one to the target the head was given in the scene.
  void LookAtRest();
  float proceduralWeight() const { return _proceduralWeight; }
  // Degrees between the neck's turn and its turn at rest.
  float NeckTurn() const;

 private:
  engine::Quaternion LimitedLook(const engine::Transform& neck) const;

  engine::Handle<engine::Transform> _restTarget;
  engine::Quaternion _originalLocalRotation, _lookAtRotation;
  engine::Vector3 _lookAtTarget;
  float _maxAngle = 40.0f;
  float _proceduralWeight = 0.0f;
};

}  // namespace zanthe
