/*
 * Measures world positions against a span of spline time by finding the closest point on the
 * spline. The position overloads apply the radius and then hand the closest time to the overloads
 * that take a time.
 */
#include "core/rails/spline_extension_trigger_area.h"

#include "engine/math/mathf.h"

namespace zanthe {

namespace {
constexpr int kPrecisionSteps = 10;
}

bool SplineExtensionTriggerArea::IsWithinArea(const engine::Vector3& worldPosition) {
  FerrowSpline* target = spline.Get();
  if (target == nullptr) return false;
  const SplinePositionTime closest = target->ClosestSplinePositionAndTime(worldPosition, kPrecisionSteps);
  const bool near = !useRadius || engine::Vector3::Distance(closest.position, worldPosition) <= radius;
  return near && IsWithinArea(closest.time);
}

float SplineExtensionTriggerArea::Evaluate(const engine::Vector3& worldPosition) {
  FerrowSpline* target = spline.Get();
  if (target == nullptr) return 0.0f;
  if (useRadius) {
    const engine::Vector3 closest = target->ClosestPointFromPosition(worldPosition, kPrecisionSteps);
    if (engine::Vector3::Distance(closest, worldPosition) > radius) return 0.0f;
  }
  return Evaluate(target->ClosestTimeFromPoint(worldPosition, kPrecisionSteps));
}

float SplineExtensionTriggerArea::Evaluate(float splineTime) const {
  const float span = endTime - startTime;
  if (span == 0.0f) return splineTime >= startTime ? 1.0f : 0.0f;
  // With a span from 0.2 to 0.6, time 0.3 gives 0.1 / 0.4 = 0.25; times before or after the span
  // clamp to 0 or 1.
  return engine::Mathf::Clamp01((splineTime - startTime) / span);
}

}  // namespace zanthe
