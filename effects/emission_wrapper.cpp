/*
 * Decides when a wrapped particle system is due its next particle and at what rate.
 * ParticleSystemToEmissionWrapper picks a time or a distance rule, with or without a curve, and
 * initialises it. In those rules ShouldEmit compares the time or distance gathered since the last
 * emission with the gap that EmissionRateValue gives. The curved rules override only the rate, so
 * they share the due test of their plain bases.
 */
#include "effects/emission_wrapper.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/transform.h"

namespace zanthe {

void EmissionWrapper::Init(engine::ParticleSystem* system, float value, std::optional<engine::AnimationCurve> curve) {
  particleSystem = system;
  emissionRateValue = value;
  emissionRateCurve = std::move(curve);
}

bool EmissionWrapper::ShouldEmit(float) { return false; }

float EmissionWrapper::EmissionRateValue(float rateModifier) { return emissionRateValue * rateModifier; }

// A true answer restarts the wait from now, so time beyond the gap is not carried over. At a rate
// of 4 the gap is 0.25 seconds.
bool TimeValueEmission::ShouldEmit(float rateModifier) {
  const float now = engine::Time::time();
  if (!(now - lastEmitTime > 1.0f / EmissionRateValue(rateModifier))) return false;
  lastEmitTime = now;
  return true;
}

float TimeCurveEmission::EmissionRateValue(float rateModifier) {
  const float at = engine::Mathf::Repeat(engine::Time::time(), 1.0f);
  return (emissionRateCurve ? emissionRateCurve->Evaluate(at) : 0.0f) * rateModifier;
}

bool DistanceValueEmission::ShouldEmit(float rateModifier) {
  engine::ParticleSystem* system = particleSystem.Get();
  if (system == nullptr) return false;
  const engine::Vector3 here = system->transform()->position();
  const float moved = engine::Vector3::Distance(here, prevPos);
  distance += moved;
  totalDistance += moved;
  prevPos = here;
  if (!(distance > 1.0f / EmissionRateValue(rateModifier))) return false;
  distance = 0.0f;
  return true;
}

float DistanceCurveEmission::EmissionRateValue(float rateModifier) {
  // ShouldEmit adds the latest move before asking for the rate and sets the distance to 0 when it
  // emits, so the curve starts over there. A distance of 2.25 reads it at 0.25.
  const float at = engine::Mathf::Repeat(distance, 1.0f);
  return (emissionRateCurve ? emissionRateCurve->Evaluate(at) : 0.0f) * rateModifier;
}

namespace {

float AuthoredRate(const engine::ParticleSystem& system) {
  const float rate = engine::CurveMultiplier(system.emission.rateOverTime);
  // A rate of 0 falls back to the first burst: counts of 3 and 6 average 4.5, which gives 4.
  if (rate != 0.0f || system.emission.bursts.empty()) return rate;
  const engine::ParticleBurst& first = system.emission.bursts.front();
  return engine::Mathf::Floor(static_cast<float>(first.maxCount() + first.minCount()) * 0.5f);
}

template <class Curved, class Plain>
std::unique_ptr<EmissionWrapper> Pick(bool curved) {
  if (curved) return std::make_unique<Curved>();
  return std::make_unique<Plain>();
}

}  // namespace

std::unique_ptr<EmissionWrapper> EmissionWrapper::ParticleSystemToEmissionWrapper(
    engine::ParticleSystem* system, const std::optional<engine::AnimationCurve>& rateCurve) {
  // The base rule is never due, so callers get a usable object even without a system.
  if (system == nullptr) return std::make_unique<EmissionWrapper>();
  const float value = rateCurve ? 1.0f : AuthoredRate(*system);
  const bool byDistance = system->emission.rateOverDistanceMultiplier() != 0.0f;
  std::unique_ptr<EmissionWrapper> rule =
      byDistance ? Pick<DistanceCurveEmission, DistanceValueEmission>(rateCurve.has_value())
                 : Pick<TimeCurveEmission, TimeValueEmission>(rateCurve.has_value());
  rule->Init(system, value, rateCurve);
  return rule;
}

}  // namespace zanthe
