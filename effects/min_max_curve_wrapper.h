#pragma once
// A particle value (start size, start speed) that is scaled again and again, always from the
// values it was authored with.
#include "engine/math/min_max_curve.h"

namespace zanthe {

class MinMaxCurveWrapper {
 public:
  MinMaxCurveWrapper() = default;
  explicit MinMaxCurveWrapper(const engine::MinMaxCurve& authored);

  engine::MinMaxCurve curve;

  // Constants become the authored constants times `multiplier`; curves take it as their
  // multiplier. The stored curve changes and a copy is returned.
  engine::MinMaxCurve Get(float multiplier);

 private:
  float _originalConstant = 0.0f;
  float _originalConstantMax = 0.0f;
};

}  // namespace zanthe
