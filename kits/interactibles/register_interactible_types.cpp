/*
 * Ties component classes to the names under which the registry knows them. Every call pairs one
 * class with a string equal to its class name, and base classes and the classes derived from them
 * are entered separately.
 */
#include "kits/interactibles/register_interactible_types.h"

#include "engine/scene/component_registry.h"
#include "kits/interactibles/bowl_spin_on_tap_drag.h"
#include "kits/interactibles/movers.h"
#include "kits/interactibles/open_close_interactible.h"
#include "kits/interactibles/simple_play_interactible.h"
#include "kits/interactibles/simple_rotate_interactible.h"
#include "kits/interactibles/simple_transformation.h"
#include "kits/interactibles/simple_trigger_interactible.h"
#include "kits/interactibles/sub_state_monitor.h"
#include "kits/interactibles/tap_pot_with_lid.h"

namespace zanthe {

// A new component needs its own line here, even when its base class is already listed. The strings
// are separate from the class names, so renaming a class does not change the name that scene files
// use.
void RegisterInteractibleTypes() {
  engine::RegisterComponent<OpenCloseInteractible>("OpenCloseInteractible");
  engine::RegisterComponent<SimpleAnimationInteractible>("SimpleAnimationInteractible");
  engine::RegisterComponent<SimplePlayInteractible>("SimplePlayInteractible");
  engine::RegisterComponent<SimpleRotateInteractible>("SimpleRotateInteractible");
  engine::RegisterComponent<SimpleTriggerInteractible>("SimpleTriggerInteractible");
  engine::RegisterComponent<SimpleTriggerInteractibleAnim>("SimpleTriggerInteractibleAnim");
  engine::RegisterComponent<TapPotWithLid>("TapPotWithLid");
  engine::RegisterComponent<BowlSpinOnTapDrag>("BowlSpinOnTapDrag");
  engine::RegisterComponent<SimpleTransformation>("SimpleTransformation");
  engine::RegisterComponent<Rotate>("Rotate");
  engine::RegisterComponent<WaveBobMovement>("WaveBobMovement");
  engine::RegisterComponent<LookAtTransform>("LookAtTransform");
  engine::RegisterComponent<MaskValueConnection>("MaskValueConnection");
  // This type comes with its own registration function, so its name is not in the list above.
  RegisterSubStateMonitor();
}

}  // namespace zanthe
