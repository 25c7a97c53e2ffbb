#include "rooms/kitchen/kitchen_corridor.h"

#include "core/game/game.h"
#include "engine/platform/application.h"

namespace zanthe {

void KitchenCorridor::Init() {
  Corridor::Init();
  if (!engine::Application::isPlaying()) return;
  const Game* game = Game::Instance();
  std::vector<IRoomDoor*> roomDoors;
  for (const auto& door : doors) roomDoors.push_back(door.Get());
  SetPlayerToDoor(game != nullptr ? game->character.Get() : nullptr, navigationSpline.Get(), directionVector.Get(),
                  roomDoors);
}

}  // namespace zanthe
