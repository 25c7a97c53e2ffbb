#include "rooms/topfloor/topfloor_rooms.h"

#include "engine/scene/component_registry.h"

namespace zanthe {

void RegisterTopFloorTypes() {
  engine::RegisterComponent<TopFloor>("TopFloor");
  engine::RegisterComponent<TopFloorCorridor>("TopFloorCorridor");
}

}  // namespace zanthe
