/*
 * Ties each component class of this layer to the string by which scene data asks for it, so
 * changing a string here also means changing the scenes that use it, while the class itself can be
 * renamed freely.
 */
#include "core/game/register_game_root_types.h"

#include "core/game/corridor.h"
#include "core/game/game.h"
#include "core/game/overlay_gui.h"
#include "core/game/room.h"
#include "core/game/room_markers.h"
#include "core/game/scene_gui.h"
#include "engine/scene/component_registry.h"

namespace zanthe {

void RegisterGameRootTypes() {
  engine::RegisterComponent<Game>("Game");
  engine::RegisterComponent<Room>("Room");
  engine::RegisterComponent<StartingPosition>("StartingPosition");
  engine::RegisterComponent<StartingPositionSetter>("StartingPositionSetter");
  engine::RegisterComponent<RoomCollidersController>("RoomCollidersController");
  engine::RegisterComponent<SceneGUI>("SceneGUI");
  engine::RegisterComponent<OverlayGUI>("OverlayGUI");
  engine::RegisterComponent<Corridor>("Corridor");
}

}  // namespace zanthe
