#pragma once
// The kitchen's toy registry: a collider-to-toy cache and the budget of collision sounds.
#include <map>

#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"
#include "engine/physics2d/collider2d.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/sa_effect.h"

namespace zanthe {

class KitchenToy;

class KitchenToysManager : public MasterBehaviour {
  ENGINE_OBJECT(KitchenToysManager, MasterBehaviour)

 public:
  static constexpr int MAX_COLLISIONS_PER_SECOND = 15;
  static inline bool shadowsEnabled = true;

  engine::AnimationCurve soundToVelocityCurve;
  engine::AnimationCurve bobbingRotationCurve;

  template <class V>
  void Visit(V& v) {
    v("soundToVelocityCurve", soundToVelocityCurve);
    v("bobbingRotationCurve", bobbingRotationCurve);
  }

  void Tick() override;
  // The toy on the collider's object, looked up once per collider (none is cached too).
  KitchenToy* GetToy(engine::Collider2D* collider);
  // Plays within this second's budget; nothing once it is spent.
  bool PlayLimitedCollisionEffect(SAEffect* effect, float volume, const engine::Vector3& position);
  int availableCollisions() const { return _availableCollisions; }

 private:
  std::map<engine::InstanceId, engine::Handle<KitchenToy>> _cachedColliders;
  int _availableCollisions = MAX_COLLISIONS_PER_SECOND;
  float _resetCollisionCounterTimer = 1.0f;
};

}  // namespace zanthe
