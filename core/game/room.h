#pragma once
// The base of every room and corridor: analytics entry and exit, the room's music, its saved
// state read after the late setup, and the hooks the level manager calls on a level change.
#include "core/camera/camera_controller.h"
#include "core/rails/first_step_move_direction.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/audio_hub.h"
#include "kits/drag/touch_controller.h"

namespace zanthe {

class ApplicationDataManager;
class Character;
class FerrowSpline;
class LevelData;
class LevelLoaderCollider;
class OverlayGUI;
class SceneAudioHub;
class SplineExtensionDirectionVector;

// What a room needs of a door to place the player at it (the door family implements it).
class IRoomDoor {
 public:
  virtual ~IRoomDoor() = default;
  virtual LevelLoaderCollider* ConnectedLevelLoader() const = 0;
  virtual FirstStepMoveDirection GetFirstStepMoveDirection() const = 0;
  // Shown open by `openAmount` (0..1) and closing after `delay` seconds.
  virtual void SetAsOpenAndClose(float openAmount, float delay) = 0;
};

class Room : public MasterBehaviour {
  ENGINE_OBJECT(Room, MasterBehaviour)

 public:
  engine::Handle<CameraController> cameraController;
  engine::Handle<TouchController> touchController;
  // The room's AudioController: its class stands above the game root, so rooms cast to their own.
  engine::Handle<MasterBehaviour> audioController;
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
  engine::Handle<LevelData> _currentLevel;

  static inline bool movePlayerAutomatically = false;
  static inline float movePlayerAutomaticallySpeed = 1.0f;

  void Setup() override;
  void _LateSetup() override;

  // Level-change hooks, called in this order: exit, save, leave.
  virtual void OnRoomExit();
  virtual void UpdateSaveData() {}
  virtual void OnRoomLeave() {}
  virtual void LoadData() {}
  // The transition overlay of a room whose scene has no scene interface (the title room draws
  // its own); none for the others.
  virtual OverlayGUI* OwnOverlay() const { return nullptr; }

  // Places the player on the navigation spline at the door leading back to the previous level,
  // with that door's first step; nothing changes without a previous level or such a door.
  void SetPlayerToDoor(Character* player, FerrowSpline* navigationSpline, SplineExtensionDirectionVector* dirVector,
                       const std::vector<IRoomDoor*>& doors);
  // Places the player on the navigation spline at the point closest to the transform.
  void SetPlayerToTransform(Character* player, FerrowSpline* navigationSpline, SplineExtensionDirectionVector* dirVector,
                            const engine::Transform* positionTransform);
  // The first door whose level loader leads to the level; none when there is none.
  static IRoomDoor* GetDoorWithLevel(const LevelData* level, const std::vector<IRoomDoor*>& doors);

  void PlayRoomMusic();
  void PreloadRoomMusic();
  void DebugSetPlayerSpeed(float value) { movePlayerAutomaticallySpeed = value; }
  void DebugMovePlayerAutomatically() {}
  void EnableRecoding() {}
};

}  // namespace zanthe
