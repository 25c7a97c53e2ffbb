#pragma once
// The top floor and its corridor as rooms. Only their identity is here yet; the top floor's own
// behaviour comes with the top floor.
#include "core/game/room.h"

namespace zanthe {

class TopFloor : public Room {
  ENGINE_OBJECT(TopFloor, Room)
};

class TopFloorCorridor : public Room {
  ENGINE_OBJECT(TopFloorCorridor, Room)
};

void RegisterTopFloorTypes();

}  // namespace zanthe
