/*
 * Points the class-wide bank references at one room's bank. Every reference gets the same bank
 * whatever its type, because the type check waits until Get.
 */
#include "kits/audio/audio_hub.h"

namespace zanthe {

void SceneAudioHub::SetAudioHub(SceneAudioHub* hub) {
  current_ = hub;
  topFloorAudioHub.Set(hub);
}

void AudioHub::SetRefs(SceneAudioHub* hub) {
  sceneHub_ = hub;
  generalHub = hub != nullptr ? hub->general : engine::Handle<AudioHub>();
  lab.Set(hub);
  kitchen.Set(hub);
  kitchenCorridor.Set(hub);
  labCorridor.Set(hub);
  basementAudioHub.Set(hub);
  basementElevator.Set(hub);
  lobby.Set(hub);
  title.Set(hub);
  topFloorCorridorAudioHub.Set(hub);
}

}  // namespace zanthe
