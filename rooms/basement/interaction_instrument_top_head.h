#pragma once
// The top of the head, pulled up on a finger. A short pull stretches it; past
// `distanceToDislocate` the scalp comes loose and the brain beneath takes touches until the
// scalp is let go, when it snaps back and the brain lets go too.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"
#include "rooms/basement/interaction_instrument.h"
#include "rooms/basement/interaction_instrument_spin.h"

namespace zanthe {

// One bone the scalp's pull moves, and how far over the pull.
struct MoveBone {
  engine::Handle<BoneControllerObject> boneController;
  engine::AnimationCurve repositionCurve;
  engine::AnimationCurve dislocationWobble;  // over time since the scalp came loose
  float dislocationDuration = 1.0f;
  float dislocationT = 0.0f;
  float currentDislocationWobble = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("boneController", boneController);
    v("repositionCurve", repositionCurve);
    v("dislocationWobble", dislocationWobble);
    v("dislocationDuration", dislocationDuration);
  }

  void Restart() { dislocationT = 0.0f; }
  // Advances the wobble by dt; its present value.
  float Advance(float dt);
  // Moves the bone toward its rest + up x `lift` by `k`.
  void MoveToward(float lift, float k) const;
};

class InteractionInstrumentTopHead : public InteractionInstrument {
  ENGINE_OBJECT(InteractionInstrumentTopHead, InteractionInstrument)

 public:
  float repositionAmount = 1.0f;
  float horizontalMoveMultiplier = 0.5f;
  float repositionClamp = 1.0f;
  float distanceToDislocate = 0.6f;
  MoveBone knotBase;
  MoveBone forehead;
  MoveBone scalp;
  MoveBone brain;
  engine::Handle<InteractionInstrumentSpin> brainInstrument;
  engine::AnimationCurve foreheadStretchSquash;
  engine::Vector3 tapMoveDirection = engine::Vector3::Up();
  engine::AnimationCurve tapCurve;

  template <class V>
  void Visit(V& v) {
    InteractionInstrument::Visit(v);
    v("repositionAmount", repositionAmount);
    v("horizontalMoveMultiplier", horizontalMoveMultiplier);
    v("repositionClamp", repositionClamp);
    v("distanceToDislocate", distanceToDislocate);
    v("knotBase", knotBase);
    v("forehead", forehead);
    v("scalp", scalp);
    v("brain", brain);
    v("brainInstrument", brainInstrument);
    v("foreheadStretchSquash", foreheadStretchSquash);
    v("tapMoveDirection", tapMoveDirection);
    v("tapCurve", tapCurve);
  }

  void Initialize() override;
  void OnTouchStart() override;
  void OnTouchEnd() override;
  void OnTap() override;
  void FrameLateUpdate() override;

  void StartDislocation();
  void EndDislocation();
  bool IsDislocated() const { return _dislocated; }
  // How high the finger has pulled the scalp, in world units.
  float PullHeight() const { return _touchRepositioningWorld.y; }

 private:
  void Pull(float dt, const engine::Vector3& wobble);
  void Loose(float dt, float s);
  void Rest(float dt, const engine::Vector3& wobble);

  engine::Vector3 _touchStartWorldPos;
  engine::Vector3 _previousTouchWorldPos;
  engine::Vector3 _initLocalPosition;
  engine::Vector3 _touchRepositioning;
  engine::Vector3 _touchRepositioningWorld;
  bool _dislocated = false;
  float _moveOnTapTime = -1.0f;
};

}  // namespace zanthe
