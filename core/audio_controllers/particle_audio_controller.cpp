/*
 * Polls the flags that each group's exporter raises and turns them into one-shot effects, clearing
 * a flag once its sound has played so that one report is not heard again. The exporter's own
 * transform gives the place of the sound.
 */
#include "core/audio_controllers/particle_audio_controller.h"

#include <cmath>

#include "core/audio_controllers/particle_event_data_exporter.h"
#include "core/character/character.h"
#include "engine/loop/runtime.h"
#include "kits/audio/audio_manager.h"

namespace zanthe {

void ParticleAudioController::Setup() {
  AudioController::Setup();
  const auto players = engine::Runtime::Current().FindObjectsOfType<Character>();
  if (!players.empty()) playerTransform = players.front()->transform();
}

// Height and depth are ignored and the limit is inclusive: at the default 7, a player at x 2 hears
// an emitter at x 9 but not one at 9.5.
bool ParticleAudioController::InRange(const engine::Transform& emitter) const {
  const engine::Transform* player = playerTransform.Get();
  return player != nullptr && std::abs(player->position().x - emitter.position().x) <= maxAudibleDistance;
}

void ParticleAudioController::Tick() {
  for (ParticleSoundGroup& group : particleGroup) {
    engine::ParticleSystem* system = group.particleSystem.Get();
    ParticleEventDataExporter* exporter =
        system != nullptr ? system->gameObject()->GetComponent<ParticleEventDataExporter>() : nullptr;
    if (exporter == nullptr) return;
    const engine::Transform& at = *exporter->transform();
    // A collision out of range keeps its flag, so it sounds when the player comes near.
    if (group.playOnCollision && exporter->hasCollided && group.playOnCollisionEffect && InRange(at)) {
      AudioManager::PlayEffect(group.playOnCollisionEffect.Get(), 0.0f);
      exporter->hasCollided = false;
    }
    if (group.playOnEnterTrigger && exporter->hasTriggered) {
      for (int i = 0; i < exporter->nrParticles; ++i) {
        if (!group.playOnTriggersEffect || !InRange(at)) continue;
        AudioManager::PlayEffect(group.playOnTriggersEffect.Get(), 0.0f);
        exporter->hasTriggered = false;
      }
    }
  }
}

}  // namespace zanthe
