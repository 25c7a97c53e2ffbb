#pragma once
// A part pulled out of the head on a finger (an ear): the pull's length plays the first two
// values up to `repositionClamp`, and past it, up to `touchDragMaxClamp`, the third value and
// its notes. Let go, it springs back to the edge of the first range, or home after a tap.
#include "engine/math/vector3.h"
#include "rooms/basement/basement_head_link.h"
#include "rooms/basement/interaction_instrument.h"

namespace zanthe {

class InteractionInstrumentDrag : public InteractionInstrument, public IOverStretch {
  ENGINE_OBJECT(InteractionInstrumentDrag, InteractionInstrument)

 public:
  float repositionAmount = 1.0f;
  float repositionClamp = 1.0f;
  float touchDragMaxClamp = 2.0f;
  bool alwaysReturnToInitialPosition = false;
  float transformReturnSpeed = 6.0f;
  engine::Vector3 tapMoveDirection = engine::Vector3::Up();
  engine::AnimationCurve tapCurve;

  template <class V>
  void Visit(V& v) {
    InteractionInstrument::Visit(v);
    v("repositionAmount", repositionAmount);
    v("repositionClamp", repositionClamp);
    v("touchDragMaxClamp", touchDragMaxClamp);
    v("alwaysReturnToInitialPosition", alwaysReturnToInitialPosition);
    v("transformReturnSpeed", transformReturnSpeed);
    v("tapMoveDirection", tapMoveDirection);
    v("tapCurve", tapCurve);
  }

  void Initialize() override;
  void OnTouchStart() override;
  void OnTap() override;
  void FrameLateUpdate() override;
  void BrainReset() override;

  engine::Vector3 GetTouchRepositioning() const { return _touchRepositioning; }
  // The pull as a share of the furthest pull.
  float GetRepositionOverMaxClamp() const { return _repositionOverMaxClamp; }
  // The pull over the first range, as the bone controller gets it; also without a rig.
  float AmountRepositioned() const { return _amountRepositioned; }
  float OverStretchAmount() const override { return _repositionOverMaxClamp; }

  bool _returnOnTap = false;

 protected:
  // The pull's length in the bone's plane.
  float PullDistance() const;

  engine::Vector3 _initLocalPosition;
  engine::Vector3 _touchRepositioning;

 private:
  void Pull(float dt);
  void Ease(float dt, const engine::Vector3& wobble, float pull);
  void WriteValues(float pull);

  engine::Vector3 _previousTouchWorldPos;
  engine::Vector3 _repositioningOnTouchStart;
  float _moveOnTapTime = 0.0f;
  float _pullAtTap = 0.0f;
  float _repositionOverMaxClamp = 0.0f;
  float _amountRepositioned = 0.0f;
};

}  // namespace zanthe
