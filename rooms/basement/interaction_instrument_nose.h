#pragma once
// The nose, pulled like an ear: the longer it is held the deeper the flange, and the pull
// turns the whole head the other way.
#include "engine/math/animation_curve.h"
#include "rooms/basement/interaction_instrument_drag.h"

namespace zanthe {

class InteractionInstrumentNose : public InteractionInstrumentDrag {
  ENGINE_OBJECT(InteractionInstrumentNose, InteractionInstrumentDrag)

 public:
  engine::Handle<BoneControllerObject> headRotationController;
  engine::AnimationCurve headRotationCurveX;
  engine::AnimationCurve headRotationCurveY;

  template <class V>
  void Visit(V& v) {
    InteractionInstrumentDrag::Visit(v);
    v("headRotationController", headRotationController);
    v("headRotationCurveX", headRotationCurveX);
    v("headRotationCurveY", headRotationCurveY);
  }

  void OnTouchEnd() override;
  void FrameLateUpdate() override;

  engine::Vector3 _headRotationSmooth;
  float _touchFlangeT = 0.0f;

 private:
  float _xValSmooth = 0.0f;
  float _yValSmooth = 0.0f;
  float _extraFlange = 0.0f;
};

}  // namespace zanthe
