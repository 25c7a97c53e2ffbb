/*
 * Class-wide values outlive the objects of a run, so this one call resets them across the audio
 * classes.
 */
#include "kits/audio/sound_statics.h"

#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/music_player.h"

namespace zanthe {

void ResetSoundStatics() {
  AudioManager::levelLoadingVolume = 1.0f;
  MusicPlayer::ResetMusicEnabled();
  SceneAudioHub::SetAudioHub(nullptr);
  AudioHub::SetRefs(nullptr);
}

}  // namespace zanthe
