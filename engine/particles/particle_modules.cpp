/*
 * Reads and edits the particle settings that need more than a plain assignment. The two multiplier
 * functions give each curve mode a single scale, and the burst counts build on the reading one to
 * get whole numbers. Lists are guarded by index: a bad one reads as null or changes nothing, and
 * SetCollider also logs it.
 */
#include "engine/particles/particle_modules.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/component.h"
#include "engine/particles/particle_system.h"

namespace engine {

float CurveMultiplier(const MinMaxCurve& curve) {
  switch (curve.mode) {
    case ParticleSystemCurveMode::Constant: return curve.constant;
    case ParticleSystemCurveMode::TwoConstants: return curve.constantMax;
    case ParticleSystemCurveMode::Curve:
    case ParticleSystemCurveMode::TwoCurves: return curve.curveMultiplier;
  }
  return curve.constant;
}

void SetCurveMultiplier(MinMaxCurve& curve, float value) {
  switch (curve.mode) {
    case ParticleSystemCurveMode::Constant: curve.constant = value; return;
    case ParticleSystemCurveMode::TwoConstants: {
      // Both ends keep their ratio; from a zero maximum the range collapses onto the value.
      const float ratio = curve.constantMax != 0.0f ? curve.constantMin / curve.constantMax : 1.0f;
      curve.constantMax = value;
      curve.constantMin = value * ratio;
      return;
    }
    case ParticleSystemCurveMode::Curve:
    case ParticleSystemCurveMode::TwoCurves: curve.curveMultiplier = value; return;
  }
}

int ParticleBurst::minCount() const {
  // The two constants may be stored in either order, so 5 and 2 still give a minimum of 2. Other
  // modes give the same number for minimum and maximum, and negatives count as 0.
  const float v = count.mode == ParticleSystemCurveMode::TwoConstants ? std::min(count.constantMin, count.constantMax)
                                                                       : CurveMultiplier(count);
  return std::max(0, Mathf::RoundToInt(v));
}

int ParticleBurst::maxCount() const {
  const float v = count.mode == ParticleSystemCurveMode::TwoConstants ? std::max(count.constantMin, count.constantMax)
                                                                       : CurveMultiplier(count);
  return std::max(0, Mathf::RoundToInt(v));
}

void ParticleBurst::SetMinCount(int n) {
  // A burst without a range gets one whose other end is its present count: a constant 30 with
  // minimum 10 becomes 10..30. maxCount() is read before count is replaced.
  if (count.mode != ParticleSystemCurveMode::TwoConstants) count = MinMaxCurve(n, static_cast<float>(maxCount()));
  count.constantMin = static_cast<float>(n);
}

void ParticleBurst::SetMaxCount(int n) {
  if (count.mode != ParticleSystemCurveMode::TwoConstants) count = MinMaxCurve(static_cast<float>(minCount()), n);
  count.constantMax = static_cast<float>(n);
}

void TriggerModule::SetCollider(int index, Component* collider) {
  if (index < 0 || index >= kMaxColliders) {
    Debug::LogError("ParticleSystem trigger: collider index " + std::to_string(index) + " is outside 0.." +
                    std::to_string(kMaxColliders - 1));
    return;
  }
  // Setting index 3 in an empty list makes four slots, the first three holding empty handles. The
  // limit of 32 matches the bits of a particle's insideTriggers_.
  if (static_cast<int>(colliders.size()) <= index) colliders.resize(index + 1);
  colliders[index] = Handle<Component>(collider);
}

Component* TriggerModule::GetCollider(int index) const {
  return index >= 0 && index < colliderCount() ? colliders[index].Get() : nullptr;
}

ParticleSystem* SubEmittersModule::GetSubEmitterSystem(int index) const {
  return index >= 0 && index < subEmittersCount() ? subEmitters[index].system.Get() : nullptr;
}

void SubEmittersModule::AddSubEmitter(ParticleSystem* system, ParticleSystemSubEmitterType type) {
  if (system != nullptr) subEmitters.push_back({Handle<ParticleSystem>(system), type});
}

void SubEmittersModule::RemoveSubEmitter(int index) {
  // Later entries move down by one, so indices held from before no longer match.
  if (index >= 0 && index < subEmittersCount()) subEmitters.erase(subEmitters.begin() + index);
}

bool SubEmittersModule::Contains(const ParticleSystem* system) const {
  return system != nullptr &&
         std::any_of(subEmitters.begin(), subEmitters.end(), [&](const SubEmitter& s) { return s.system.Refers(system); });
}

}  // namespace engine
