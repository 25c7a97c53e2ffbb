#pragma once
// A few copies of one particle system, played in turn at a position. A copy is reused in turn
// whether or not it has finished; no copy is made or destroyed after Init.
#include <string>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/render/material.h"
#include "engine/scene/template_asset.h"

namespace zanthe {

class ParticleEffectPooled {
 public:
  struct ParticleSystemReferences {
    engine::Handle<engine::ParticleSystem> particleSystem;
    engine::Handle<engine::Transform> transform;
    engine::Handle<engine::GameObject> gameObject;
    engine::Handle<engine::ParticleSystemRenderer> psRenderer;
  };

  std::string effectName = "name";
  engine::Handle<engine::Template> particleReference;
  int poolAmount = 5;

  template <class V>
  void Visit(V& v) {
    v("effectName", effectName);
    v("particleReference", particleReference);
    v("poolAmount", poolAmount);
  }

  // poolAmount copies under the parent, each at the template's rotation.
  void Init(engine::Transform* parentTransform);
  // Moves the next copy to the position and plays it.
  void Play(const engine::Vector3& position);
  // One material for every copy: the first copy's own, handed to the others on the first call.
  engine::Material* GetMaterial();

  const std::vector<ParticleSystemReferences>& pool() const { return _particlePool; }
  int poolIndex() const { return _poolIndex; }

 private:
  std::vector<ParticleSystemReferences> _particlePool;
  int _poolIndex = 0;
  engine::Handle<engine::Material> _material;
};

}  // namespace zanthe
