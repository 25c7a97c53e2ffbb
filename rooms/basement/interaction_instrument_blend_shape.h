#pragma once
// A cheek or a mouth corner: a finger moves it along its axes within its clamps, which drives
// its bone's blend shapes; its mirror partner follows it, and it lets go of its finger as soon
// as the part that works against it is pulled.
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "rooms/basement/interaction_instrument.h"

namespace zanthe {

class InteractionInstrumentBlendShape : public InteractionInstrument {
  ENGINE_OBJECT(InteractionInstrumentBlendShape, InteractionInstrument)

 public:
  enum class MoveAxis : int { All = 0, X = 1, Y = 2, None = 3 };
  ENGINE_NESTED_ENUM_NAMES(MoveAxis, {MoveAxis::All, "All"}, {MoveAxis::X, "X"}, {MoveAxis::Y, "Y"},
                           {MoveAxis::None, "None"})

  MoveAxis moveAxis = MoveAxis::X;
  engine::AnimationCurve axisBlendValue;
  engine::Vector2 movementClamp{-1.0f, 1.0f};  // min and max, for x and for y
  engine::Handle<InteractionInstrumentBlendShape> interactionInstrumentPair;
  engine::Handle<InteractionInstrumentBlendShape> antiEffect;
  float repositionAmount = 1.0f;
  float repositionClamp = 1.0f;
  bool alwaysReturnToInitialPosition = false;
  float transformReturnSpeed = 8.0f;
  engine::AnimationCurve tapCurve;

  template <class V>
  void Visit(V& v) {
    InteractionInstrument::Visit(v);
    v("moveAxis", moveAxis);
    v("axisBlendValue", axisBlendValue);
    v("movementClamp", movementClamp);
    v("interactionInstrumentPair", interactionInstrumentPair);
    v("antiEffect", antiEffect);
    v("repositionAmount", repositionAmount);
    v("repositionClamp", repositionClamp);
    v("alwaysReturnToInitialPosition", alwaysReturnToInitialPosition);
    v("transformReturnSpeed", transformReturnSpeed);
    v("tapCurve", tapCurve);
  }

  void Initialize() override;
  void OnTouchStart() override;
  void OnTap() override;
  void FrameLateUpdate() override;
  void BrainReset() override;

  void SetTouchRepositioning(const engine::Vector3& v) { _touchRepositioning = v; }
  const engine::Vector3& GetTouchRepositioning() const { return _touchRepositioning; }
  // The bone's blend amount; kept here too, for a head without a rig.
  float AmountRepositioned() const;
  void SetAmountRepositioned(float amount);

  float timeOfTouch = -1.0f;

 private:
  engine::Vector3 AxisMotion(const engine::Vector3& motion) const;
  void Hold(float dt, float wobble);
  void LetGoForAntiEffect();

  engine::Vector3 _touchRepositioning;
  engine::Vector3 _touchRepositioningOnStartTouch;
  engine::Vector3 _initLocalPosition;
  engine::Vector3 _previousTouchWorldPos;
  engine::Vector3 _initTouchTransLocalPosition;
  bool _returnOnTap = false;
  float _moveOnTapTime = 0.0f;
  float _amountRepositioned = 0.0f;
};

}  // namespace zanthe
