#pragma once
// The basement's singing head as it stands in the elevator scene: a still figure whose skin is
// shown fully tinted while the scene runs.
#include "effects/monster.h"
#include "engine/render/material.h"

namespace zanthe {

class BasementMonsterElevatorRenderer : public MonsterSubComponent<Monster> {
 public:
  engine::Handle<engine::Material> skinMaterialVertex;
  engine::Handle<engine::Material> skinMaterialBlendFade;

  template <class V>
  void Visit(V& v) {
    v("skinMaterialVertex", skinMaterialVertex);
    v("skinMaterialBlendFade", skinMaterialBlendFade);
  }

  void Setup() override;
  // Puts the shared materials back as they came.
  void Unsetup() override;

 private:
  void SetTint(float amount);
  int _skinTintAmountID = 0;
};

class BasementMonsterElevator : public Monster {
  ENGINE_OBJECT(BasementMonsterElevator, Monster)

 public:
  engine::Handle<engine::Transform> monsterPivot;
  BasementMonsterElevatorRenderer monsterRenderer;

  template <class V>
  void Visit(V& v) {
    v("monsterPivot", monsterPivot);
    v("monsterRenderer", monsterRenderer);
  }

  void Setup() override;
};

}  // namespace zanthe
