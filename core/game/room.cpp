#include "core/game/room.h"

#include "audio/audio_hub.h"
#include "audio/music_player.h"
#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "core/save/tracking.h"

namespace zanthe {

void Room::Setup() {
  Game* game = Game::Instance();
  applicationDataManager = game != nullptr ? game->applicationDataManager : nullptr;
  _currentLevel = LevelManager::GetCurrentLevel();
  Tracking::OnEnterRoom(_currentLevel != nullptr ? _currentLevel->levelName : std::string());
  if (playMusicAutomatically && audioHub) PlayRoomMusic();
}

void Room::_LateSetup() {
  MasterBehaviour::_LateSetup();
  LoadData();
}

void Room::OnRoomExit() { Tracking::OnExitRoom(_currentLevel != nullptr ? _currentLevel->levelName : std::string()); }

void Room::PlayRoomMusic() {
  SceneAudioHub* hub = audioHub.Get();
  if (hub == nullptr) return;
  MusicPlayer* music = MusicPlayer::Instance();
  if (!hub->musicTracks.empty()) {
    if (music != nullptr) {
      for (const auto& clip : hub->musicTracks) music->SetMusicTrack(clip.Get(), false);
    }
  } else if (hub->music && music != nullptr) {
    music->SetMusicTrack(hub->music.Get(), true);
  }
  if (music != nullptr && _currentLevel != nullptr) {
    music->SetMasterVolume(_currentLevel->musicVolume, _currentLevel->levelType == LevelType::Hub ? 1.0f : 10.0f);
  }
}

void Room::PreloadRoomMusic() {
  SceneAudioHub* hub = audioHub.Get();
  if (hub == nullptr) return;
  for (const auto& clip : hub->musicTracks) {
    if (clip) clip->LoadAudioData();
  }
}

}  // namespace zanthe
