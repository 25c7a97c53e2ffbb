#pragma once
// Sounds for particles near the player: a collision effect when a group's particles hit
// something, and one trigger effect per particle that entered a trigger, each only within
// maxAudibleDistance of the player along world x.
#include <vector>

#include "core/audio_controllers/audio_controller.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_system.h"
#include "kits/audio/sa_effect.h"

namespace zanthe {

struct ParticleSoundGroup {
  engine::Handle<engine::ParticleSystem> particleSystem;
  bool playOnEnterTrigger = false;
  engine::Handle<SAEffect> playOnTriggersEffect;
  bool playOnCollision = false;
  engine::Handle<SAEffect> playOnCollisionEffect;

  template <class V>
  void Visit(V& v) {
    v("particleSystem", particleSystem);
    v("playOnEnterTrigger", playOnEnterTrigger);
    v("playOnTriggersEffect", playOnTriggersEffect);
    v("playOnCollision", playOnCollision);
    v("playOnCollisionEffect", playOnCollisionEffect);
  }
};

class ParticleAudioController : public AudioController {
  ENGINE_OBJECT(ParticleAudioController, AudioController)

 public:
  float maxAudibleDistance = 7.0f;
  std::vector<ParticleSoundGroup> particleGroup;
  engine::Handle<engine::Transform> playerTransform;  // found at setup

  template <class V>
  void Visit(V& v) {
    v("maxAudibleDistance", maxAudibleDistance);
    v("particleGroup", particleGroup);
  }

  void Setup() override;
  // A group whose system has no exporter ends this frame's pass: later groups wait too.
  void Tick() override;

 private:
  // Without a player nothing is in range.
  bool InRange(const engine::Transform& emitter) const;
};

}  // namespace zanthe
