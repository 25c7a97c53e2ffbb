/*
 * Picks a body part of the monster and returns an aim point towards it, limited in distance from a
 * fixed anchor. Setup stores the anchor and the candidate parts, and GetTargetPosition makes the
 * first pick itself if none was made.
 */
#include "rooms/laboratory/monster_shoot_target.h"

#include "engine/math/random.h"
#include "rooms/laboratory/lab_monster.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

void MonsterShootTarget::Setup() {
  if (Laboratory* lab = Laboratory::Current()) _monster = lab->labMonster;
  LabMonster* monster = _monster.Get();
  if (monster == nullptr) return;
  if (const LabMonsterReferences* refs = monster->monsterReferences) {
    _monsterMouthTransform = refs->headReference;
    _monsterAimTransforms = {refs->leftArmReference, refs->rightArmReference};
  }
  _monsterInitPos = monster->transform()->position();
}

void MonsterShootTarget::SetNextRandomTarget() {
  // Each arm and the mouth equally likely.
  const int count = static_cast<int>(_monsterAimTransforms.size());
  // The upper bound is exclusive, so two arms give 0, 1 or 2, and 2 means the mouth.
  const int k = engine::Random::Range(0, count + 1);
  if (k < count) {
    _currentTargetTransform = _monsterAimTransforms[static_cast<std::size_t>(k)];
    _currentShootTarget = CurrentShootTarget::Other;
  } else {
    _currentTargetTransform = _monsterMouthTransform;
    _currentShootTarget = CurrentShootTarget::Mouth;
  }
}

engine::Vector3 MonsterShootTarget::GetTargetPosition() {
  if (_currentShootTarget == CurrentShootTarget::None) SetNextRandomTarget();
  const engine::Transform* target = _currentTargetTransform.Get();
  if (target == nullptr) return _monsterInitPos;
  // A part 3 units from the anchor with a limit of 2 gives a point 2 units out in the same
  // direction.
  return _monsterInitPos + engine::Vector3::ClampMagnitude(target->position() - _monsterInitPos, targetClampMagnitude);
}

}  // namespace zanthe
