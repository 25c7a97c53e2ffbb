#pragma once
// The kitchen corridor's own sounds that front-end props play: the fridge door's in place of a
// level door's, and the clatter of the hanging utensils. The kitchen corridor's bank says it has
// them by deriving from this, so the front end needs no room's bank type.
#include "kits/audio/sa_effect.h"

namespace zanthe {

class KitchenCorridorSounds {
 public:
  virtual ~KitchenCorridorSounds() = default;
  virtual SAEffect* FridgeOpen() const = 0;
  virtual SAEffect* FridgeClose() const = 0;
  virtual SAEffect* CuttleryEffect() const = 0;

  // The current scene's, when its bank has them.
  static const KitchenCorridorSounds* Current();
};

}  // namespace zanthe
