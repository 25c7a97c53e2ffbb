/*
 * After the base tick, caps the joint's force at 50 while dragged, 50000 otherwise.
 */
#include "rooms/kitchen/kitchen_toy_magnet.h"
#include "rooms/kitchen/kitchen_all.h"

namespace zanthe {

void KitchenToyMagnet::Tick() {
  KitchenToy::Tick();
  if (relativeJoint2D) relativeJoint2D->SetMaxForce(IsDragged() ? DRAGGED_FORCE : HOLDING_FORCE);
}

}  // namespace zanthe
