#pragma once
// A curve over a span of spline time; 0 outside the span.
#include "core/rails/spline_extension.h"
#include "engine/math/animation_curve.h"

namespace zanthe {

class SplineExtensionValueCurve : public SplineExtension {
  ENGINE_OBJECT(SplineExtensionValueCurve, SplineExtension)

 public:
  // Read over 0..1 across the span; flat zero by default.
  engine::AnimationCurve valueCurve{engine::Keyframe(0.0f, 0.0f), engine::Keyframe(1.0f, 0.0f)};
  float startTime = 0.0f;
  float endTime = 1.0f;

  template <class V>
  void Visit(V& v) {
    SplineExtension::Visit(v);
    v("valueCurve", valueCurve);
    v("startTime", startTime);
    v("endTime", endTime);
  }

  bool IsWithin(float t) const { return startTime <= t && t <= endTime; }
  // On a looped spline t wraps once into 0..1. A span of zero length reads the curve's start.
  float Evaluate(float t) const;
};

}  // namespace zanthe
