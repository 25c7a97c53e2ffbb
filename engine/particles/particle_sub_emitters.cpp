// Sub-emitters: the systems a system lists are spawned at its particles' births, collisions and
// deaths instead of emitting by themselves.
#include <algorithm>

#include "engine/particles/particle_system.h"

namespace engine {

void ParticleSystem::MarkSubEmitters(const std::vector<ParticleSystem*>& systems) {
  for (ParticleSystem* s : systems) {
    if (s != nullptr) s->isSubEmitter_ = false;
  }
  for (ParticleSystem* s : systems) {
    if (s == nullptr || !s->subEmitters.enabled || !s->isActiveAndEnabled()) continue;
    for (const SubEmitter& sub : s->subEmitters.subEmitters) {
      if (ParticleSystem* listed = sub.system.Get(); listed != nullptr && listed != s) listed->isSubEmitter_ = true;
    }
  }
}

void ParticleSystem::SpawnSubEmitters(ParticleSystemSubEmitterType type, const Vector3& worldPosition) {
  if (spawning_) return;
  spawning_ = true;
  Handle<ParticleSystem> self(this);
  // A copy: a spawned system's own callbacks may change this list.
  const std::vector<SubEmitter> listed = subEmitters.subEmitters;
  for (const SubEmitter& sub : listed) {
    ParticleSystem* target = sub.system.Get();
    if (sub.type != type || target == nullptr || target == this || target->spawning_) continue;
    if (target->isActiveAndEnabled()) target->EmitAsSubEmitter(worldPosition);
  }
  if (self) spawning_ = false;
}

void ParticleSystem::EmitAsSubEmitter(const Vector3& worldPosition) {
  EmitParams params;
  params.position = FromWorld(worldPosition);
  params.applyShapeToPosition = true;
  if (emission.bursts.empty()) {
    Emit(params, 1);
    return;
  }
  for (const ParticleBurst& b : emission.bursts) Emit(params, BurstCount(b, 0.0f));
}

}  // namespace engine
