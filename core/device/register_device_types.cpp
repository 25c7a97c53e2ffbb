/*
 * Binds the device components and filter assets to the names under which scene and asset files
 * refer to them.
 */
#include "core/device/register_device_types.h"

#include "core/device/aspect_manager.h"
#include "core/device/device_lock_filter.h"
#include "core/device/viewport_anchor.h"
#include "core/device/zanthe_lock_filter_manager.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset_type.h"

namespace zanthe {

// Each string is the key that saved data uses, so renaming a class in code should leave its string
// alone, or existing files no longer resolve.
void RegisterDeviceTypes() {
  engine::RegisterComponent<ZantheLockFilterManager>("ZantheLockFilterManager");
  engine::RegisterComponent<DeviceLock>("DeviceLock");
  engine::RegisterComponent<AspectManager>("AspectManager");
  engine::RegisterComponent<AspectRatioPositioner>("AspectRatioPositioner");
  engine::RegisterComponent<AspectRatioFilter>("AspectRatioFilter");
  engine::RegisterComponent<GuiNotchPositioner>("GuiNotchPositioner");
  engine::RegisterComponent<ViewportAnchor>("ViewportAnchor");
  engine::RegisterComponent<ViewportAnchor3D>("ViewportAnchor3D");
  engine::RegisterComponent<DeviceLockFilterSwitchGameObjects>("DeviceLockFilterSwitchGameObjects");
  // The filters derive from engine::Asset and are referenced through handles, so they are
  // registered as data assets rather than as components attached to an object.
  engine::RegisterDataAsset<DeviceLockFilter>("DeviceLockFilter");
  engine::RegisterDataAsset<DeviceLockFilterAndroidGraphicsDevice>("DeviceLockFilterAndroidGraphicsDevice");
  engine::RegisterDataAsset<DeviceLockFilterResolution>("DeviceLockFilterResolution");
}

}  // namespace zanthe
