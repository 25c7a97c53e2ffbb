/*
 * Gives other basement code null-tolerant access to the elevator room and its lever, and picks
 * where the car starts from the level the player came from. Setup sends the shaft its start
 * position first and then poses the door on the matching side.
 */
#include "rooms/basement/basement_rooms.h"

#include "core/game/game.h"
#include "core/level/level_data.h"
#include "core/level/level_manager.h"
#include "rooms/basement/elevator_controll_box.h"

namespace zanthe {

BasementElevator* CurrentElevatorRoom() {
  Game* game = Game::Instance();
  return game != nullptr ? game->basementElevator() : nullptr;
}

float ElevatorLeverDeflection() {
  const BasementElevator* room = CurrentElevatorRoom();
  const ElevatorControllBox* lever = room != nullptr ? room->controllBox.Get() : nullptr;
  return lever != nullptr ? lever->GetBoxDir() : 0.0f;
}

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
  // With no previous level, or one of another type, startPos stands and door stays null, so the
  // cast gives null and neither door is posed.
  if (auto* roomDoor = dynamic_cast<IRoomDoor*>(door)) roomDoor->SetAsOpenAndClose(0.5f, 0.0f);
}

}  // namespace zanthe
