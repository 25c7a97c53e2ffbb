/*
 * Registers the group with the current kitchen; without one, nothing is recorded.
 */
#include "rooms/kitchen/kitchen_aspect_asset_group.h"

#include "rooms/kitchen/kitchen_rooms.h"

namespace zanthe {

void KitchenAspectAssetGroup::Setup() {
  if (Kitchen* kitchen = Kitchen::Current()) kitchen->aspectAssetGroup = this;
}

}  // namespace zanthe
