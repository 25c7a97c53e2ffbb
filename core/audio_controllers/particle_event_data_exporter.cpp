/*
 * Stores particle reports as flags and a count for another component to poll; nothing here clears
 * the flags, so the reader must.
 */
#include "core/audio_controllers/particle_event_data_exporter.h"

#include <vector>

namespace zanthe {

void ParticleEventDataExporter::Init() {
  AudioController::Init();
  ps = gameObject()->GetComponent<engine::ParticleSystem>();
  _hasInitialized = true;
}

void ParticleEventDataExporter::OnParticleTrigger() {
  engine::ParticleSystem* system = ps.Get();
  if (system == nullptr) return;
  std::vector<engine::Particle> entered;
  // Each report replaces the count rather than adding to it; the particle list itself is
  // discarded.
  nrParticles = system->GetTriggerParticles(engine::ParticleSystemTriggerEventType::Enter, entered);
  if (_hasInitialized) hasTriggered = true;
}

void ParticleEventDataExporter::OnParticleCollision(engine::Object* other) {
  hasCollided = true;
  collisionObject = dynamic_cast<engine::GameObject*>(other);
}

}  // namespace zanthe
