/*
 * Finds the kitchen sounds by casting the current audio hub, null when that fails.
 */
#include "rooms/frontend/kitchen_corridor_sounds.h"

#include "kits/audio/audio_hub.h"

namespace zanthe {

const KitchenCorridorSounds* KitchenCorridorSounds::Current() {
  return dynamic_cast<const KitchenCorridorSounds*>(SceneAudioHub::current());
}

}  // namespace zanthe
