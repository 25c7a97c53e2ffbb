/*
 * Samples two or three curves at a shared time and returns the values as a vector. The plain
 * evaluations take the time as given and leave the object unchanged, while the normalised ones
 * stretch 0 to 1 over a cached duration.
 */
#include "framework/util/vector_animation_curve.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "framework/util/animation_curve_extensions.h"

namespace zanthe {
namespace {

// sign is a plain factor: -1 mirrors a flagged axis, and 0.5 would halve it.
float Axis(const engine::AnimationCurve& curve, float t, bool alternate, float sign) {
  const float value = curve.Evaluate(t);
  return alternate ? value * sign : value;
}

}  // namespace

engine::Vector2 Vector2AnimationCurve::Evaluate(float t, float sign) const {
  return {Axis(x, t, alternateSignX, sign), Axis(y, t, alternateSignY, sign)};
}

engine::Vector3 Vector2AnimationCurve::EvaluateXYX(float t, float sign) const {
  const engine::Vector2 v = Evaluate(t, sign);
  return {v.x, v.y, v.x};
}

engine::Vector2 Vector2AnimationCurve::EvaluateNormalized(float t, float sign) {
  // Later key edits do not update this cached value, whereas Duration() recomputes.
  if (_duration < 0.0f) _duration = ComputeDuration();
  return Evaluate(engine::Mathf::Clamp01(t) * _duration, sign);
}

float Vector2AnimationCurve::ComputeDuration() const {
  return std::max(AnimationCurveExtensions::Duration(x), AnimationCurveExtensions::Duration(y));
}

engine::Vector3 Vector3AnimationCurve::Evaluate(float t, float sign) const {
  return {Axis(x, t, alternateSignX, sign), Axis(y, t, alternateSignY, sign),
          Axis(z, t, alternateSignZ, sign)};
}

engine::Vector3 Vector3AnimationCurve::EvaluateNormalized(float t, float sign) {
  if (_duration < 0.0f) _duration = ComputeDuration();
  // The axes share one clock: with durations 1, 2 and 2, t = 0.5 reads all three at time 1.
  return Evaluate(engine::Mathf::Clamp01(t) * _duration, sign);
}

float Vector3AnimationCurve::ComputeDuration() const {
  return std::max({AnimationCurveExtensions::Duration(x), AnimationCurveExtensions::Duration(y),
                   AnimationCurveExtensions::Duration(z)});
}

}  // namespace zanthe
