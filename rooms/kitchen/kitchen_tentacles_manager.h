#pragma once
// Owns the tentacle template and the pool the nodes take their arms from.
#include <memory>

#include "engine/scene/template_asset.h"
#include "framework/behaviour/master_behaviour.h"
#include "framework/pool/reuse_pool.h"
#include "rooms/kitchen/kitchen_monster_tentacle.h"

namespace zanthe {

class KitchenTentaclesManager : public MasterBehaviour {
  ENGINE_OBJECT(KitchenTentaclesManager, MasterBehaviour)

 public:
  engine::Handle<engine::Template> tentacleTemplate;
  template <class V>
  void Visit(V& v) {
    v("tentacleTemplate", tentacleTemplate);
  }

  void Init() override;
  // A retained tentacle; none without a template.
  KitchenMonsterTentacle* GetTentacle();

 private:
  KitchenMonsterTentacle* MakeTentacle();
  std::unique_ptr<ReusePool<KitchenMonsterTentacle>> _tentaclesPool;
};

}  // namespace zanthe
