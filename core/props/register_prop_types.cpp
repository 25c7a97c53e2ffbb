/*
 * Binds the prop components to their names in scene files. The antenna and eye structs need no
 * entry, because SimpleLurker's own Visit hands them over as part of its fields.
 */
#include "core/props/register_prop_types.h"

#include "core/props/simple_lurker.h"
#include "core/props/simple_lurker_manager.h"
#include "core/props/simple_trigger_animation.h"
#include "core/props/tap_pot_with_objects.h"
#include "engine/scene/component_registry.h"

namespace zanthe {

void RegisterPropTypes() {
  engine::RegisterComponent<SimpleLurkerManager>("SimpleLurkerManager");
  engine::RegisterComponent<SimpleLurker>("SimpleLurker");
  engine::RegisterComponent<SimpleTriggerAnimation>("SimpleTriggerAnimation");
  engine::RegisterComponent<TapPotWithObjects>("TapPotWithObjects");
}

}  // namespace zanthe
