#pragma once
// Data hung on a spline by spline time. The scene sets `spline`; Init is for tools.
#include "core/rails/ferrow_spline.h"
#include "engine/object/behaviour.h"

namespace zanthe {

class SplineExtension : public engine::Behaviour {
  ENGINE_OBJECT(SplineExtension, engine::Behaviour)

 public:
  engine::Handle<FerrowSpline> spline;

  template <class V>
  void Visit(V& v) {
    v("spline", spline);
  }

  // Stores the spline and registers with it.
  virtual void Init(FerrowSpline* target) {
    spline = target;
    if (target != nullptr) target->RegisterSplineExtension(this);
  }
  virtual void RefreshFromSpline() {}
};

}  // namespace zanthe
