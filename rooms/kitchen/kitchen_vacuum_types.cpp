/*
 * Enters the component classes of the kitchen's vacuum, big monster, hose and touch-blocking toy
 * dispenser in the engine's component registry, one call per class.
 */
#include "engine/scene/component_registry.h"
#include "rooms/kitchen/kitchen_big_monster.h"
#include "core/device/aspect_manager.h"
#include "kits/drag/touch_controller.h"
#include "rooms/kitchen/kitchen_big_monster_lower_part.h"
#include "rooms/kitchen/kitchen_hose_rope.h"
#include "rooms/kitchen/kitchen_all.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/kitchen/kitchen_toy_dispenser_not_intrested_in_touch.h"
#include "rooms/kitchen/kitchen_vacuum.h"

namespace zanthe {

// Each string repeats its class name letter for letter, unusual spellings included. A lookup by
// name depends on that exact text, so renaming a class should not silently change its string.
void RegisterKitchenVacuumTypes() {
  engine::RegisterComponent<KitchenVacuum>("KitchenVacuum");
  engine::RegisterComponent<KitchenBigMonster>("KitchenBigMonster");
  engine::RegisterComponent<KitchenBigMonsterLowerPart>("KitchenBigMonsterLowerPart");
  engine::RegisterComponent<KitchenBigMonsterAnimationEvents>("KitchenBigMonsterAnimationEvents");
  engine::RegisterComponent<KitchenHoseRope>("KitchenHoseRope");
  engine::RegisterComponent<StretchableTube>("StretchableTube");
  engine::RegisterComponent<KitchenToyDispenserNotIntrestedInTouch>("KitchenToyDispenserNotIntrestedInTouch");
}

}  // namespace zanthe
