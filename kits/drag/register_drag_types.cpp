/*
 * Registers the 2D and 3D controllers under their scene names; the base TouchController, which
 * creates no draggers, is left out.
 */
#include "kits/drag/register_drag_types.h"

#include "engine/scene/component_registry.h"
#include "kits/drag/touch_controller_2d.h"
#include "kits/drag/touch_controller_3d.h"

namespace zanthe {

void RegisterDragTypes() {
  engine::RegisterComponent<TouchController2D>("TouchController2D");
  engine::RegisterComponent<TouchController3D>("TouchController3D");
}

}  // namespace zanthe
