/*
 * Runs the eating by calling the plate, food, glass and traveller managers in turn, and turns
 * presses on its own collider into glass calls. Missing managers are stepped over, except that
 * StartSequence does nothing without the plates.
 */
#include "rooms/topfloor/topfloor_placeholder_feast.h"

#include "engine/object/game_object.h"
#include "rooms/topfloor/topfloor_hit_test.h"
#include "rooms/topfloor/topfloor_plate.h"

namespace zanthe {

void TopFloorPlaceholderFeast::StartSequence(int /*sequenceType*/, int eatingOption) {
  TopFloorPlateManager* plates = RoomPlateManager();
  if (plates == nullptr) return;
  if (TopFloorFoodManager* food = foodManager.Get()) food->PutFoodOnPlates(false);
  TopFloorGlassManager* glasses = glassManager.Get();
  // Only the first glass is served; with no glasses the player's plate is given none.
  TopFloorGlass* glass = glasses != nullptr && !glasses->glasses.empty() ? glasses->glasses.front().glass.Get() : nullptr;
  if (TopFloorPlate* player = plates->GetPlate(TopFloorPlateTarget::Player); glass != nullptr && player != nullptr) {
    player->SetPlateObjectForConsumptionDebug(glass);
    glass->SetTargetPosition(player->transform()->position());
  }
  // Food and glass are put in place before the plates start, and the travellers follow last.
  plates->StartEndSequence();
  plates->StartEating();
  if (TopFloorMonsterManager* travellers = travellersManager.Get()) {
    travellers->StartEating(static_cast<TopFloorMonsterEatingOption>(eatingOption));
  }
}

void TopFloorPlaceholderFeast::StopSequence() {
  if (TopFloorPlateManager* plates = RoomPlateManager()) plates->StopEating();
  if (TopFloorMonsterManager* travellers = travellersManager.Get()) {
    travellers->StopEating();
    travellers->ShowPattern();
  }
}

void TopFloorPlaceholderTeaPour::Setup() {
  touchRegistration_.Join(engine::Bind<&TopFloorPlaceholderTeaPour::OnTouch>(this), STTouchPriority::PLAYER - 2);
}

// The registered callback is bound to this object, so it must leave before the object goes.
void TopFloorPlaceholderTeaPour::Unsetup() { touchRegistration_.Leave(); }

void TopFloorPlaceholderTeaPour::OnTouch(SimplyTouch::TouchList& touches) {
  TopFloorGlassManager* glasses = glassManager.Get();
  const auto* collider = gameObject()->GetComponent<engine::Collider>();
  for (STTouch* t : touches) {
    if (glasses == nullptr || t->State != STTouchState::Press || t->Used || !BoundsMeetRay(collider, t->ToRay())) continue;
    // Claims the press, so handlers that check Used pass it by.
    t->Used = true;
    if (!_thrown) {
      glasses->SpawnGlasses();
      glasses->SetGlassesMoveble(true);
      // Not set back anywhere, so the glasses are spawned once; a second press in the same frame
      // already pours.
      _thrown = true;
    } else {
      glasses->FillClosestGlass(transform()->position(), teaColor);
    }
  }
}

}  // namespace zanthe
