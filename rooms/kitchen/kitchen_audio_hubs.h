#pragma once
// The sound banks of the kitchen and the kitchen corridor. Only their identity is here yet, so that
// the rooms' code finds its bank through the audio front's typed references; their sound slots come
// with the rooms.
#include "kits/audio/audio_hub.h"

namespace zanthe {

class KitchenAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(KitchenAudioHub, SceneAudioHub)
};

class KitchenCorridorAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(KitchenCorridorAudioHub, SceneAudioHub)
};

}  // namespace zanthe
