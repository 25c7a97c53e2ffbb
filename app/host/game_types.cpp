/*
 * Runs the registration function of each layer in one fixed sequence, from the engine up through
 * platform, kits and core to the rooms, and finishes by connecting the kits to the game. A new
 * layer's types join the program by adding its call here.
 */
#include "app/host/game_types.h"

#include "core/audio_controllers/register_audio_controller_types.h"
#include "core/game/game_wiring.h"
#include "core/props/register_prop_types.h"
#include "core/register_types.h"
#include "devtools/register_devtools_types.h"
#include "effects/register_effects_types.h"
#include "engine/register_engine_types.h"
#include "engine/render/gl/png_texture.h"
#include "kits/audio/register_sound_types.h"
#include "kits/buttons/register_button_types.h"
#include "kits/drag/register_drag_types.h"
#include "kits/interactibles/register_interactible_types.h"
#include "kits/touch/register_touch_types.h"
#include "platform/register_platform_types.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/frontend/frontend_types.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/laboratory/register_laboratory_types.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor_puzzles/topfloor_cube.h"

namespace app {

// Keep a new call after those of the layers it builds on and before the wiring.
void RegisterGameTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterPngTextures();
  zanthe::RegisterPlatformTypes();
  zanthe::RegisterEffectsTypes();
  zanthe::RegisterTouchTypes();
  zanthe::RegisterSoundTypes();
  zanthe::RegisterButtonTypes();
  zanthe::RegisterDragTypes();
  zanthe::RegisterInteractibleTypes();
  zanthe::RegisterCoreTypes();
  zanthe::RegisterAudioControllerTypes();
  zanthe::RegisterPropTypes();
  zanthe::RegisterDevtoolsTypes();
  zanthe::RegisterFrontendTypes();
  zanthe::RegisterKitchenTypes();
  zanthe::RegisterTopFloorTypes();
  zanthe::RegisterTopFloorPuzzlesTypes();
  zanthe::RegisterBasementTypes();
  zanthe::RegisterLaboratoryTypes();
  // Stays last, so that the kits are handed to the game root once the calls above have registered
  // their types.
  zanthe::WireKitsToGame();
}

}  // namespace app
