#include "effects/register_effects_types.h"

#include "effects/particle_effect_group.h"
#include "effects/particles_hub.h"
#include "effects/trail_effect_group.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset_type.h"

namespace zanthe {

void RegisterEffectsTypes() {
  engine::RegisterComponent<ParticleEffectGroup>("ParticleEffectGroup");
  engine::RegisterComponent<TrailEffectGroup>("TrailEffectGroup");
  engine::RegisterDataAsset<ParticlesHub>("ParticlesHub");
}

}  // namespace zanthe
