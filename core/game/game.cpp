/*
 * Runs the scene root: it connects the room, audio, cameras and device settings, then keeps
 * progress saved. Awake() fetches the data manager that saving depends on. The timer, pause and
 * quit all end in Save(), which either waits for the disk or hands the files to the background.
 */
#include "core/game/game.h"

#include "core/device/zanthe_lock_filter_manager.h"
#include "core/game/scene_gui.h"
#include "core/save/application_data_manager.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/player_prefs.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/music_player.h"

namespace zanthe {

// A missing setting reads as 1, so music is on by default.
bool Game::IsMusicEnabled() { return engine::PlayerPrefs::GetInt("music_enabled", 1) != 0; }

void Game::Awake() {
  RootBehaviourBase::Awake();
  // Outside play mode the pointer stays as it was, and Save() returns before using it.
  if (engine::Application::isPlaying()) applicationDataManager = &ApplicationDataManager::Instance();
  SetCurrentRoom(currentRoom.Get());
  if (Room* room = currentRoom.Get()) SceneAudioHub::SetAudioHub(room->audioHub.Get());
  // The check for an existing player keeps a second one from being created.
  if (engine::Application::isPlaying() && MusicPlayer::Instance() == nullptr && musicPlayerPrefab) {
    engine::Instantiate(musicPlayerPrefab.Get());
  }
}

void Game::Setup() {
  engine::Input::gyro().enabled = false;
  // The new manager applies its quality settings in its own Awake().
  if (auto* prefab = engine::Resources::Load<engine::Template>("ZantheLockFilterManager")) engine::Instantiate(prefab);
  if (Room* room = currentRoom.Get()) AudioHub::SetRefs(room->audioHub.Get());
  for (engine::Camera* cam : {mainCamera.Get(), guiCamera.Get()}) {
    if (cam != nullptr) cam->SetEventMask(0);
  }
  // The interface holds its own camera handle, which may differ from guiCamera above.
  if (SceneGUI* gui = sceneGui.Get()) {
    if (engine::Camera* cam = gui->guiCamera.Get()) cam->SetEventMask(0);
  }
}

void Game::SetCurrentRoom(Room* room) { currentRoom = room; }

void Game::Tick() {
  // Counts from the last save of any kind, so a save on pause also restarts the 120 seconds.
  if (engine::Time::time() - _lastSaveTime > AUTOMATIC_SAVE_INTERVAL) SaveData();
}

void Game::SaveData() { Save(/*waitForDisk=*/false); }

void Game::Save(bool waitForDisk) {
  if (!engine::Application::isPlaying()) return;
  // Stamped before the attempt, so a failed save waits for the next interval instead of being
  // retried on every tick.
  _lastSaveTime = engine::Time::time();
  if (applicationDataManager == nullptr) return;
  // Catches what is thrown on this thread during the call, so a failed save does not break out of
  // the tick, pause or quit hook.
  try {
    if (waitForDisk) {
      applicationDataManager->SaveData();
    } else {
      applicationDataManager->SaveDataInBackground();
    }
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("Saving failed: ") + e.what());
  }
}

// A paused or quitting process may be ended at any moment: its save is on disk before the
// hook returns.
void Game::OnApplicationPause(bool paused) {
  if (paused) Save(/*waitForDisk=*/true);
}

void Game::OnApplicationQuit() { Save(/*waitForDisk=*/true); }

}  // namespace zanthe
