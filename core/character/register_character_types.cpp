/*
 * Ties the names used in scene data to the player character and its camera, for registration by
 * name.
 */
#include "core/character/register_character_types.h"

#include "core/character/character.h"
#include "core/character/character_camera.h"
#include "engine/scene/component_registry.h"

namespace zanthe {

void RegisterCharacterTypes() {
  engine::RegisterComponent<Character>("Character");
  engine::RegisterComponent<CharacterCamera>("CharacterCamera");
}

}  // namespace zanthe
