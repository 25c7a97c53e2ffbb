#pragma once
// The base of every room and corridor: analytics entry and exit, the room's music, its saved
// state read after the late setup, and the hooks the level manager calls on a level change.
#include "audio/audio_hub.h"
#include "core/framework/master_behaviour.h"

namespace zanthe {

class ApplicationDataManager;
class LevelData;
class SceneAudioHub;

class Room : public MasterBehaviour {
  ENGINE_OBJECT(Room, MasterBehaviour)

 public:
  // Controllers of later kits are held as plain component handles until they exist.
  engine::Handle<engine::Component> cameraController;
  engine::Handle<engine::Component> touchController;
  engine::Handle<engine::Component> audioController;
  engine::Handle<SceneAudioHub> audioHub;
  bool playMusicAutomatically = true;

  template <class V>
  void Visit(V& v) {
    v("cameraController", cameraController);
    v("touchController", touchController);
    v("audioController", audioController);
    v("audioHub", audioHub);
    v("playMusicAutomatically", playMusicAutomatically);
  }

  ApplicationDataManager* applicationDataManager = nullptr;
  LevelData* _currentLevel = nullptr;

  static inline bool movePlayerAutomatically = false;
  static inline float movePlayerAutomaticallySpeed = 1.0f;

  void Setup() override;
  void _LateSetup() override;

  // Level-change hooks, called in this order: exit, save, leave.
  virtual void OnRoomExit();
  virtual void UpdateSaveData() {}
  virtual void OnRoomLeave() {}
  virtual void LoadData() {}

  void PlayRoomMusic();
  void PreloadRoomMusic();
  void DebugSetPlayerSpeed(float value) { movePlayerAutomaticallySpeed = value; }
  void DebugMovePlayerAutomatically() {}
  void EnableRecoding() {}
};

}  // namespace zanthe
