/*
 * Calls one registration function per subsystem, from camera to rails, and lists no types itself;
 * a new subsystem needs its include and its call added here.
 */
#include "core/register_types.h"

#include "core/camera/register_camera_types.h"
#include "core/character/register_character_types.h"
#include "core/device/register_device_types.h"
#include "core/game/register_game_root_types.h"
#include "core/level/register_level_types.h"
#include "core/rails/register_rail_types.h"

namespace zanthe {

void RegisterCoreTypes() {
  RegisterCameraTypes();
  RegisterCharacterTypes();
  RegisterDeviceTypes();
  RegisterGameRootTypes();
  RegisterLevelTypes();
  RegisterRailTypes();
}

}  // namespace zanthe
