/*
 * Advances a wrapping time offset at an eased speed and writes it to the spline on each tick.
 */
#include "core/rails/auto_increment_spline_time.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"

namespace zanthe {

void AutoIncrementSplineTime::Setup() { _smoothOffsetSpeed = offsetSpeed; }

void AutoIncrementSplineTime::Tick() {
  const float dt = engine::Time::deltaTime();
  // Closes part of the gap each tick, so a change to offsetSpeed at run time eases in.
  _smoothOffsetSpeed = engine::Mathf::Lerp(_smoothOffsetSpeed, offsetSpeed, dt * 4.0f);
  // 0.98 plus 0.05 wraps to 0.03; with a negative speed the result can be negative, since fmod
  // keeps the sign.
  _splineTimeOffset = std::fmod(_splineTimeOffset + dt * _smoothOffsetSpeed, 1.0f);
  if (FerrowSpline* target = spline.Get()) target->timeOffset = _splineTimeOffset;
}

}  // namespace zanthe
