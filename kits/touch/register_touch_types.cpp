/*
 * Ties the scene-file name "SimplyTouch" to its component class in the engine's registry.
 */
#include "kits/touch/register_touch_types.h"

#include "engine/scene/component_registry.h"
#include "kits/touch/simply_touch.h"

namespace zanthe {

void RegisterTouchTypes() { engine::RegisterComponent<SimplyTouch>("SimplyTouch"); }

}  // namespace zanthe
