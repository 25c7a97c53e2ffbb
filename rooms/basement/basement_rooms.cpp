#include "rooms/basement/basement_rooms.h"

#include "engine/scene/component_registry.h"

namespace zanthe {

void RegisterBasementTypes() {
  engine::RegisterComponent<Basement>("Basement");
  engine::RegisterComponent<BasementElevator>("BasementElevator");
}

}  // namespace zanthe
