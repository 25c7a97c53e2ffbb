/*
 * Fills a pool at Init and then plays its copies round robin, with _poolIndex marking the next
 * one. Init appends to the pool, so a second call would add another set of copies.
 */
#include "effects/particle_effect_pooled.h"

#include "effects/effect_pools.h"

namespace zanthe {

void ParticleEffectPooled::Init(engine::Transform* parentTransform) {
  for (engine::GameObject* copy : effect_pools::MakeCopies(particleReference.Get(), parentTransform, poolAmount, effectName)) {
    ParticleSystemReferences ref;
    ref.particleSystem = copy->GetComponent<engine::ParticleSystem>();
    ref.transform = copy->transform();
    ref.gameObject = copy;
    ref.psRenderer = copy->GetComponent<engine::ParticleSystemRenderer>();
    _particlePool.push_back(ref);
  }
}

void ParticleEffectPooled::Play(const engine::Vector3& position) {
  if (_particlePool.empty()) return;
  const ParticleSystemReferences& ref = _particlePool[static_cast<std::size_t>(_poolIndex)];
  if (engine::Transform* t = ref.transform.Get()) t->SetPosition(position);
  if (engine::ParticleSystem* system = ref.particleSystem.Get()) system->Play();
  // With five copies the index runs from 0 to 4 and back to 0. It advances even if the copy's
  // handles were empty.
  _poolIndex = (_poolIndex + 1) % static_cast<int>(_particlePool.size());
}

engine::Material* ParticleEffectPooled::GetMaterial() {
  if (engine::Material* kept = _material.Get()) return kept;
  if (_particlePool.empty()) return nullptr;
  engine::ParticleSystemRenderer* first = _particlePool.front().psRenderer.Get();
  engine::Material* shared = first != nullptr ? first->material() : nullptr;
  // Nothing is kept on failure, so a later call tries again; once a material is kept, the sharing
  // loop is not repeated while it lives.
  if (shared == nullptr) return nullptr;
  for (std::size_t i = 1; i < _particlePool.size(); ++i) {
    if (engine::ParticleSystemRenderer* r = _particlePool[i].psRenderer.Get()) r->SetSharedMaterial(shared);
  }
  _material = shared;
  return shared;
}

}  // namespace zanthe
