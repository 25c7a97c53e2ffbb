/*
 * Drives the lobby's ambience, clock volume and window sounds from the player's position along the
 * rail. Setup gathers handles from the game, the lobby and the audio hub; Tick then works from
 * them and returns early while a level transition is still showing. Each window's slam flag goes
 * into PlayWindowAudio and is replaced by its result, which carries it to the next tick.
 */
#include "rooms/frontend/lobby_audio_controller.h"

#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "core/rails/movement_controller_rail.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "kits/audio/audio_manager.h"
#include "rooms/frontend/lobby.h"
#include "rooms/frontend/lobby_audio_hub.h"

namespace zanthe {

void LobbyAudioController::Setup() {
  AudioController::Setup();
  const Game* game = Game::Instance();
  Lobby* lobby = game != nullptr ? game->lobby() : nullptr;
  _lobby = lobby;
  const Character* player = game != nullptr ? game->character.Get() : nullptr;
  _playerMovement = player != nullptr ? player->RailMovement() : nullptr;
  _audioHub = AudioHub::lobby.Get();
  if (lobby == nullptr) return;
  _lobbyWindows = lobby->slidingWindows;
  _lobbyWindowsAmbienceCurves = lobby->windowAmbienceCurves;
  // Tick indexes this by window without a bounds check, so it must be resized whenever
  // _lobbyWindows is.
  _hasSlammed.assign(_lobbyWindows.size(), false);
}

void LobbyAudioController::Tick() {
  AudioController::Tick();
  const MovementControllerRail* walk = _playerMovement.Get();
  const float t = walk != nullptr ? walk->GetPlayerSplineTime() : 0.0f;
  const LevelManager* manager = LevelManager::Instance();
  if (manager != nullptr && manager->GetTransitionAmount() > 0.0f) return;
  if (LobbyAudioHub* hub = _audioHub.Get()) {
    // The returned handle is the argument of the next tick's call, so it has to be kept between
    // ticks.
    _ambienceLobbySource = AudioManager::PlayLoop(hub->lobbyAmbience.Get(), _ambienceLobbySource, 0.0f, 0.5f,
                                                  AudioManager::kLoopOwnPitch);
  }
  const SplineExtensionValueCurve* curve = clockVolumeCurve.Get();
  const float target = curve != nullptr ? curve->Evaluate(t) : 0.0f;
  // Closes a share of the gap: at 0.025 s a frame the share is 0.2, so from 0 towards 1 the volume
  // goes to 0.2, then 0.36. The clamp stops frames longer than 0.125 s from overshooting.
  _clockVolumeSmooth += (target - _clockVolumeSmooth) * engine::Mathf::Clamp01(engine::Time::deltaTime() * 8.0f);
  if (LobbyClock* clock = lobbyClock.Get()) clock->SetTickTockVolume(_clockVolumeSmooth);
  for (size_t i = 0; i < _lobbyWindows.size(); ++i) {
    const SplineExtensionValueCurve* ambience =
        i < _lobbyWindowsAmbienceCurves.size() ? _lobbyWindowsAmbienceCurves[i].Get() : nullptr;
    _hasSlammed[i] = PlayWindowAudio(_lobbyWindows[i].Get(), _hasSlammed[i], ambience, walk);
  }
}

}  // namespace zanthe
