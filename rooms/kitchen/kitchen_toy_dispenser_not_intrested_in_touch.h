#pragma once
// Marks objects of the dispenser that neither the room's draggers nor the hoses may take.
#include "engine/object/behaviour.h"
#include "kits/drag/i_interested_in_touch.h"
#include "rooms/kitchen/kitchen_vacuum_interfaces.h"

namespace zanthe {

class KitchenToyDispenserNotIntrestedInTouch : public engine::Behaviour,
                                               public IInterestedInTouch,
                                               public IKitchenVacuumable {
  ENGINE_OBJECT(KitchenToyDispenserNotIntrestedInTouch, engine::Behaviour)

 public:
  template <class V>
  void Visit(V&) {}
  bool IsInterestedInTouch(const STTouch&) override { return false; }
  bool Vacuumable() override { return false; }
};

}  // namespace zanthe
