/*
 * Enters the laboratory's classes in the engine's registry, each under a string equal to its class
 * name. Components and data assets go through two different calls. Nothing is entered until the
 * function runs, so it has to be called before anything looks one of these types up by name.
 */
#include "rooms/laboratory/register_laboratory_types.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset_type.h"
#include "rooms/laboratory/appear_locations.h"
#include "rooms/laboratory/flask.h"
#include "rooms/laboratory/lab_audio_controller.h"
#include "rooms/laboratory/lab_audio_hub.h"
#include "rooms/laboratory/lab_flask_reaction_controller.h"
#include "rooms/laboratory/lab_ingredient_container.h"
#include "core/save/mixing_values.h"
#include "rooms/laboratory/lab_fluid_hub_asset.h"
#include "rooms/laboratory/lab_mixing_controller.h"
#include "rooms/laboratory/lab_monster.h"
#include "rooms/laboratory/lab_monster_sound.h"
#include "rooms/laboratory/laboratory.h"
#include "rooms/laboratory/mix_panel.h"
#include "rooms/laboratory/mixing_flask.h"
#include "rooms/laboratory/vial.h"
#include "rooms/laboratory/liquid_balloon.h"
#include "rooms/laboratory/liquid_tube_connector.h"
#include "rooms/laboratory/mixing_button.h"
#include "rooms/laboratory/monster_shoot_target.h"
#include "rooms/laboratory/shootable_liquid_object.h"
#include "rooms/laboratory/shootable_pool.h"
#include "rooms/laboratory/suction_tube.h"
#include "rooms/laboratory/touch_controller_shootable_liquid.h"

namespace zanthe {

// The names are plain strings, so a misspelt one still compiles and shows up only when a lookup
// fails. A class can be renamed in code while its string stays as it is, which keeps existing
// scene files working. A new type needs its own line here, plus an include that declares it.
void RegisterLaboratoryTypes() {
  engine::RegisterComponent<Laboratory>("Laboratory");
  // Has no include named after it above, so its declaration comes in through another of the
  // headers. An include that looks unused here may be the one that supplies such a class.
  engine::RegisterComponent<LabLightingController>("LabLightingController");
  engine::RegisterComponent<LabFlaskReactionController>("LabFlaskReactionController");
  engine::RegisterComponent<AppearLocations>("AppearLocations");
  engine::RegisterComponent<Flask>("Flask");
  engine::RegisterComponent<LabAudioController>("LabAudioController");
  engine::RegisterComponent<MixPanel>("MixPanel");
  engine::RegisterComponent<MixingFlask>("MixingFlask");
  engine::RegisterComponent<LabIngredient>("LabIngredient");
  engine::RegisterComponent<LabBaseIngredientContainer>("LabBaseIngredientContainer");
  engine::RegisterComponent<LabIngredientContainer>("LabIngredientContainer");
  engine::RegisterComponent<SkullContainer>("SkullContainer");
  engine::RegisterComponent<JarContainer>("JarContainer");
  engine::RegisterComponent<PlantContainer>("PlantContainer");
  engine::RegisterComponent<Vial>("Vial");
  engine::RegisterComponent<VialManager>("VialManager");
  engine::RegisterComponent<VialSpawner>("VialSpawner");
  engine::RegisterComponent<BreakVialParticles>("BreakVialParticles");
  engine::RegisterComponent<LabMixingController>("LabMixingController");
  engine::RegisterComponent<LabMonster>("LabMonster");
  engine::RegisterComponent<LabMonsterColorSetController>("LabMonsterColorSetController");
  // Also declared through another header, so it depends on what those includes bring in.
  engine::RegisterComponent<MonsterFurCovering>("MonsterFurCovering");
  engine::RegisterComponent<LabMonsterSound>("LabMonsterSound");
  engine::RegisterComponent<LabMonsterAnimationEvents>("LabMonsterAnimationEvents");
  engine::RegisterComponent<MixingButton>("MixingButton");
  engine::RegisterComponent<LiquidTubeConnector>("LiquidTubeConnector");
  engine::RegisterComponent<SuctionTube>("SuctionTube");
  engine::RegisterComponent<LiquidBalloon>("LiquidBalloon");
  engine::RegisterComponent<ShootableLiquidObject>("ShootableLiquidObject");
  engine::RegisterComponent<ShootablePool>("ShootablePool");
  engine::RegisterComponent<TouchControllerShootableLiquid>("TouchControllerShootableLiquid");
  engine::RegisterComponent<MonsterShootTarget>("MonsterShootTarget");
  // From here on the types are data assets and not components, so a new asset type belongs in this
  // group with the matching call.
  engine::RegisterDataAsset<LabFluidHubAsset>("LabFluidHubAsset");
  engine::RegisterDataAsset<MixingValues>("MixingValues");
  engine::RegisterDataAsset<LabAudioHub>("LabAudioHub");
  engine::RegisterDataAsset<LaboratoryParticlesHub>("LaboratoryParticlesHub");
}

}  // namespace zanthe
