#include "effects/particle_effect_pooled.h"

#include "effects/effect_dictionary.h"
#include "engine/base/log.h"
#include "engine/scene/instantiate.h"

namespace zanthe {

void ParticleEffectPooled::Init(engine::Transform* parentTransform) {
  const engine::Template* original = particleReference.Get();
  if (original == nullptr) {
    engine::Debug::LogError("effects: the particle effect '" + effectName + "' has no template");
    return;
  }
  const int size = effect_dictionary::PoolSize(poolAmount, effectName);
  for (int i = 0; i < size; ++i) {
    engine::GameObject* copy = engine::Instantiate(original, parentTransform);
    if (copy == nullptr) return;
    // The template's own rotation, in the world rather than under the group.
    copy->transform()->SetRotation(copy->transform()->localRotation());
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
  _poolIndex = (_poolIndex + 1) % static_cast<int>(_particlePool.size());
}

engine::Material* ParticleEffectPooled::GetMaterial() {
  if (engine::Material* kept = _material.Get()) return kept;
  if (_particlePool.empty()) return nullptr;
  engine::ParticleSystemRenderer* first = _particlePool.front().psRenderer.Get();
  engine::Material* shared = first != nullptr ? first->material() : nullptr;
  if (shared == nullptr) return nullptr;
  for (std::size_t i = 1; i < _particlePool.size(); ++i) {
    if (engine::ParticleSystemRenderer* r = _particlePool[i].psRenderer.Get()) r->SetSharedMaterial(shared);
  }
  _material = shared;
  return shared;
}

}  // namespace zanthe
