#pragma once
// The sound banks of the top floor and the top-floor corridor. Only their identity is here yet, so
// that the rooms' code finds its bank through the audio front's typed references; their sound slots
// come with the rooms.
#include "kits/audio/audio_hub.h"

namespace zanthe {

class TopFloorAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(TopFloorAudioHub, SceneAudioHub)
};

class TopFloorCorridorAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(TopFloorCorridorAudioHub, SceneAudioHub)
};

}  // namespace zanthe
