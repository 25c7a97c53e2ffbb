/*
 * Makes the copies that fill an effect's pool; a null template gives an empty list.
 */
#include "effects/effect_pools.h"

#include "engine/scene/instantiate.h"

namespace zanthe::effect_pools {

std::vector<engine::GameObject*> MakeCopies(const engine::Template* original, engine::Transform* parent, int poolAmount,
                                            const std::string& effectName) {
  std::vector<engine::GameObject*> copies;
  if (original == nullptr) {
    engine::Debug::LogError("effects: the effect '" + effectName + "' has no template");
    return copies;
  }
  if (poolAmount < 1) {
    engine::Debug::LogError("effects: the pool of '" + effectName + "' has size " + std::to_string(poolAmount) +
                            "; it gets 1 copy");
    poolAmount = 1;
  }
  for (int i = 0; i < poolAmount; ++i) {
    engine::GameObject* copy = engine::Instantiate(original, parent);
    // A failed copy ends the loop, so the list may be shorter than poolAmount, even empty.
    if (copy == nullptr) break;
    // Setting the local rotation as the world rotation cancels the parent's turn: under a parent
    // turned 90 degrees, an unturned copy ends up unturned in the world.
    copy->transform()->SetRotation(copy->transform()->localRotation());
    copies.push_back(copy);
  }
  return copies;
}

}  // namespace zanthe::effect_pools
