#pragma once
// A room's named particle effects, each a pool of copies made once, while the game plays,
// under this object.
#include <map>
#include <string>
#include <vector>

#include "effects/particle_effect_pooled.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class ParticleEffectGroup : public MasterBehaviour {
  ENGINE_OBJECT(ParticleEffectGroup, MasterBehaviour)

 public:
  std::vector<ParticleEffectPooled> particleEffects;

  template <class V>
  void Visit(V& v) {
    v("particleEffects", particleEffects);
  }

  void Init() override;
  // The effect of that name in any mix of cases; none for an unknown name.
  ParticleEffectPooled* GetEffect(const std::string& effectName);

 private:
  std::map<std::string, std::size_t> _effectDictionary;
};

}  // namespace zanthe
