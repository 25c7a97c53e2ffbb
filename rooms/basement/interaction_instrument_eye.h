#pragma once
// An eye pulled out on its string: pulled to the end of its first range it pops out of its
// socket, and once let go and back inside that range it snaps back in.
#include "engine/math/animation_curve.h"
#include "rooms/basement/interaction_instrument_drag.h"

namespace zanthe {

class IntereactionInstrumentEye : public InteractionInstrumentDrag {
  ENGINE_OBJECT(IntereactionInstrumentEye, InteractionInstrumentDrag)

 public:
  engine::Handle<BoneControllerObject> eyeSocketController;
  engine::AnimationCurve eyeSocketPushCurve;

  template <class V>
  void Visit(V& v) {
    InteractionInstrumentDrag::Visit(v);
    v("eyeSocketController", eyeSocketController);
    v("eyeSocketPushCurve", eyeSocketPushCurve);
  }

  void FrameLateUpdate() override;
  void EyePopOut();
  void EyeSnapBack();
  bool HasPoppedOut() const { return _eyePoppedOut; }
  int PopCount() const { return _pops; }

 private:
  void MoveSocket(float dt, bool outside);
  void ScaleSocket(float dt);

  bool _eyePoppedOut = false;
  float _eyeSocketPushSmoothZ = 0.0f;
  int _pops = 0;

 public:
  SelectionScale _socketScale;  // the socket's own grow, with no beat pulse
};

}  // namespace zanthe
