#include "rooms/topfloor/topfloor_rooms.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/data_asset_type.h"
#include "rooms/topfloor/topfloor_audio_hubs.h"

namespace zanthe {

void RegisterTopFloorTypes() {
  engine::RegisterComponent<TopFloor>("TopFloor");
  engine::RegisterComponent<TopFloorCorridor>("TopFloorCorridor");
  engine::RegisterDataAsset<TopFloorAudioHub>("TopFloorAudioHub");
  engine::RegisterDataAsset<TopFloorCorridorAudioHub>("TopFloorCorridorAudioHub");
}

}  // namespace zanthe
