/*
 * Fills the pools under this object's transform and keeps the name index that lookups go through;
 * outside play it builds nothing.
 */
#include "effects/trail_effect_group.h"

#include "effects/effect_pools.h"
#include "engine/platform/application.h"

namespace zanthe {

void TrailEffectGroup::Init() {
  if (!engine::Application::isPlaying()) return;
  _effectDictionary = effect_pools::Build(trailEffects, transform(), "TrailEffectGroup");
}

TrailEffectPooled* TrailEffectGroup::GetEffect(const std::string& effectName) {
  return effect_pools::Find(trailEffects, _effectDictionary, effectName);
}

}  // namespace zanthe
