/*
 * Builds a pool of tentacles at Init and hands out retained ones. Each is instantiated from the
 * template when the pool asks for it, then parented under this manager; without a template, or a
 * tentacle component on it, MakeTentacle returns null.
 */
#include "rooms/kitchen/kitchen_tentacles_manager.h"
#include "rooms/kitchen/kitchen_all.h"

#include "engine/scene/instantiate.h"

namespace zanthe {

namespace {
constexpr int kStartTentacles = 3;
constexpr int kMaxTentacles = 10;
}  // namespace

void KitchenTentaclesManager::Init() {
  _tentaclesPool = std::make_unique<ReusePool<KitchenMonsterTentacle>>(kStartTentacles, kMaxTentacles,
                                                                       [this] { return MakeTentacle(); });
}

KitchenMonsterTentacle* KitchenTentaclesManager::MakeTentacle() {
  const engine::Template* prefab = tentacleTemplate.Get();
  if (prefab == nullptr) return nullptr;
  engine::GameObject* go = engine::Instantiate(prefab, engine::Vector3(0.0f, -666.0f, 0.0f), engine::Quaternion::Identity());
  if (go == nullptr) return nullptr;
  auto* tentacle = go->GetComponent<KitchenMonsterTentacle>();
  if (tentacle == nullptr) return nullptr;
  // A new tentacle starts unretained; the hold is taken when GetTentacle hands it out.
  tentacle->Unretain();
  go->transform()->SetParent(transform(), true);
  return tentacle;
}

KitchenMonsterTentacle* KitchenTentaclesManager::GetTentacle() {
  return _tentaclesPool ? _tentaclesPool->GetRetainedReusable() : nullptr;
}

}  // namespace zanthe
