#pragma once
// The scene root of every level: sets the scene up, holds its cameras, character, interface and
// save manager, answers for its room by type, and saves on a timer, pause and quit.
#include "core/character/character.h"
#include "core/device/aspect_manager.h"
#include "core/game/room.h"
#include "engine/render/camera.h"
#include "engine/scene/template_asset.h"
#include "framework/behaviour/root_behaviour.h"

namespace zanthe {

class SceneGUI;
// The room classes the typed accessors name; they stand above the game root.
class TitleScene;
class Lobby;
class Laboratory;
class LaboratoryCorridor;
class Kitchen;
class KitchenCorridor;
class TopFloor;
class TopFloorCorridor;
class Basement;
class BasementElevator;

class Game : public RootBehaviour<Game> {
  ENGINE_OBJECT(Game, RootBehaviourBase)

 public:
  engine::Handle<Room> currentRoom;
  engine::Handle<AspectManager> aspectManager;
  engine::Handle<engine::Camera> mainCamera;
  engine::Handle<engine::Camera> guiCamera;
  engine::Handle<Character> character;
  engine::Handle<SceneGUI> sceneGui;
  engine::Handle<engine::Template> musicPlayerPrefab;

  template <class V>
  void Visit(V& v) {
    v("currentRoom", currentRoom);
    v("aspectManager", aspectManager);
    v("mainCamera", mainCamera);
    v("guiCamera", guiCamera);
    v("character", character);
    v("sceneGui", sceneGui);
    v("musicPlayerPrefab", musicPlayerPrefab);
  }

  // The current room when it is a T (or derives from it), else none.
  template <class T>
  T* CurrentRoomAs() const {
    return dynamic_cast<T*>(currentRoom.Get());
  }
  // The rooms' usual names for CurrentRoomAs. Each resolves where its room class is known, in
  // that room's own code: `Game::Instance()->kitchenRoom()->...`.
  template <class T = TitleScene> T* title() const { return CurrentRoomAs<T>(); }
  template <class T = Lobby> T* lobby() const { return CurrentRoomAs<T>(); }
  template <class T = Laboratory> T* laboratoryRoom() const { return CurrentRoomAs<T>(); }
  template <class T = LaboratoryCorridor> T* laboratoryCorridor() const { return CurrentRoomAs<T>(); }
  template <class T = Kitchen> T* kitchenRoom() const { return CurrentRoomAs<T>(); }
  template <class T = KitchenCorridor> T* kitchenCorridor() const { return CurrentRoomAs<T>(); }
  template <class T = TopFloor> T* topFloor() const { return CurrentRoomAs<T>(); }
  template <class T = TopFloorCorridor> T* topFloorCorridor() const { return CurrentRoomAs<T>(); }
  template <class T = Basement> T* basement() const { return CurrentRoomAs<T>(); }
  template <class T = BasementElevator> T* basementElevator() const { return CurrentRoomAs<T>(); }

  ApplicationDataManager* applicationDataManager = nullptr;
  float _lastSaveTime = 0.0f;
  static constexpr float AUTOMATIC_SAVE_INTERVAL = 120.0f;

  // True unless the stored setting "music_enabled" holds 0.
  static bool IsMusicEnabled();
  // Saves: the body now, the files on a worker, so the frame does not wait for the disk; a
  // failure is logged and play goes on.
  void SaveData();
  void SetCurrentRoom(Room* room);

  void Setup() override;
  void Tick() override;

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void Save(bool waitForDisk);
};

}  // namespace zanthe
