#pragma once
// A span of spline time, optionally limited to a radius around the spline.
#include "core/rails/spline_extension.h"
#include "engine/math/vector3.h"

namespace zanthe {

class SplineExtensionTriggerArea : public SplineExtension {
  ENGINE_OBJECT(SplineExtensionTriggerArea, SplineExtension)

 public:
  float startTime = 0.0f;
  float endTime = 1.0f;
  float radius = 1.0f;  // world units from the closest spline point
  bool useRadius = true;

  template <class V>
  void Visit(V& v) {
    SplineExtension::Visit(v);
    v("startTime", startTime);
    v("endTime", endTime);
    v("radius", radius);
    v("useRadius", useRadius);
  }

  // Without a spline nothing is within the area and every position evaluates 0.
  bool IsWithinArea(const engine::Vector3& worldPosition);
  float Evaluate(const engine::Vector3& worldPosition);
  bool IsWithinArea(float splineTime) const { return startTime <= splineTime && splineTime <= endTime; }
  // Progress through the span, 0..1. A span of zero length gives 1 from its time on.
  float Evaluate(float splineTime) const;
};

}  // namespace zanthe
