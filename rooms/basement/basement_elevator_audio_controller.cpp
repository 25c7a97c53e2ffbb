/*
 * Turns the car's height, the bottom door and the level transition into one set of music values
 * per frame. Tick gathers the inputs, MixFor computes a Mix without changing any state, and Tick
 * sends the result to the music player. Setup has to run first, since it finds the door, the audio
 * hub and the current level; a shaft, door or level manager that is absent counts as zero.
 */
#include "rooms/basement/basement_elevator_audio_controller.h"

#include "core/level/level_manager.h"
#include "engine/math/mathf.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/music_player.h"
#include "kits/interactibles/open_close_interactible.h"
#include "rooms/basement/basement_audio_hubs.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/elevator_shaft.h"

namespace zanthe {

using engine::Mathf;

void BasementElevatorAudioController::Setup() {
  AudioController::Setup();
  if (BasementElevator* room = CurrentElevatorRoom()) {
    _basementElevatorDoor = room->bottomElevatorDoor;
  }
  _audioHub = AudioHub::basementElevator.Get();
  _currentLevelData = LevelManager::GetCurrentLevel();
  if (musicPlayer) musicPlayer->SetMasterVolume(0.0f, 10.0f);
}

BasementElevatorAudioController::Mix BasementElevatorAudioController::MixFor(float height, float doorOpen, float alpha,
                                                                             const LevelData* current,
                                                                             const LevelData* target,
                                                                             bool sceneLoading) const {
  Mix mix;
  // Both curves are read at 1 - height, so height 1 reads their start and height 0 reads them at
  // 1. A curve value of 0.5 with doorOpen at 1 gives a volume of 0.3 * 0.5 + 0.03 = 0.18.
  mix.volume = MUSIC_VOLUME * basementMusicVolume.Evaluate(1.0f - height) + 0.03f * doorOpen;
  mix.lowpass = LOWPAS_FREQUENCY * basementMusicLowpass.Evaluate(1.0f - height) + 0.01f * doorOpen;
  if (target == nullptr || sceneLoading) {
    // In this branch the transition moves only the highpass; volume and lowpass keep following the
    // car.
    if (alpha > 0.0f && current != nullptr) {
      mix.highpass = Mathf::Lerp(current->musicHighpassFrequency, current->musicHighpassFrequencyOnTransition, alpha);
    }
  } else if (target->levelType == LevelType::MonsterRoom) {
    // Blends from the car's own mix, so nothing jumps as alpha leaves 0: 0.2 toward 0.6 at alpha
    // 0.5 gives 0.4.
    mix.volume = Mathf::Lerp(mix.volume, target->musicVolume, alpha);
    mix.lowpass = Mathf::Lerp(mix.lowpass, target->musicLowpassFrequency, alpha);
    mix.highpass = Mathf::Lerp(0.0f, target->musicHighpassFrequencyOnTransition, alpha);
  } else {
    mix.volume = Mathf::Lerp(mix.volume, 0.0f, alpha);
    mix.stopMusic = true;
  }
  return mix;
}

void BasementElevatorAudioController::Tick() {
  const LevelManager* levels = levelManager.Get();
  const float height = shaft ? shaft->GetCurrentNormalizedHeight() : 0.0f;
  auto* door = dynamic_cast<OpenCloseInteractible*>(_basementElevatorDoor.Get());
  const float doorOpen = door != nullptr ? door->GetOpenAmount() : 0.0f;
  const float alpha = levels != nullptr ? levels->GetTransitionAmount() : 0.0f;
  // Kept after the preparing phase ends, so MixFor still knows its target on later frames.
  if (levels != nullptr && levels->IsPreparingToLoadLevel()) _loadingLevelData = levels->GetLoadingLevelData();
  if ((levels == nullptr || !levels->IsTransitioning()) && _audioHub) {
    _elevatorAmbienceLoopSource =
        AudioManager::PlayLoop(_audioHub->elevatorAmbienceLoop.Get(), _elevatorAmbienceLoopSource, 0.0f);
  }
  const Mix mix = MixFor(height, doorOpen, alpha, _currentLevelData.Get(), _loadingLevelData.Get(),
                         levels != nullptr && levels->IsLoadingScene());
  MusicPlayer* music = musicPlayer.Get();
  if (music == nullptr) return;
  // stopMusic stays true over many frames, so the stop is requested only while a song is playing.
  if (mix.stopMusic && music->IsPlaying()) music->StopCurrentSong(true);
  music->SetMasterVolume(mix.volume, 10.0f);
  music->SetLowpassCutoff(mix.lowpass, false);
  music->SetHighpassCutoff(mix.highpass, false);
}

}  // namespace zanthe
