/*
 * Ties a puzzle's last step to the room's ceremony: activation starts it with the configured type
 * and eating option, ticking counts the time, and completion stops it.
 */
#include "rooms/topfloor/topfloor_ending_step.h"

#include "core/game/game.h"
#include "engine/base/time.h"
#include "rooms/topfloor/topfloor_interfaces.h"
#include "rooms/topfloor/topfloor_rooms.h"

namespace zanthe {

void TopFloorEndingSequenciableSubComponent::Setup() {
  Game* game = Game::Instance();
  if (TopFloor* room = game != nullptr ? game->topFloor() : nullptr) _endOfSequenceManager = room->endOfSequenceManager;
}

void TopFloorEndingSequenciableSubComponent::OnActivated() {
  // The manager is held as a plain Behaviour, so the cast looks for its ceremony interface;
  // without one the step still waits out its duration.
  if (auto* ceremony = dynamic_cast<ITopFloorCeremony*>(_endOfSequenceManager.Get())) {
    ceremony->StartSequence(sequenceType, eatingOption);
  }
  _activeTime = 0.0f;
}

void TopFloorEndingSequenciableSubComponent::ActiveTick() {
  _activeTime += engine::Time::deltaTime();
  if (duration <= _activeTime) SetState(TopFloorSequenceState::Completed);
}

void TopFloorEndingSequenciableSubComponent::OnCompleted() {
  if (auto* ceremony = dynamic_cast<ITopFloorCeremony*>(_endOfSequenceManager.Get())) ceremony->StopSequence();
}

}  // namespace zanthe
