#pragma once
// Sits on a particle system's object and keeps what the system reported (particles entering a
// trigger, particles hitting something) until the room's particle audio plays the sound.
#include "core/audio_controllers/audio_controller.h"
#include "engine/particles/particle_system.h"

namespace zanthe {

class ParticleEventDataExporter : public AudioController {
  ENGINE_OBJECT(ParticleEventDataExporter, AudioController)

 public:
  template <class V>
  void Visit(V&) {}

  bool hasTriggered = false;
  bool hasCollided = false;
  engine::Handle<engine::GameObject> collisionObject;  // the object last hit
  int nrParticles = 0;  // particles that entered a trigger in the last trigger report
  engine::Handle<engine::ParticleSystem> ps;
  bool _hasInitialized = false;

  void Init() override;

  // The particle system's reports, sent to this object by name.
  void OnParticleTrigger();
  void OnParticleCollision(engine::Object* other);

  static void DeclareMethods(engine::MethodTable<ParticleEventDataExporter>& t) {
    t.Add("OnParticleTrigger", &ParticleEventDataExporter::OnParticleTrigger);
    t.Add("OnParticleCollision", &ParticleEventDataExporter::OnParticleCollision);
  }
};

}  // namespace zanthe
