#pragma once
// Scrolls a spline's time offset continuously (the spline applies it only with timeModulus).
#include "core/rails/ferrow_spline.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class AutoIncrementSplineTime : public MasterBehaviour {
  ENGINE_OBJECT(AutoIncrementSplineTime, MasterBehaviour)

 public:
  engine::Handle<FerrowSpline> spline;
  float offsetSpeed = 0.1f;  // spline time per second

  template <class V>
  void Visit(V& v) {
    v("spline", spline);
    v("offsetSpeed", offsetSpeed);
    v("_splineTimeOffset", _splineTimeOffset);
    v("_smoothOffsetSpeed", _smoothOffsetSpeed);
  }

  void Setup() override;
  void Tick() override;

  float splineTimeOffset() const { return _splineTimeOffset; }
  float smoothOffsetSpeed() const { return _smoothOffsetSpeed; }

 private:
  // Authored: where the scroll starts, and a smoothed speed that the set-up replaces by offsetSpeed.
  float _splineTimeOffset = 0.0f;
  float _smoothOffsetSpeed = 0.0f;
};

}  // namespace zanthe
