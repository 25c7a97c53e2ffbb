/*
 * Binds the level classes to the name strings that files refer to them by; changing a string cuts
 * off files that still use the old one.
 */
#include "core/level/register_level_types.h"

#include "core/level/level_data.h"
#include "core/level/level_loader_collider.h"
#include "core/level/level_manager.h"
#include "core/level/loading_screen.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset_type.h"

namespace zanthe {

void RegisterLevelTypes() {
  engine::RegisterComponent<LevelManager>("LevelManager");
  engine::RegisterComponent<LevelLoaderCollider>("LevelLoaderCollider");
  engine::RegisterComponent<LoadingScreen>("LoadingScreen");
  // Level data is registered as an asset, not as a component.
  engine::RegisterDataAsset<LevelData>("LevelData");
}

}  // namespace zanthe
