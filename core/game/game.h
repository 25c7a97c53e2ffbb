#pragma once
// The scene root of every level: sets the scene up, holds its cameras, character, interface and
// save manager, sorts the room into typed references, and saves on a timer, pause and quit.
#include "core/character/character.h"
#include "core/device/aspect_manager.h"
#include "core/game/room.h"
#include "engine/render/camera.h"
#include "engine/scene/template_asset.h"
#include "framework/behaviour/root_behaviour.h"

namespace zanthe {

class SceneGUI;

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

  // Typed references: the current room when it is of that kind (or derives from it), else
  // empty. The room classes live above the core, so the kind is matched by the run-time type's
  // name chain and the rooms cast the handle back to their own class.
  engine::Handle<Room> title;               // TitleScene
  engine::Handle<Room> lobby;               // Lobby
  engine::Handle<Room> laboratoryRoom;      // Laboratory
  engine::Handle<Room> laboratoryCorridor;  // LaboratoryCorridor
  engine::Handle<Room> kitchenRoom;         // Kitchen
  engine::Handle<Room> kitchenCorridor;     // KitchenCorridor
  engine::Handle<Room> topFloor;            // TopFloor
  engine::Handle<Room> topFloorCorridor;    // TopFloorCorridor
  engine::Handle<Room> basement;            // Basement
  engine::Handle<Room> basementElevator;    // BasementElevator

  ApplicationDataManager* applicationDataManager = nullptr;
  float _lastSaveTime = 0.0f;
  static constexpr float AUTOMATIC_SAVE_INTERVAL = 120.0f;

  // True unless the stored setting "music_enabled" holds 0.
  static bool IsMusicEnabled();
  // Writes the save file; a failure is logged and play goes on.
  void SaveData();
  void SetCurrentRoom(Room* room);

  void Setup() override;
  void Tick() override;

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};

}  // namespace zanthe
