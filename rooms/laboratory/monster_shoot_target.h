#pragma once
// Where a shot aims on the monster: one of its arms or its mouth, equally likely, kept within
// a reach of where the monster stood when the room was set up.
#include <cstdint>
#include <vector>

#include "engine/object/transform.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class LabMonster;

class MonsterShootTarget : public MasterBehaviour {
  ENGINE_OBJECT(MonsterShootTarget, MasterBehaviour)

 public:
  enum class CurrentShootTarget : std::int32_t { None = 0, Mouth = 1, Other = 2 };

  float targetClampMagnitude = 2.0f;

  template <class V>
  void Visit(V& v) {
    v("targetClampMagnitude", targetClampMagnitude);
  }

  void Setup() override;
  void SetNextRandomTarget();
  engine::Vector3 GetTargetPosition();
  CurrentShootTarget GetCurrentShootTarget() const { return _currentShootTarget; }

 private:
  engine::Handle<LabMonster> _monster;
  engine::Handle<engine::Transform> _monsterMouthTransform;
  std::vector<engine::Handle<engine::Transform>> _monsterAimTransforms;
  engine::Vector3 _monsterInitPos;
  engine::Handle<engine::Transform> _currentTargetTransform;
  CurrentShootTarget _currentShootTarget = CurrentShootTarget::None;
};

}  // namespace zanthe
