#pragma once
// The kitchen and its corridor as rooms. Only their identity is here yet (the scene root sorts
// the current room by it); the kitchen's own behaviour comes with the kitchen.
#include "core/game/room.h"
#include "rooms/kitchen/kitchen_corridor.h"

namespace zanthe {

class Kitchen : public Room {
  ENGINE_OBJECT(Kitchen, Room)
};

void RegisterKitchenTypes();

}  // namespace zanthe
