/*
 * Passes calls on the player object to its movement controller and its camera. Either may be
 * missing, and then its part of the call is skipped.
 */
#include "core/character/character.h"

#include "core/rails/movement_controller_rail.h"
#include "engine/object/transform.h"

namespace zanthe {

// Gives null both for an empty handle and for a movement controller of another kind, so callers
// check the result before using rail features.
MovementControllerRail* Character::RailMovement() const { return dynamic_cast<MovementControllerRail*>(movement.Get()); }

void Character::SetRailMovementInfo(float time, const engine::Vector3& position, const engine::Quaternion& rotation) {
  transform()->SetPosition(position);
  transform()->SetRotation(rotation);
  if (MovementControllerRail* walk = RailMovement()) walk->SetRailMovementInfo(time, position, rotation);
}

void Character::SetFirstStepMovement(FirstStepMoveDirection direction) {
  if (MovementControllerRail* walk = RailMovement()) walk->SetFirstStepMovement(direction);
}

// The state changes to SolvePuzzle even when there is no camera to turn.
void Character::LookAt(const engine::Vector3& position) {
  if (CharacterCamera* camera = characterCamera.Get()) camera->LookAt(position);
  _state = State::SolvePuzzle;
}

void Character::StopLookAt() {
  if (CharacterCamera* camera = characterCamera.Get()) camera->StopLookAt();
}

void Character::LockToPosition(const engine::Vector3& position, const engine::Quaternion& lookRotation) {
  if (MovementController* m = movement.Get()) m->LockToPosition(position, lookRotation);
}

// Without a movement controller the character counts as not locked.
bool Character::IsLockedInPosition() const {
  const MovementController* m = movement.Get();
  return m != nullptr && m->IsLockedInPosition();
}

void Character::StartTouchFromElsewhere(STTouch* touch) {
  if (MovementController* m = movement.Get()) m->StartTouchFromElsewhere(touch);
}

}  // namespace zanthe
