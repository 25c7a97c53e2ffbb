#pragma once
// Emission rules: when a wrapped particle system is due its next single particle, and how many
// particles a burst gives. A rule keeps its own time or distance between calls. A rate of 0
// reads as "never" (1 / 0 is infinite).
#include <memory>
#include <optional>

#include "engine/base/object.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"
#include "engine/particles/particle_system.h"

namespace zanthe {

class EmissionWrapper {
 public:
  virtual ~EmissionWrapper() = default;

  engine::Handle<engine::ParticleSystem> particleSystem;
  float emissionRateValue = 0.0f;  // particles per second, or per unit of distance
  std::optional<engine::AnimationCurve> emissionRateCurve;

  void Init(engine::ParticleSystem* system, float value, std::optional<engine::AnimationCurve> curve);

  virtual bool ShouldEmit(float rateModifier);
  virtual float EmissionRateValue(float rateModifier);

  // The rule a system's authored emission calls for; a rate curve replaces the constant rate.
  static std::unique_ptr<EmissionWrapper> ParticleSystemToEmissionWrapper(
      engine::ParticleSystem* system, const std::optional<engine::AnimationCurve>& rateCurve);
};

// Due once more than 1 / rate seconds of game time have passed since the last emission.
class TimeValueEmission : public EmissionWrapper {
 public:
  float lastEmitTime = 0.0f;
  bool ShouldEmit(float rateModifier) override;
};

// The rate read from the curve over each second of game time.
class TimeCurveEmission : public TimeValueEmission {
 public:
  float EmissionRateValue(float rateModifier) override;
};

// Due once the system has moved more than 1 / rate units since the last emission (counted from
// the world origin before the first call).
class DistanceValueEmission : public EmissionWrapper {
 public:
  float totalDistance = 0.0f;
  float distance = 0.0f;
  engine::Vector3 prevPos;
  bool ShouldEmit(float rateModifier) override;
};

// The rate read from the curve over each unit of distance.
class DistanceCurveEmission : public DistanceValueEmission {
 public:
  float EmissionRateValue(float rateModifier) override;
};

}  // namespace zanthe
