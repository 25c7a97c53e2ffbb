/*
 * Builds a puzzle whose steps are solved by touch. Init creates the steps in order. A touch that
 * meets the puzzle's collider completes the active tap step, and the ending step then lays out the
 * feast and hands over to its base class.
 */
#include "rooms/topfloor/topfloor_placeholder_puzzle.h"

#include <algorithm>

#include "core/game/game.h"
#include "engine/object/game_object.h"
#include "rooms/topfloor/topfloor_food.h"
#include "rooms/topfloor/topfloor_glass.h"
#include "rooms/topfloor/topfloor_plate.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor/topfloor_hit_test.h"

namespace zanthe {

namespace {
constexpr int kMostTapSteps = 10;  // with the ending, the eleven steps an object may have
}

void TopFloorPlaceholderTapStep::OnTouchStart(STTouch& touch) {
  auto* puzzle = dynamic_cast<TopFloorPlaceholderPuzzle*>(magicObject.Get());
  // The puzzle is checked before its collider is asked for, because magicObject may be empty or of
  // another type.
  if (!IsActive() || puzzle == nullptr || !BoundsMeetRay(puzzle->tapCollider(), touch.ToRay())) return;
  SetState(TopFloorSequenceState::Completed);
}

void TopFloorPlaceholderEndingStep::OnActivated() {
  // The items must be on the plates before the base class starts the ending.
  ServeFeast();
  TopFloorEndingSequenciableSubComponent::OnActivated();
}

void TopFloorPlaceholderEndingStep::ServeFeast() const {
  Game* game = Game::Instance();
  TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  TopFloorPlateManager* plates = RoomPlateManager();
  if (room == nullptr || plates == nullptr) return;
  // A missing food manager skips only the food; the glass is still tried.
  if (auto* food = dynamic_cast<TopFloorFoodManager*>(room->cubeFoodManager.Get())) food->PutFoodOnPlates(false);
  auto* glasses = dynamic_cast<TopFloorGlassManager*>(room->glassManager.Get());
  TopFloorGlass* glass = glasses != nullptr && !glasses->glasses.empty() ? glasses->glasses.front().glass.Get() : nullptr;
  if (TopFloorPlate* player = plates->GetPlate(TopFloorPlateTarget::Player); glass != nullptr && player != nullptr) {
    player->SetPlateObjectForConsumptionDebug(glass);
    glass->SetTargetPosition(player->transform()->position());
  }
}

void TopFloorPlaceholderPuzzle::Init() {
  // The clamp keeps the count in 0 to 10: a tapSteps of 14 gives 10, and -1 gives none.
  taps_.assign(static_cast<std::size_t>(std::clamp(tapSteps, 0, kMostTapSteps)), nullptr);
  for (TopFloorPlaceholderTapStep*& step : taps_) InitSubComponent(step);
  InitSubComponent(ending_);
  // ending_ is null until InitSubComponent has run.
  ending_->duration = endingDuration;
}

engine::Collider* TopFloorPlaceholderPuzzle::tapCollider() const {
  return gameObject()->GetComponent<engine::Collider>();
}

}  // namespace zanthe
