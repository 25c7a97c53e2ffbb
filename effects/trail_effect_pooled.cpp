/*
 * Init fills the pool and notes each copy's trail time; GetNext then walks the pool in a ring.
 * Once every copy has been handed out, the next call takes back the one given longest ago.
 */
#include "effects/trail_effect_pooled.h"

#include "effects/effect_pools.h"

namespace zanthe {

void TrailReferences::Stop() {
  // GetNext does not undo this, so a stopped copy needs RestoreInitTime before it draws again.
  if (engine::TrailRenderer* trail = trailRenderer.Get()) trail->time = 0.0f;
}

void TrailReferences::RestoreInitTime() {
  if (engine::TrailRenderer* trail = trailRenderer.Get()) trail->time = _initTime;
}

void TrailEffectPooled::Init(engine::Transform* parentTransform) {
  for (engine::GameObject* copy : effect_pools::MakeCopies(trailReference.Get(), parentTransform, poolAmount, effectName)) {
    TrailReferences ref;
    ref.trailRenderer = copy->GetComponent<engine::TrailRenderer>();
    ref.transform = copy->transform();
    ref.gameObject = copy;
    if (const engine::TrailRenderer* trail = ref.trailRenderer.Get()) ref._initTime = trail->time;
    _trailPool.push_back(ref);
  }
}

TrailReferences* TrailEffectPooled::GetNext(engine::Transform* parent) {
  if (_trailPool.empty()) return nullptr;
  TrailReferences& ref = _trailPool[static_cast<std::size_t>(_poolIndex)];
  if (engine::TrailRenderer* trail = ref.trailRenderer.Get()) trail->Clear();
  if (engine::Transform* t = ref.transform.Get()) {
    t->SetParent(parent);
    t->SetLocalPosition(engine::Vector3::Zero());
  }
  if (engine::GameObject* object = ref.gameObject.Get()) object->SetActive(true);
  // With 5 copies the index runs from 0 to 4 and then returns to 0.
  _poolIndex = (_poolIndex + 1) % static_cast<int>(_trailPool.size());
  return &ref;
}

}  // namespace zanthe
