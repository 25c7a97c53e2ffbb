#include "rooms/laboratory/monster_fur_covering.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/render/mesh_filter.h"

namespace zanthe {

void MonsterFurCovering::Awake() {
  if (!targetGameObject) targetGameObject = gameObject();
}

void MonsterFurCovering::Start() { Furify(); }

void MonsterFurCovering::Furify() {
  if (accessoryScale == 0.0f) {
    if (engine::MeshRenderer* r = _furRenderer.Get()) r->SetEnabled(false);
    return;
  }
  engine::GameObject* target = targetGameObject.Get();
  if (target == nullptr || accessories.empty()) return;
  currentAccessory = std::clamp(currentAccessory, 0, static_cast<std::int32_t>(accessories.size()) - 1);
  if (!_furGO) {
    engine::GameObject* fur = engine::GameObject::Create(kFurObjectName, target->transform());
    fur->AddComponent<engine::MeshFilter>();
    _furRenderer = fur->AddComponent<engine::MeshRenderer>();
    _furGO = fur;
  }
  engine::GameObject* fur = _furGO.Get();
  fur->transform()->SetLocalPosition(engine::Vector3());
  const float s = accessoryScale * scaleFactor;
  fur->transform()->SetLocalScale({s, s, s});
  fur->GetComponent<engine::MeshFilter>()->SetSharedMesh(accessories[static_cast<std::size_t>(currentAccessory)].Get());
  engine::MeshRenderer* r = _furRenderer.Get();
  if (const engine::Renderer* own = target->GetComponent<engine::Renderer>()) r->SetSharedMaterial(own->sharedMaterial());
  r->SetEnabled(true);
}

}  // namespace zanthe
