/*
 * Puts the head on its pivot and writes a tint of 1 to its two skin materials at the start and 0
 * at the end.
 */
#include "rooms/basement/basement_monster_elevator.h"

#include "engine/object/transform.h"
#include "engine/render/shader.h"

namespace zanthe {

void BasementMonsterElevatorRenderer::SetTint(float amount) {
  for (const auto& material : {skinMaterialVertex, skinMaterialBlendFade}) {
    if (material) material->SetFloat(_skinTintAmountID, amount);
  }
}

void BasementMonsterElevatorRenderer::Setup() {
  // The id is looked up before the first SetTint, which writes through it.
  _skinTintAmountID = engine::Shader::PropertyToID("_Progress");
  SetTint(1.0f);
}

void BasementMonsterElevatorRenderer::Unsetup() { SetTint(0.0f); }

void BasementMonsterElevator::Setup() {
  AddSubComponent(&monsterRenderer);
  // Without a pivot the head keeps the place and parent it has.
  if (!monsterPivot) return;
  engine::Transform* self = transform();
  self->SetPosition(monsterPivot->position());
  self->SetParent(monsterPivot.Get(), true);
}

}  // namespace zanthe
