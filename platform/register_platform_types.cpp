/*
 * Ties component classes to the names templates use for them; changing a string here breaks
 * templates that still carry the old name.
 */
#include "platform/register_platform_types.h"

#include "engine/scene/component_registry.h"
#include "platform/fullscreen_overlay.h"
#include "platform/parental_lock.h"
#include "platform/parents.h"

namespace zanthe {

void RegisterPlatformTypes() {
  engine::RegisterComponent<ParentalLock>("ParentalLock");
  engine::RegisterComponent<FullscreenOverlay>("FullscreenOverlay");
  engine::RegisterComponent<Parents>("Parents");
}

}  // namespace zanthe
