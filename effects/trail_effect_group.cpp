#include "effects/trail_effect_group.h"

#include "effects/effect_dictionary.h"
#include "engine/platform/application.h"

namespace zanthe {

void TrailEffectGroup::Init() {
  if (!engine::Application::isPlaying()) return;
  _effectDictionary = effect_dictionary::Build(trailEffects, transform(), "TrailEffectGroup");
}

TrailEffectPooled* TrailEffectGroup::GetEffect(const std::string& effectName) {
  return effect_dictionary::Find(trailEffects, _effectDictionary, effectName);
}

}  // namespace zanthe
