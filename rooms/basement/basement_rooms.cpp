#include "rooms/basement/basement_rooms.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/data_asset_type.h"
#include "rooms/basement/basement_audio_hubs.h"

namespace zanthe {

void RegisterBasementTypes() {
  engine::RegisterComponent<Basement>("Basement");
  engine::RegisterComponent<BasementElevator>("BasementElevator");
  engine::RegisterDataAsset<BasementAudioHub>("BasementAudioHub");
  engine::RegisterDataAsset<BasementElevatorAudioHub>("BasementElevatorAudioHub");
}

}  // namespace zanthe
