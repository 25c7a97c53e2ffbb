/*
 * Keeps the authored constants apart from the curve it hands out, so multipliers never compound: a
 * constant of 2 asked for at 3 and then at 0.5 gives 6 and then 1.
 */
#include "effects/min_max_curve_wrapper.h"

namespace zanthe {

using engine::ParticleSystemCurveMode;

MinMaxCurveWrapper::MinMaxCurveWrapper(const engine::MinMaxCurve& authored) : curve(authored) {
  if (authored.mode == ParticleSystemCurveMode::TwoConstants) {
    _originalConstant = authored.constantMin;
    _originalConstantMax = authored.constantMax;
  } else {
    _originalConstant = authored.constant;
    _originalConstantMax = authored.constant;
  }
}

engine::MinMaxCurve MinMaxCurveWrapper::Get(float multiplier) {
  switch (curve.mode) {
    case ParticleSystemCurveMode::Constant: curve.constant = _originalConstant * multiplier; break;
    case ParticleSystemCurveMode::TwoConstants:
      curve.constantMin = _originalConstant * multiplier;
      curve.constantMax = _originalConstantMax * multiplier;
      break;
    case ParticleSystemCurveMode::Curve:
    // Whatever multiplier the curve was authored with is replaced here, not scaled.
    case ParticleSystemCurveMode::TwoCurves: curve.curveMultiplier = multiplier; break;
  }
  return curve;
}

}  // namespace zanthe
