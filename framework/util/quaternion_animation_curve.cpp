/*
 * Samples three Euler-angle curves at one time, applies the caller's sign to the flagged axes and
 * builds one quaternion from the results. An infinite time is first made finite from the cached
 * duration.
 */
#include "framework/util/quaternion_animation_curve.h"

#include <algorithm>
#include <cmath>

#include "framework/util/animation_curve_extensions.h"

namespace zanthe {
namespace {

float Axis(const engine::AnimationCurve& curve, float t, bool alternate, float sign) {
  if (curve.length() == 0) return 0.0f;
  const float value = curve.Evaluate(t);
  return alternate ? value * sign : value;
}

}  // namespace

engine::Quaternion QuaternionAnimationCurve::Evaluate(float t, float sign) {
  if (std::isinf(t)) t = (t > 0.0f ? 2.0f : -2.0f) * GetDuration();
  return engine::Quaternion::Euler(Axis(x, t, alternateSignX, sign), Axis(y, t, alternateSignY, sign),
                                   Axis(z, t, alternateSignZ, sign));
}

float QuaternionAnimationCurve::GetDuration() {
  // The initial -1 means not yet computed, so keys edited after the first call leave the result
  // unchanged.
  if (_duration < 0.0f) {
    _duration = std::max({AnimationCurveExtensions::Duration(x),
                          AnimationCurveExtensions::Duration(y),
                          AnimationCurveExtensions::Duration(z)});
  }
  return _duration;
}

}  // namespace zanthe
