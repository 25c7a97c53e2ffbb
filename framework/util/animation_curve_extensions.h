#pragma once
// A curve's duration is the time of its last key; a curve without keys has 0 everywhere.
#include "engine/math/animation_curve.h"

namespace zanthe {

struct AnimationCurveExtensions {
  static float Duration(const engine::AnimationCurve& curve) {
    return curve.length() == 0 ? 0.0f : curve.keys().back().time;
  }
  static float StartValue(const engine::AnimationCurve& curve) {
    return curve.length() == 0 ? 0.0f : curve.keys().front().value;
  }
  static float EndValue(const engine::AnimationCurve& curve) {
    return curve.length() == 0 ? 0.0f : curve.keys().back().value;
  }
};

}  // namespace zanthe
