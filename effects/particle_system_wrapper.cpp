/*
 * Drives a tree of particle systems from start values recorded at construction, so scaling does
 * not build on what an earlier call wrote. Play, Emit and SetStartColor act on this system and
 * then pass the same arguments down through subEmitters. Each wrapper decides by its own emission
 * rule, and the engine objects are held by handles that are checked before use.
 */
#include "effects/particle_system_wrapper.h"

#include "engine/math/mathf.h"

namespace zanthe {

ParticleSystemWrapper::ParticleSystemWrapper(engine::ParticleSystem* system,
                                             std::optional<engine::AnimationCurve> rateCurve,
                                             bool isSubEmitterParticleSystem)
    : particleSystem(system), isSubemitterParticle(isSubEmitterParticleSystem) {
  // Made even for a null system, because Emit asks the rule before it looks at the system.
  _emission = EmissionWrapper::ParticleSystemToEmissionWrapper(system, rateCurve);
  if (system == nullptr) return;
  transform = system->transform();
  gameObject = system->gameObject();
  originalRotation = system->transform()->rotation();
  startSizeCurve = MinMaxCurveWrapper(system->main.startSize);
  startSpeedCurve = MinMaxCurveWrapper(system->main.startSpeed);
  // With the shape module off this stays 0, and SetValues then writes a radius of 0 whatever the
  // modifier.
  if (system->shape.enabled) startShapeSize = system->shape.radius;
  const std::vector<engine::ParticleSystem*> below = system->gameObject()->GetComponentsInChildren<engine::ParticleSystem>();
  for (engine::ParticleSystem* other : below) {
    // Wrapping the system itself again would recurse without end.
    if (other == system) continue;
    // The caller's rate curve stays with the top system; those below are built without one. The
    // flag is judged against this system's own list.
    subEmitters.emplace_back(other, std::nullopt, IsSubEmitter(system->subEmitters, other));
  }
}

bool ParticleSystemWrapper::IsSubEmitter(const engine::SubEmittersModule& module, const engine::ParticleSystem* system) {
  return module.Contains(system);
}

void ParticleSystemWrapper::SetValues(float speedModifier, float sizeModifier, float shapeSizeModifier) {
  engine::ParticleSystem* system = particleSystem.Get();
  if (system == nullptr) return;
  system->main.startSpeed = startSpeedCurve.Get(speedModifier);
  system->main.startSize = startSizeCurve.Get(sizeModifier);
  system->shape.radius = startShapeSize * shapeSizeModifier;
}

void ParticleSystemWrapper::Play(float rateModifier, float speedModifier, float sizeModifier, float shapeSizeModifier) {
  // Particles take their start values when they are born, so these must be set before Emit.
  // Sub-emitters get them too, though their particles are spawned by the engine.
  SetValues(speedModifier, sizeModifier, shapeSizeModifier);
  engine::ParticleSystem* system = particleSystem.Get();
  if (system != nullptr && !isSubemitterParticle) {
    system->Emit(engine::Mathf::RoundToInt(_emission->EmissionRateValue(rateModifier)));
  }
  for (ParticleSystemWrapper& sub : subEmitters) sub.Play(rateModifier, speedModifier, sizeModifier, shapeSizeModifier);
}

void ParticleSystemWrapper::Emit(float rateModifier, float speedModifier, float sizeModifier, float shapeSizeModifier) {
  if (_emission->ShouldEmit(rateModifier)) {
    SetValues(speedModifier, sizeModifier, shapeSizeModifier);
    engine::ParticleSystem* system = particleSystem.Get();
    if (system != nullptr && !isSubemitterParticle) system->Emit(1);
  }
  // Runs even when this system was not due, since each one below has its own rule.
  for (ParticleSystemWrapper& sub : subEmitters) sub.Emit(rateModifier, speedModifier, sizeModifier, shapeSizeModifier);
}

void ParticleSystemWrapper::Emit(const engine::Vector3& position, const engine::Quaternion& rotation) {
  if (engine::Transform* t = transform.Get()) t->SetPositionAndRotation(position, rotation);
  // Modifiers of 1 put the authored speed, size and radius back when the rule is due, undoing
  // earlier scaling.
  Emit(1.0f, 1.0f, 1.0f, 1.0f);
}

bool ParticleSystemWrapper::IsPlaying() const {
  const engine::ParticleSystem* system = particleSystem.Get();
  if (system != nullptr && system->isPlaying()) return true;
  for (const ParticleSystemWrapper& sub : subEmitters) {
    if (sub.IsPlaying()) return true;
  }
  return false;
}

void ParticleSystemWrapper::SetStartColor(const engine::Color& color, float blendAmount) {
  if (engine::ParticleSystem* system = particleSystem.Get()) {
    // The blend starts from the present colour, not the authored one, so calls add up: from a
    // single colour, 0.5 twice ends 75 percent of the way.
    const engine::Color now = system->main.startColor.CurrentValue();
    system->main.startColor = engine::MinMaxGradient(engine::Color::Lerp(now, color, blendAmount));
  }
  for (ParticleSystemWrapper& sub : subEmitters) sub.SetStartColor(color, blendAmount);
}

void ParticleSystemWrapper::Reset() {
  engine::GameObject* object = gameObject.Get();
  if (object == nullptr) return;
  object->SetActive(false);
  object->SetActive(true);
}

void ParticleSystemWrapper::SetRotation(const engine::Quaternion& topRotation, const engine::Quaternion&) {
  // The top goes first because turning it carries the systems below along; the loop then puts them
  // back to the world rotations they had when wrapped.
  if (engine::Transform* t = transform.Get()) t->SetRotation(topRotation);
  for (ParticleSystemWrapper& sub : subEmitters) {
    if (engine::Transform* t = sub.transform.Get()) t->SetRotation(sub.originalRotation);
  }
}

}  // namespace zanthe
