/*
 * Drives the title's music and ambience from the level manager's state. While a level is being
 * prepared, Tick feeds the transition amount through three curves into the music player and
 * returns; otherwise, unless a scene is loading, it requests the outdoor loop from the current
 * room's hub.
 */
#include "rooms/frontend/title_audio_controller.h"

#include "core/game/game.h"
#include "core/level/level_data.h"
#include "core/level/level_manager.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/music_player.h"
#include "rooms/frontend/title_scene.h"

namespace zanthe {

void TitleAudioController::Setup() {
  AudioController::Setup();
  if (MusicPlayer* music = MusicPlayer::Instance()) music->SetReverb(0.0f, true);
  _levelData = LevelManager::GetCurrentLevel();
}

void TitleAudioController::Tick() {
  LevelManager* levels = LevelManager::Instance();
  if (levels == nullptr) return;
  if (levels->IsPreparingToLoadLevel()) {
    MusicPlayer* music = MusicPlayer::Instance();
    if (music == nullptr) return;
    const float alpha = levels->GetTransitionAmount();
    const float volume = _levelData ? _levelData->musicVolume : 1.0f;
    // With the default curve, an amount of 0.25 evaluates to 0.75, so a level volume of 0.8 gives
    // 0.6.
    music->SetMasterVolume(musicVolumeCurve.Evaluate(alpha) * volume, 10.0f);
    music->SetReverb(audioReverbCurve.Evaluate(alpha), true);
    music->SetLowpassCutoff(lowpassCutoffCurve.Evaluate(alpha), true);
    return;
  }
  if (levels->IsLoadingScene()) return;
  Game* game = Game::Instance();
  // A room whose hub is not a TitleAudioHub gives null here, and no loop is requested.
  auto* hub = game != nullptr && game->currentRoom ? dynamic_cast<TitleAudioHub*>(game->currentRoom->audioHub.Get()) : nullptr;
  if (hub != nullptr) {
    _outdoorAmbienceLoopSource = AudioManager::PlayLoop(hub->outdoorAmbienceLoop.Get(), _outdoorAmbienceLoopSource, 0.0f);
  }
}

}  // namespace zanthe
