/*
 * Ties the names used in scene data to the two camera classes, so that components can be
 * registered by name.
 */
#include "core/camera/register_camera_types.h"

#include "core/camera/camera_controller.h"
#include "core/camera/camera_target_controller.h"
#include "engine/scene/component_registry.h"

namespace zanthe {

void RegisterCameraTypes() {
  engine::RegisterComponent<CameraController>("CameraController");
  engine::RegisterComponent<CameraTargetController>("CameraTargetController");
}

}  // namespace zanthe
