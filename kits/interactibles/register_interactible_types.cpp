#include "kits/interactibles/register_interactible_types.h"

#include "engine/scene/component_registry.h"
#include "kits/interactibles/open_close_interactible.h"

namespace zanthe {

void RegisterInteractibleTypes() { engine::RegisterComponent<OpenCloseInteractible>("OpenCloseInteractible"); }

}  // namespace zanthe
