#pragma once
// Sits on a particle system of the kitchen: wherever its particles hit something, a slime decal
// sticks and a few splat particles fly off the surface.
#include <vector>

#include "engine/particles/particle_system.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class StickyParticles;

class StickyOnShurikenCollision : public MasterBehaviour {
  ENGINE_OBJECT(StickyOnShurikenCollision, MasterBehaviour)

 public:
  engine::Handle<engine::ParticleSystem> shurikenSystem;  // its own when not set
  float normalOffset = -0.5f;

  template <class V>
  void Visit(V& v) {
    v("shurikenSystem", shurikenSystem);
    v("normalOffset", normalOffset);
  }

  void Setup() override;
  // The particle system's report, sent to this object by name.
  void OnParticleCollision(engine::Object* other);

  static void DeclareMethods(engine::MethodTable<StickyOnShurikenCollision>& t) {
    MasterBehaviour::DeclareMethods(t);
    t.Add("OnParticleCollision", &StickyOnShurikenCollision::OnParticleCollision);
  }

 private:
  void Splash(const engine::ParticleCollisionEvent& hit, engine::Vector3 point);

  engine::Handle<StickyParticles> _stickyParticles;
  engine::Handle<engine::ParticleSystem> _splatParticleSystem;
  std::vector<engine::ParticleCollisionEvent> _collisionEvents;
};

}  // namespace zanthe
