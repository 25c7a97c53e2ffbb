#pragma once
// A room's named trail effects, each a pool of copies made once, while the game plays, under
// this object.
#include <map>
#include <string>
#include <vector>

#include "effects/trail_effect_pooled.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class TrailEffectGroup : public MasterBehaviour {
  ENGINE_OBJECT(TrailEffectGroup, MasterBehaviour)

 public:
  std::vector<TrailEffectPooled> trailEffects;

  template <class V>
  void Visit(V& v) {
    v("trailEffects", trailEffects);
  }

  void Init() override;
  // The effect of that name in any mix of cases; none for an unknown name.
  TrailEffectPooled* GetEffect(const std::string& effectName);

 private:
  std::map<std::string, std::size_t> _effectDictionary;
};

}  // namespace zanthe
