/*
 * Turns a window's or door's motion and the player's place on the rail into loop volumes, pitches
 * and music filter settings, meant to be recomputed on each call. Setup caches the handles that
 * the door music reads later, so it has to run first. The window sounds carry state between calls:
 * the two source handles live in the object, while the slam flag belongs to the caller, who passes
 * the returned value back in next time. A missing hub, player or level manager skips its part.
 */
#include "core/audio_controllers/audio_controller.h"

#include <cmath>

#include "core/game/game.h"
#include "core/level/level_data.h"
#include "core/level/level_manager.h"
#include "core/rails/movement_controller_rail.h"
#include "core/rails/spline_extension_value_curve.h"
#include "engine/math/mathf.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/music_player.h"
#include "kits/audio/simply_audio.h"
#include "kits/interactibles/open_close_interactible.h"

namespace zanthe {

using engine::Mathf;

void AudioController::Setup() {
  MasterBehaviour::Setup();
  musicPlayer = MusicPlayer::Instance();
  levelManager = LevelManager::Instance();
  Game* game = Game::Instance();
  _baseCurrentRoom = game != nullptr ? game->currentRoom : nullptr;
  _baseCurrentLevelData = LevelManager::GetCurrentLevel();
}

// Negative speed means opening and positive speed closing. The slam needs the flag because the
// window can stay shut with a positive speed over several calls, and each of them would otherwise
// start the effect again.
bool AudioController::PlayWindowAudio(OpenCloseInteractible* window, bool slamState,
                                      const SplineExtensionValueCurve* ambienceCurve,
                                      const MovementControllerRail* playerMovement) {
  if (window == nullptr) return slamState;
  AudioHub* hub = AudioHub::generalHub.Get();
  SimplyAudio* audio = SimplyAudio::Instance();
  const float a = window->GetOpenAmount();
  if (a > 0.0f && hub != nullptr && hub->windowAmbienceLoop) {
    SALoop* ambience = hub->windowAmbienceLoop.Get();
    float m = ambience->BaseVolume;
    if (ambienceCurve != nullptr && playerMovement != nullptr) {
      // The curve's value at the player's place scales the sum of openness and base volume. With a
      // curve value of 0.5, a fully open window (1.0) and a base volume of 0.4, m is 0.7.
      m = ambienceCurve->Evaluate(playerMovement->GetPlayerSplineTime()) * (a + ambience->BaseVolume);
    }
    if (m > 0.0f && audio != nullptr) _baseAmbienceSource = audio->PlayLoop(ambience, _baseAmbienceSource, m, 1.0f);
  }
  const float s = window->GetSpeed();
  if (a <= 0.0f && s > 0.0f && !slamState) {
    SAEffect* slam = hub != nullptr ? hub->windowSlideEnd.Get() : nullptr;
    if (slam != nullptr) AudioManager::PlayEffect(slam, 0.0f, slam->BaseVolume + 1.3f * s, AudioManager::kAssetPitch);
    slamState = true;
  }
  SALoop* slide = hub != nullptr ? hub->windowSlideTovvi.Get() : nullptr;
  if (slide != nullptr && audio != nullptr) {
    // Opening plays the slide backwards.
    if (s > 0.1f) {
      // Closing pitch follows speed within 0.2 to 0.3: a speed of 1 gives 0.15, raised to 0.2, and
      // 1.6 gives 0.24. Speeds from -0.1 to 0.1 start or update no slide.
      _baseDragSource = audio->PlayLoop(slide, _baseDragSource, 1.0f, Mathf::Clamp(std::abs(0.15f * s), 0.2f, 0.3f));
    } else if (s < -0.1f) {
      _baseDragSource = audio->PlayLoop(slide, _baseDragSource, 1.0f, Mathf::Clamp(0.15f * s, -0.35f, -0.25f));
    }
  }
  return slamState && !(a > 0.0f);
}

void AudioController::MusicDoorLowPassFilter(OpenCloseInteractible* door, float playerSplineTime,
                                             const SplineExtensionValueCurve* musicVolumeValueCurve,
                                             const SplineExtensionValueCurve* musicPanValueCurve,
                                             const SplineExtensionValueCurve* musicLowpassFreqValueCurve, bool panLeft) {
  if (door == nullptr || musicVolumeValueCurve == nullptr) return;
  const float t = playerSplineTime;
  const float a = door->GetOpenAmount();
  const float v = musicVolumeValueCurve->Evaluate(t);
  float p = 0.0f;
  if (musicPanValueCurve != nullptr) {
    // Outside the curve's stretch of the rail, the pan is held at the value the inner curve has at
    // 0.
    p = musicPanValueCurve->IsWithin(t) ? musicPanValueCurve->Evaluate(t) : musicPanValueCurve->valueCurve.Evaluate(0.0f);
  }
  float f = musicLowpassFreqValueCurve != nullptr ? a * 0.4f + musicLowpassFreqValueCurve->Evaluate(t) : 0.05f;
  const float alpha = levelManager != nullptr ? levelManager->GetTransitionAmount() : 0.0f;
  // The target level is taken only while a load is being prepared, but it stays in the field, so
  // the blend below still has its target on later calls when that state has passed.
  if (levelManager != nullptr && levelManager->IsPreparingToLoadLevel()) {
    _baseLoadingLevelData = levelManager->GetLoadingLevelData();
  }
  float volume = a * 0.06f + v;
  float h = 0.0f;
  if (const LevelData* next = _baseLoadingLevelData.Get(); next != nullptr) {
    // A monster room takes the music over, so each setting slides to that level's own value: at
    // alpha 0.25, a volume of 0.4 heading for 0.8 becomes 0.5. Other levels fade the music to
    // silence, and the song is stopped only once alpha is about 1.
    if (next->levelType == LevelType::MonsterRoom) {
      volume = Mathf::Lerp(volume, next->musicVolume, alpha);
      p = Mathf::Lerp(p, 0.0f, alpha);
      f = Mathf::Lerp(f, next->musicLowpassFrequency, alpha);
      h = Mathf::Lerp(0.0f, next->musicHighpassFrequencyOnTransition, alpha);
    } else {
      volume = Mathf::Lerp(volume, 0.0f, alpha);
      if (Mathf::Approximately(alpha, 1.0f) && musicPlayer != nullptr) musicPlayer->StopCurrentSong(true);
    }
  } else if (const LevelData* current = _baseCurrentLevelData.Get(); alpha > 0.0f && current != nullptr) {
    // With no target level recorded, a transition in progress moves only the high-pass cutoff,
    // between the current level's two values. At alpha 0 the cutoff stays 0.
    h = Mathf::Lerp(current->musicHighpassFrequency, current->musicHighpassFrequencyOnTransition, alpha);
  }
  MusicPlayer* music = musicPlayer.Get();
  if (music == nullptr) return;
  music->SetMasterVolume(volume, 10.0f);
  music->SetMasterPan(panLeft ? -p : p);
  music->SetLowpassCutoff(f, false);
  music->SetHighpassCutoff(h, false);
}

}  // namespace zanthe
