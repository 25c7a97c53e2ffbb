/*
 * Fetches the room and its parts from the game at each call instead of keeping pointers, so a
 * caller has to be ready for null, or for a height of 0, whenever the game or the room is absent.
 */
#include "rooms/topfloor_puzzles/topfloor_cube_room.h"

#include "core/game/game.h"
#include "rooms/topfloor/topfloor_food.h"
#include "rooms/topfloor/topfloor_monster.h"
#include "rooms/topfloor/topfloor_rooms.h"

namespace zanthe {

TopFloor* CubeRoom() {
  Game* game = Game::Instance();
  return game != nullptr ? game->topFloor() : nullptr;
}

TopFloorFoodManager* CubeFoodManager() {
  TopFloor* room = CubeRoom();
  // A dynamic_cast of null gives null, so a missing room and a manager of another type look the
  // same to the caller.
  return dynamic_cast<TopFloorFoodManager*>(room != nullptr ? room->cubeFoodManager.Get() : nullptr);
}

TopFloorMonsterManager* CubeTravellers() {
  TopFloor* room = CubeRoom();
  return dynamic_cast<TopFloorMonsterManager*>(room != nullptr ? room->travellersManager.Get() : nullptr);
}

float CubeTableHeight() {
  TopFloor* room = CubeRoom();
  return room != nullptr && room->tableTransform ? room->tableTransform->position().y : 0.0f;
}

void ShakeRoomCamera(float duration, float intensity, float radius) {
  TopFloor* room = CubeRoom();
  if (CameraController* camera = room != nullptr ? room->cameraController.Get() : nullptr) {
    camera->ScreenShake(duration, intensity, radius);
  }
}

}  // namespace zanthe
