#pragma once
// The base of the lobby and the floor corridors: the rooms the player walks on rails. Only what
// the rail walk reads is here; the corridor behaviour builds on it.
#include "core/game/room.h"

namespace zanthe {

class Corridor : public Room {
  ENGINE_OBJECT(Corridor, Room)

 public:
  // Whether a horizontal drag moves the projection point forward (true) or back along the view.
  bool railProgressionIsHorizontalPositive = true;

  template <class V>
  void Visit(V& v) {
    Room::Visit(v);
    v("railProgressionIsHorizontalPositive", railProgressionIsHorizontalPositive);
  }
};

}  // namespace zanthe
