#include "rooms/kitchen/kitchen_rooms.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/data_asset_type.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"

namespace zanthe {

void RegisterKitchenTypes() {
  engine::RegisterComponent<Kitchen>("Kitchen");
  engine::RegisterComponent<KitchenCorridor>("KitchenCorridor");
  engine::RegisterDataAsset<KitchenAudioHub>("KitchenAudioHub");
  engine::RegisterDataAsset<KitchenCorridorAudioHub>("KitchenCorridorAudioHub");
}

}  // namespace zanthe
