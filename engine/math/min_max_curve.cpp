/*
 * Turns a curve or gradient setting into one value, with mode deciding which fields are read. time
 * positions the sample along curves and gradients, while lerpFactor blends between the two ends of
 * a pair.
 */
#include "engine/math/min_max_curve.h"

#include "engine/math/mathf.h"

namespace engine {

float MinMaxCurve::Evaluate(float time, float lerpFactor) const {
  switch (mode) {
    case ParticleSystemCurveMode::Constant:
      return constant;
    case ParticleSystemCurveMode::TwoConstants:
      return Mathf::Lerp(constantMin, constantMax, lerpFactor);
    case ParticleSystemCurveMode::Curve:
      return curve.Evaluate(time) * curveMultiplier;
    case ParticleSystemCurveMode::TwoCurves:
      return Mathf::Lerp(curveMin.Evaluate(time), curveMax.Evaluate(time), lerpFactor) *
             curveMultiplier;
  }
  // Reached only when mode holds a value outside the listed cases.
  return constant;
}

Color MinMaxGradient::Evaluate(float time, float lerpFactor) const {
  switch (mode) {
    case ParticleSystemGradientMode::Color:
      return color;
    case ParticleSystemGradientMode::TwoColors:
      return Color::Lerp(colorMin, colorMax, lerpFactor);
    case ParticleSystemGradientMode::Gradient:
      return gradient.Evaluate(time);
    case ParticleSystemGradientMode::TwoGradients:
      return Color::Lerp(gradientMin.Evaluate(time), gradientMax.Evaluate(time), lerpFactor);
    case ParticleSystemGradientMode::RandomColor:
      // Here lerpFactor is the position along the gradient and time is not used.
      return gradient.Evaluate(lerpFactor);
  }
  return color;
}

}  // namespace engine
