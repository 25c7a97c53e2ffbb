/*
 * Drives the laboratory's music filter and ambience from scene state read afresh on every tick.
 * Setup caches the sound bank that Tick needs; without a bank or ambience loop, only the music
 * part runs.
 */
#include "rooms/laboratory/lab_audio_controller.h"

#include "core/camera/camera_target_controller.h"
#include "core/level/level_manager.h"
#include "engine/render/camera.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/music_player.h"
#include "rooms/laboratory/lab_audio_hub.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

void LabAudioController::Setup() {
  AudioController::Setup();
  _currentLevelData = LevelManager::GetCurrentLevel();
  _audioHub = AudioHub::lab.Get();
}

void LabAudioController::Tick() {
  AudioController::Tick();
  if (MusicPlayer* music = musicPlayer.Get()) {
    const LevelManager* levels = levelManager.Get();
    // Halfway through a transition, at amount 0.5, the cutoff is 0.05; without a level manager it
    // is 0.
    music->SetHighpassCutoff(0.1f * (levels != nullptr ? levels->GetTransitionAmount() : 0.0f), false);
  }
  LabAudioHub* bank = _audioHub.Get();
  SALoop* ambience = bank != nullptr ? bank->labAmbience.Get() : nullptr;
  if (ambience == nullptr) return;
  // Full volume stands unless both the camera and a first screen target are found; then more than
  // 5 units apart in x halves it.
  float volume = 1.0f;
  Laboratory* lab = Laboratory::Current();
  auto* screens = lab != nullptr ? dynamic_cast<CameraTargetController*>(lab->labCCameraTargetController.Get()) : nullptr;
  const engine::Camera* camera = engine::Camera::main();
  if (screens != nullptr && camera != nullptr && !screens->targets.empty() && screens->targets.front().transform) {
    volume = AmbienceVolume(camera->transform()->position().x, screens->targets.front().transform->position().x);
  }
  _ambienceLabSource = AudioManager::PlayLoop(ambience, _ambienceLabSource, 0.0f, volume, 1.0f);
}

}  // namespace zanthe
