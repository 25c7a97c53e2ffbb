#include "rooms/kitchen/kitchen_rooms.h"

#include "engine/scene/component_registry.h"

namespace zanthe {

void RegisterKitchenTypes() {
  engine::RegisterComponent<Kitchen>("Kitchen");
  engine::RegisterComponent<KitchenCorridor>("KitchenCorridor");
}

}  // namespace zanthe
