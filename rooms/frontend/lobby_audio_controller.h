/*
 * Keeps what the lobby's sound update needs from one tick to the next. The clock and its volume
 * curve go through Visit beside the base's fields; the rest is run-time state filled by Setup and
 * Tick.
 */
#pragma once
// The lobby's ambience, its windows' sounds, and the clock's tick-tock made louder the closer
// the player stands to it.
#include <vector>

#include "core/audio_controllers/audio_controller.h"
#include "core/rails/spline_extension_value_curve.h"
#include "rooms/frontend/lobby_clock.h"

namespace zanthe {

class Lobby;
class LobbyAudioHub;
class SlidingDoor;

class LobbyAudioController : public AudioController {
  ENGINE_OBJECT(LobbyAudioController, AudioController)

 public:
  engine::Handle<SplineExtensionValueCurve> clockVolumeCurve;
  engine::Handle<LobbyClock> lobbyClock;

  template <class V>
  void Visit(V& v) {
    AudioController::Visit(v);
    v("clockVolumeCurve", clockVolumeCurve);
    v("lobbyClock", lobbyClock);
  }

  void Setup() override;
  void Tick() override;

  engine::Handle<LobbyAudioHub> _audioHub;
  std::vector<engine::Handle<SlidingDoor>> _lobbyWindows;
  // Matched to _lobbyWindows by index; it may be shorter, and a window past its end has no curve.
  std::vector<engine::Handle<SplineExtensionValueCurve>> _lobbyWindowsAmbienceCurves;
  std::vector<bool> _hasSlammed;
  SASourceHandle _ambienceLobbySource;
  // Eased towards the curve's value from 0, so the clock fades in instead of starting at full
  // volume.
  float _clockVolumeSmooth = 0.0f;
  engine::Handle<Lobby> _lobby;
  engine::Handle<MovementControllerRail> _playerMovement;
};

}  // namespace zanthe
