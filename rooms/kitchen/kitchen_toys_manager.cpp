/*
 * Refills a budget of collision sounds about once a second, and answers which toy a collider
 * belongs to from a cache, so repeated contacts skip the component lookup.
 */
#include "rooms/kitchen/kitchen_toys_manager.h"
#include "rooms/kitchen/kitchen_all.h"

#include "engine/base/time.h"
#include "kits/audio/audio_manager.h"
#include "rooms/kitchen/kitchen_toy.h"

namespace zanthe {

void KitchenToysManager::Tick() {
  _resetCollisionCounterTimer -= engine::Time::deltaTime();
  if (_resetCollisionCounterTimer < 0.0f) {
    _availableCollisions = MAX_COLLISIONS_PER_SECOND;
    // The timer restarts at a full second instead of adding one, so refills are never less than a
    // second apart, even after a long frame.
    _resetCollisionCounterTimer = 1.0f;
  }
}

KitchenToy* KitchenToysManager::GetToy(engine::Collider2D* collider) {
  if (collider == nullptr) return nullptr;
  const engine::InstanceId id = collider->GetInstanceID();
  auto it = _cachedColliders.find(id);
  if (it == _cachedColliders.end()) {
    it = _cachedColliders.emplace(id, collider->gameObject()->GetComponent<KitchenToy>()).first;
  }
  return it->second.Get();
}

bool KitchenToysManager::PlayLimitedCollisionEffect(SAEffect* effect, float volume, const engine::Vector3& position) {
  if (_availableCollisions <= 0) return false;
  --_availableCollisions;
  AudioManager::PlayEffect(effect, position, volume);
  return true;
}

}  // namespace zanthe
