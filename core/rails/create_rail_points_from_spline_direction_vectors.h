#pragma once
// Turns a spline's look-direction keys into rail camera points: one child per key, placed on
// the spline at the key's time and looking along its direction.
#include "core/rails/ferrow_spline.h"
#include "core/rails/spline_extension_direction_vector.h"
#include "engine/object/behaviour.h"

namespace zanthe {

class CreateRailPointsFromSplineDirectionVectors : public engine::Behaviour {
  ENGINE_OBJECT(CreateRailPointsFromSplineDirectionVectors, engine::Behaviour)

 public:
  engine::Handle<FerrowSpline> spline;
  engine::Handle<SplineExtensionDirectionVector> directionVectors;

  template <class V>
  void Visit(V& v) {
    v("spline", spline);
    v("directionVectors", directionVectors);
  }

 protected:
  void Awake() override;
};

}  // namespace zanthe
