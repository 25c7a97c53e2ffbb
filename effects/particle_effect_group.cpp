/*
 * Builds the pools and their name lookup at Init and answers requests by name from them; outside
 * play Init returns early and the lookup stays empty.
 */
#include "effects/particle_effect_group.h"

#include "effects/effect_pools.h"
#include "engine/platform/application.h"

namespace zanthe {

void ParticleEffectGroup::Init() {
  if (!engine::Application::isPlaying()) return;
  _effectDictionary = effect_pools::Build(particleEffects, transform(), "ParticleEffectGroup");
}

ParticleEffectPooled* ParticleEffectGroup::GetEffect(const std::string& effectName) {
  return effect_pools::Find(particleEffects, _effectDictionary, effectName);
}

}  // namespace zanthe
