/*
 * Ties the front end's classes to the strings by which scene data names them. Scene components and
 * data assets go through separate registration calls, and each string here equals its class name.
 * The function keeps no state of its own; it only fills the engine's registries.
 */
#include "rooms/frontend/frontend_types.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset_type.h"
#include "rooms/frontend/achievement_object.h"
#include "rooms/frontend/front_door.h"
#include "rooms/frontend/intro_controller.h"
#include "rooms/frontend/logo.h"
#include "rooms/frontend/title_audio_controller.h"
#include "rooms/frontend/title_camera.h"
#include "rooms/frontend/title_props.h"
#include "rooms/frontend/title_scene.h"
#include "rooms/frontend/door.h"
#include "rooms/frontend/door_sign.h"
#include "rooms/frontend/door_squeaking.h"
#include "rooms/frontend/entrance_door_lobby.h"
#include "rooms/frontend/fluorecescent_light.h"
#include "rooms/frontend/hanging_phys_objects.h"
#include "rooms/frontend/jungle_flower.h"
#include "rooms/frontend/level_load_door_on_open.h"
#include "rooms/frontend/lobby.h"
#include "rooms/frontend/lobby_audio_controller.h"
#include "rooms/frontend/lobby_audio_hub.h"
#include "rooms/frontend/lobby_clock.h"
#include "rooms/frontend/neat_grid.h"
#include "rooms/frontend/sliding_door.h"
#include "rooms/frontend/station_switch_handle.h"
#include "rooms/frontend/tree_monster.h"

namespace zanthe {

// Call this before loading a scene that uses these names. A new front-end type needs its own line
// here, and renaming a string breaks the data that still holds the old one.
void RegisterFrontendTypes() {
  engine::RegisterComponent<IntroController>("IntroController");
  engine::RegisterComponent<TitleScene>("TitleScene");
  engine::RegisterComponent<TitleCamera>("TitleCamera");
  engine::RegisterComponent<Logo>("Logo");
  // The pair and its leaves are separate components: FrontDoor reaches its two FrontDoorSingle
  // leaves through handles.
  engine::RegisterComponent<FrontDoor>("FrontDoor");
  engine::RegisterComponent<FrontDoorSingle>("FrontDoorSingle");
  engine::RegisterComponent<TitleEyes>("TitleEyes");
  engine::RegisterComponent<TitleSceneHangingLight>("TitleSceneHangingLight");
  engine::RegisterComponent<TitleAudioController>("TitleAudioController");
  // A sound bank is registered as a data asset, not as a component on a scene object.
  engine::RegisterDataAsset<TitleAudioHub>("TitleAudioHub");
  engine::RegisterComponent<AchievementObject>("AchievementObject");
  engine::RegisterComponent<AchievementBlobBobAndBlink>("AchievementBlobBobAndBlink");
  engine::RegisterComponent<AchievementFruitVisuals>("AchievementFruitVisuals");
  engine::RegisterComponent<AchievementGhostShaderAnimator>("AchievementGhostShaderAnimator");
  // Only concrete doors are listed; DoorBase, which they build on, has no name of its own here.
  engine::RegisterComponent<Door>("Door");
  engine::RegisterComponent<LevelLoadDoorOnOpen>("LevelLoadDoorOnOpen");
  engine::RegisterComponent<EntranceDoorLobby>("EntranceDoorLobby");
  engine::RegisterComponent<SlidingDoor>("SlidingDoor");
  // Doors look this up through its instance and skip the squeak when there is none.
  engine::RegisterComponent<DoorSqueaking>("DoorSqueaking");
  engine::RegisterComponent<Lobby>("Lobby");
  engine::RegisterComponent<LobbyAudioController>("LobbyAudioController");
  engine::RegisterComponent<LobbyClock>("LobbyClock");
  engine::RegisterDataAsset<LobbyAudioHub>("LobbyAudioHub");
  // Points at a Door by handle and reads its velocity.
  engine::RegisterComponent<DoorSign>("DoorSign");
  engine::RegisterComponent<JungleFlower>("JungleFlower");
  engine::RegisterComponent<JungleFlowerManager>("JungleFlowerManager");
  // The spelling matches the class name and must stay in step with the scene data.
  engine::RegisterComponent<FluorecescentLight>("FluorecescentLight");
  engine::RegisterComponent<NeatGrid>("NeatGrid");
  // These three work as a chain: a collision component finds its object, and the object finds the
  // group that plays the impact.
  engine::RegisterComponent<HangingPhysObjectsGroup>("HangingPhysObjectsGroup");
  engine::RegisterComponent<HangingPhysObj>("HangingPhysObj");
  engine::RegisterComponent<HangingPhysObjCollision>("HangingPhysObjCollision");
  engine::RegisterComponent<StationSwitchHandle>("StationSwitchHandle");
  engine::RegisterComponent<TreeMonster>("TreeMonster");
  engine::RegisterComponent<TreeMonsterAnimation>("TreeMonsterAnimation");
}

}  // namespace zanthe
