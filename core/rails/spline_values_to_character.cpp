/*
 * Reads the player's rail time on each tick, samples the two curves at it and writes the results
 * to the rail movement.
 */
#include "core/rails/spline_values_to_character.h"

#include "core/character/character.h"
#include "core/game/game.h"
#include "core/rails/movement_controller_rail.h"

namespace zanthe {

void SplineValuesToCharacter::Setup() {
  // A movement that is already set wins over the player's own.
  if (characterMovement) return;
  Game* game = Game::Instance();
  Character* player = game != nullptr ? game->character.Get() : nullptr;
  if (player != nullptr) characterMovement = player->RailMovement();
}

void SplineValuesToCharacter::Tick() {
  MovementControllerRail* walk = characterMovement.Get();
  if (walk == nullptr) return;
  const float time = walk->GetPlayerSplineTime();
  // An unset curve leaves its value on the walk untouched.
  if (const SplineExtensionValueCurve* curve = stairsValue.Get()) walk->SetWalkingStairsValue(curve->Evaluate(time));
  if (const SplineExtensionValueCurve* curve = movementSpeedValue.Get()) walk->SetMovementSpeedValue(curve->Evaluate(time));
}

}  // namespace zanthe
