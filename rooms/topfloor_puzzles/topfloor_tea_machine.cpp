/*
 * Wires the tea machine's parts into one magic object and answers which actions are open at the
 * moment. Init registers the parts and gives the inside sections their links; after that, the
 * current step of the sequence decides whether the machine may open, and the pumping step decides
 * whether touches count.
 */
#include "rooms/topfloor_puzzles/topfloor_tea_machine.h"

#include "rooms/topfloor/topfloor_glass.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor_puzzles/topfloor_cube_room.h"

namespace zanthe {

void TopFloorTeaMachineSequenciableSubComponent::Init() {
  TopFloorMagicObjectStep::Init();
  MasterBehaviour* m = master.Get();
  // Stays null when there is no master or its object carries no tea machine.
  teaMachine = m != nullptr ? m->gameObject()->GetComponent<TopFloorTeaMachine>() : nullptr;
}

void TopFloorTeaMachineEndingSequence::OnResetMagicObject() {
  TopFloorEndingSequenciableSubComponent::OnResetMagicObject();
  TopFloor* room = CubeRoom();
  // Casting a null pointer gives null, so a missing room and a manager of another type both skip
  // the hiding.
  if (auto* glasses = dynamic_cast<TopFloorGlassManager*>(room != nullptr ? room->glassManager.Get() : nullptr)) {
    glasses->HideGlasses();
  }
}

void TopFloorTeaMachine::Init() {
  // Registers the address of the element itself, so the sections must not move in memory
  // afterwards.
  for (TopFloorTeaMachineSection& section : insides.insideSections) AddSubComponent(&section);
  AddSubComponent(&insides);
  for (TopFloorMagicObjectBaseSubComponent* sub : std::initializer_list<TopFloorMagicObjectBaseSubComponent*>{
           &open, &unlockByDragSequence, &pumpingSequence, &endingSequence, &bouncyBall, &legs, &locomotion, &head}) {
    AddSubComponent(sub);
  }
  for (std::size_t i = 0; i < insides.insideSections.size(); ++i) {
    insides.insideSections[i].index = static_cast<std::int32_t>(i);
    insides.insideSections[i]._unlockByDrag = &unlockByDragSequence;
  }
}

// Until tea is poured; the pumping is the last step before it for now.
bool TopFloorTeaMachine::CanReceiveTouches() { return !pumpingSequence.IsCompleted(); }

bool TopFloorTeaMachine::CanOpenTeaMachine() {
  const int i = GetCurrentSequenceIndex();
  const auto& steps = sequence();
  // Checked while the index is still signed: with four steps, -1 and 4 both return false, whereas
  // -1 cast to size_t would become a huge index.
  if (i < 0 || i >= static_cast<int>(steps.size())) return false;
  return steps[static_cast<std::size_t>(i)]->CanOpenTeaMachine();
}

void TopFloorTeaMachine::OnShowMagicObject() {
  TopFloorMagicObject::OnShowMagicObject();
  bouncyBall.OnShowMagicObject();
  PlayTeaMachineEffect(&TopFloorTeaMachineSoundFx::opening_appearEffect, "opening_appearEffect");
}

void TopFloorTeaMachine::OnFinishAllSequences() {
  TopFloorMagicObject::OnFinishAllSequences();
  unlockByDragSequence._applyExtraScale = false;
  head.Reset();
}

}  // namespace zanthe
