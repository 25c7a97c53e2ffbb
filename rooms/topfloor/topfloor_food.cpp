/*
 * Links food pieces to their eating sequence and hands them out to plates. Setup copies the
 * targets into the foods and LateSetup hides them; a serving call then shows a piece and registers
 * it with the plate of the same index. The jumped flag ties this together: serving sets it and
 * skips pieces that carry it, until ResetObjects clears it.
 */
#include "rooms/topfloor/topfloor_food.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"

namespace zanthe {

void TopFloorFoodBase::Init() {
  eatingSequence.touchListener = engine::Bind<&TopFloorFoodBase::OnEatingTouch>(this);
  TopFloorFruitEatingSequence* sequence = &eatingSequence;
  AddSubComponent(sequence);
}

engine::GameObject* TopFloorFoodBase::GetGameObject() const { return const_cast<TopFloorFoodBase*>(this)->gameObject(); }

void TopFloorFoodBase::StartConsuming(engine::Transform* eatingTarget, bool autoConsume) {
  eatingSequence.StartConsumptionRitual(eatingTarget, autoConsume);
}

void TopFloorFoodBase::JumpOffToPlate(TopFloorPlate& plate, bool animate) {
  _hasJumped = true;
  _targetPlate = &plate;
  plate.SetPlateObjectForConsumptionDebug(this);
  if (!animate) transform()->SetPosition(plate.transform()->position());
  engine::Debug::Log("topfloor: " + gameObject()->name() + " lands on " + plate.gameObject()->name());
}

void TopFloorFoodBase::Reset() {
  eatingSequence.Reset();
  _hasJumped = false;
}

void TopFloorFoodManager::Setup() {
  for (FoodInfo& info : foodInfos) {
    if (TopFloorFoodBase* food = info.food.Get()) food->foodTarget = info.target;
  }
}

void TopFloorFoodManager::LateSetup() {
  for (FoodInfo& info : foodInfos) SetFoodIsActive(info.food.Get(), false);
}

// Accepts null, so callers can pass a handle's Get() unchecked. With setFoodGameObjectIsActive
// off, showing and hiding both do nothing.
void TopFloorFoodManager::SetFoodIsActive(TopFloorFoodBase* food, bool isActive) {
  if (food != nullptr && setFoodGameObjectIsActive) food->gameObject()->SetActive(isActive);
}

void TopFloorFoodManager::PutFoodOnPlates(bool animateJumpOff) {
  TopFloorPlateManager* plates = RoomPlateManager();
  for (int i = 0; i < static_cast<int>(foodInfos.size()); ++i) {
    TopFloorFoodBase* food = foodInfos[static_cast<std::size_t>(i)].food.Get();
    // A fourth item has no plate to go to.
    TopFloorPlate* plate = plates != nullptr ? plates->PlateAt(i) : nullptr;
    // A skipped item leaves its plate unused: if item 1 is missing, item 2 still goes to plate 2.
    if (food == nullptr || food->hasJumped() || plate == nullptr) continue;
    SetFoodIsActive(food, true);
    food->JumpOffToPlate(*plate, animateJumpOff);
  }
}

// Serves the first piece in list order that has not jumped. The result says whether entries follow
// it: with three foods, successive calls return true, true, false.
bool TopFloorFoodManager::PutRandomFoodOnPlate(TopFloorFoodBase*& jumpedOffFood) {
  jumpedOffFood = nullptr;
  TopFloorPlateManager* plates = RoomPlateManager();
  for (int i = 0; i < static_cast<int>(foodInfos.size()); ++i) {
    TopFloorFoodBase* food = foodInfos[static_cast<std::size_t>(i)].food.Get();
    if (food == nullptr || food->hasJumped()) continue;
    TopFloorPlate* plate = plates != nullptr ? plates->PlateAt(i) : nullptr;
    // False here comes with a null jumpedOffFood, while false after serving the last entry comes
    // with that food set.
    if (plate == nullptr) return false;
    SetFoodIsActive(food, true);
    food->JumpOffToPlate(*plate, true);
    jumpedOffFood = food;
    return i + 1 < static_cast<int>(foodInfos.size());
  }
  return false;
}

void TopFloorFoodManager::ResetObjects() {
  for (FoodInfo& info : foodInfos) {
    if (TopFloorFoodBase* food = info.food.Get()) {
      food->Reset();
      SetFoodIsActive(food, false);
    }
  }
}

TopFloorFoodBase* TopFloorFoodManager::GetFoodAtIndex(int index) const {
  return index >= 0 && index < static_cast<int>(foodInfos.size()) ? foodInfos[static_cast<std::size_t>(index)].food.Get() : nullptr;
}

// The first entry with this target decides, even if its food handle is empty and the result is
// null.
TopFloorFoodBase* TopFloorFoodManager::GetFoodWithTarget(TopFloorPlateTarget target) const {
  for (const FoodInfo& info : foodInfos) {
    if (info.target == target) return info.food.Get();
  }
  return nullptr;
}

}  // namespace zanthe
