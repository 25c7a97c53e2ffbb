#include "rooms/basement/basement_rooms.h"

#include "core/level/level_data.h"
#include "core/level/level_manager.h"

namespace zanthe {

void BasementElevator::Setup() {
  Room::Setup();
  const LevelData* previous = LevelManager::GetPreviousLevel();
  const LevelType from = previous != nullptr ? previous->levelType : LevelType::StartScreen;
  ElevatorStatus start = startPos;
  engine::Component* door = nullptr;
  if (previous != nullptr && from == LevelType::MonsterRoom) {
    start = ElevatorStatus::atBottom;
    door = bottomElevatorDoor.Get();
  } else if (previous != nullptr && from == LevelType::Hub) {
    start = ElevatorStatus::atTop;
    door = topElevatorDoor.Get();
  }
  if (shaft) shaft->SetStartPos(start);
  if (auto* roomDoor = dynamic_cast<IRoomDoor*>(door)) roomDoor->SetAsOpenAndClose(0.5f, 0.0f);
}

}  // namespace zanthe
