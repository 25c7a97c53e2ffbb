#include "effects/particle_effect_group.h"

#include "effects/effect_dictionary.h"
#include "engine/platform/application.h"

namespace zanthe {

void ParticleEffectGroup::Init() {
  if (!engine::Application::isPlaying()) return;
  _effectDictionary = effect_dictionary::Build(particleEffects, transform(), "ParticleEffectGroup");
}

ParticleEffectPooled* ParticleEffectGroup::GetEffect(const std::string& effectName) {
  return effect_dictionary::Find(particleEffects, _effectDictionary, effectName);
}

}  // namespace zanthe
