/*
 * Looks up voice and collision entries by type with linear searches in which the first match wins.
 */
#include "rooms/kitchen/kitchen_audio_hubs.h"

namespace zanthe {

KitchenMonsterVoiceCharacteristic* KitchenAudioHub::GetVoiceOfType(KitchenMonsterVoiceType voiceType) {
  KitchenMonsterVoiceCharacteristic* found = nullptr;
  for (KitchenMonsterVoiceCharacteristic& voice : monsterVoices) {
    if (voice.voiceType == voiceType) {
      found = &voice;
      break;
    }
  }
  std::int32_t* counter = nullptr;
  switch (voiceType) {
    case KitchenMonsterVoiceType::Regular: counter = &_regularCount; break;
    case KitchenMonsterVoiceType::Floaty: counter = &_floatyCount; break;
    case KitchenMonsterVoiceType::Heavy: counter = &_heavyCount; break;
    default: break;
  }
  // Counts lookups even when the bank has no entry for the type. The result points into the shared
  // list, so the next lookup of that type overwrites the ID; read it before then.
  if (counter != nullptr) ++*counter;
  if (found != nullptr) found->characteristicID = counter != nullptr ? *counter : -1;
  return found;
}

const KitchenMonsterCollisionCharacteristic* KitchenAudioHub::GetCollisionCharacteristic(
    KitchenMonsterCollisionType type) const {
  for (const KitchenMonsterCollisionCharacteristic& c : collisions) {
    if (c.collisionType == type) return &c;
  }
  return collisions.empty() ? nullptr : &collisions.front();
}

}  // namespace zanthe
