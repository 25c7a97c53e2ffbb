#pragma once
// The sound banks of the basement and the elevator. Only their identity is here yet, so that the
// rooms' code finds its bank through the audio front's typed references; their sound slots come
// with the rooms.
#include "kits/audio/audio_hub.h"

namespace zanthe {

class BasementAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(BasementAudioHub, SceneAudioHub)
};

class BasementElevatorAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(BasementElevatorAudioHub, SceneAudioHub)
};

}  // namespace zanthe
