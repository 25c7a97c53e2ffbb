/*
 * Samples a curve by spline time, wrapping the time first on a looped spline.
 */
#include "core/rails/spline_extension_value_curve.h"

#include <cmath>

namespace zanthe {

float SplineExtensionValueCurve::Evaluate(float t) const {
  const FerrowSpline* owner = spline.Get();
  if (owner != nullptr && owner->loop) {
    // 2.25 becomes 0.25, while exactly 1 stays 1.
    if (t > 1.0f) t = std::fmod(t, 1.0f);
    if (t < 0.0f) t += 1.0f;
  }
  if (!IsWithin(t)) return 0.0f;
  const float span = endTime - startTime;
  return valueCurve.Evaluate(span > 0.0f ? (t - startTime) / span : 0.0f);
}

}  // namespace zanthe
