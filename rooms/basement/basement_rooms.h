#pragma once
// The basement and the elevator down to it as rooms. Only their identity is here yet; their own
// behaviour comes with the basement.
#include "core/game/room.h"

namespace zanthe {

class Basement : public Room {
  ENGINE_OBJECT(Basement, Room)
};

class BasementElevator : public Room {
  ENGINE_OBJECT(BasementElevator, Room)
};

void RegisterBasementTypes();

}  // namespace zanthe
