#pragma once
// The sounds a fridge door plays in place of a level door's: a room bank that has them says so
// by deriving from this, so the door family needs no room's bank type.
#include "kits/audio/sa_effect.h"

namespace zanthe {

class FridgeDoorSounds {
 public:
  virtual ~FridgeDoorSounds() = default;
  virtual SAEffect* FridgeOpen() const = 0;
  virtual SAEffect* FridgeClose() const = 0;
};

}  // namespace zanthe
