/*
 * Adds up finger motion as a clamped displacement, eases the part's target towards it, and maps
 * its squared length through a curve to the amount given to the bone and the first track.
 * FrameLateUpdate runs the base update first, since that may end the touch. It then computes the
 * amount from the displacement left by the previous frame, copies both to the mirror partner if
 * this part leads, and finally lets go, holds or returns home.
 */
#include "rooms/basement/interaction_instrument_blend_shape.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"

namespace zanthe {
namespace {

constexpr float kAntiEffectThreshold = 0.1f;

}  // namespace

void InteractionInstrumentBlendShape::Initialize() {
  InteractionInstrument::Initialize();
  // The rest position is read after the base call, which decides which bone is moved and may place
  // the own transform.
  _initLocalPosition = TargetPosition();
  _initTouchTransLocalPosition = transform()->localPosition();
}

void InteractionInstrumentBlendShape::OnTouchStart() {
  InteractionInstrument::OnTouchStart();
  // Hold measures from here. A point kept from an earlier touch would make the part jump by the
  // distance between the two fingers.
  _previousTouchWorldPos = WorldTouchPoint();
  _touchRepositioningOnStartTouch = _touchRepositioning;
  if (alwaysReturnToInitialPosition) _touchRepositioning = {};
  timeOfTouch = engine::Time::time();
  _returnOnTap = false;
}

// A tap that barely moved the part sends it home.
void InteractionInstrumentBlendShape::OnTap() {
  // The limit is on the squared length, so it stands for a move of about 0.32.
  if ((_touchRepositioning - _touchRepositioningOnStartTouch).SqrMagnitude() < 0.1f) {
    _touchRepositioning = {};
    _returnOnTap = true;
  }
  _moveOnTapTime = 1.0f;
  PlayHeadAnimation(tapAnimation.Get());
}

void InteractionInstrumentBlendShape::BrainReset() {
  // The part is not put back at once: FrameLateUpdate eases it home over the following frames,
  // once no finger holds it.
  _returnOnTap = true;
  _touchRepositioning = {};
}

float InteractionInstrumentBlendShape::AmountRepositioned() const {
  if (const BoneControllerObject* bone = boneController.Get()) return bone->amountRepositioned;
  return _amountRepositioned;
}

void InteractionInstrumentBlendShape::SetAmountRepositioned(float amount) {
  _amountRepositioned = amount;
  if (BoneControllerObject* bone = boneController.Get()) bone->amountRepositioned = amount;
}

void InteractionInstrumentBlendShape::FrameLateUpdate() {
  InteractionInstrument::FrameLateUpdate();
  const float dt = engine::Time::deltaTime();
  float wobble = 0.0f;
  if (_moveOnTapTime > 0.0f) {
    // Runs from 1 down to 0 in a quarter of a second, so tapCurve is read from its end to its
    // start.
    _moveOnTapTime = std::max(_moveOnTapTime - 4.0f * dt, 0.0f);
    wobble = tapCurve.Evaluate(_moveOnTapTime);
  }
  // The curve's input grows with the square of the displacement: with a clamp of 1, half a unit
  // gives 0.25.
  const float blend = repositionClamp > 0.0f ? _touchRepositioning.SqrMagnitude() / repositionClamp : 0.0f;
  SetAmountRepositioned(engine::Mathf::Lerp(AmountRepositioned(), axisBlendValue.Evaluate(blend), 12.0f * dt));

  // The part touched last leads its mirror partner.
  InteractionInstrumentBlendShape* pair = interactionInstrumentPair.Get();
  // Of two parts that name each other, only the one with the later touch passes this test. Before
  // either is touched both times are -1 and neither leads.
  if (pair != nullptr && timeOfTouch > pair->timeOfTouch) {
    pair->SetAmountRepositioned(AmountRepositioned());
    pair->SetTouchRepositioning({_touchRepositioning.x, -_touchRepositioning.y, _touchRepositioning.z});
  }

  const InteractionInstrumentBlendShape* anti = antiEffect.Get();
  // Tested before the touch, so a pulled opposite part wins even while a finger is on this one.
  if (anti != nullptr && anti->AmountRepositioned() > kAntiEffectThreshold) {
    LetGoForAntiEffect();
  } else if (touch) {
    Hold(dt, wobble);
  } else if (alwaysReturnToInitialPosition || _returnOnTap) {
    // Clamped so that a long frame lands on the target at most; at a speed of 8 and a frame of
    // 0.02 s it covers 0.16 of the way.
    const float k = engine::Mathf::Clamp01(transformReturnSpeed * dt);
    _touchRepositioning = engine::Vector3::Lerp(_touchRepositioning, {0.0f, wobble, 0.0f}, k);
    SetTargetPosition(engine::Vector3::Lerp(TargetPosition(), _initLocalPosition, k));
  }
  // With a rig the own transform follows the displacement; without one it is the moved part.
  if (transformRef.Get() != transform()) transform()->SetLocalPosition(_initTouchTransLocalPosition + _touchRepositioning);
  if (trackObject) SetTrackObjectValue(trackObject.Get(), valueType, curveValue.Evaluate(AmountRepositioned()));
}

// The opposite part is pulled: this one lets go of its finger without the release's effects.
void InteractionInstrumentBlendShape::LetGoForAntiEffect() {
  _returnOnTap = true;
  _touchRepositioning = {};
  // Cleared by hand because OnTouchEnd, which otherwise does it, is not called here.
  if (BoneControllerObject* bone = boneController.Get()) bone->hasTouch = false;
  touch.Reset();
}

void InteractionInstrumentBlendShape::Hold(float dt, float wobble) {
  const engine::Vector3 now = WorldTouchPoint();
  const BoneControllerObject* bone = boneController.Get();
  // The axes are picked from the motion in world space, before the rig's rotation turns it.
  const engine::Vector3 motion = AxisMotion(now - _previousTouchWorldPos);
  _previousTouchWorldPos = now;
  _touchRepositioning += (bone != nullptr ? bone->localLookRotation * motion : motion) * repositionAmount;
  _touchRepositioning.x = engine::Mathf::Clamp(_touchRepositioning.x, movementClamp.x, movementClamp.y);
  _touchRepositioning.y = engine::Mathf::Clamp(_touchRepositioning.y, movementClamp.x, movementClamp.y);
  // The axis limits form a square and this one a sphere: with the defaults, (1, 1, 0) becomes
  // about (0.71, 0.71, 0). It is also the only limit on z.
  _touchRepositioning = engine::Vector3::ClampMagnitude(_touchRepositioning, repositionClamp);
  // The wobble goes into the target and not into the displacement, so it does not add up over
  // frames.
  SetTargetPosition(engine::Vector3::Lerp(TargetPosition(), _initLocalPosition + _touchRepositioning + engine::Vector3{0.0f, wobble, 0.0f},
                                          12.0f * dt));
}

engine::Vector3 InteractionInstrumentBlendShape::AxisMotion(const engine::Vector3& m) const {
  switch (moveAxis) {
    case MoveAxis::X: return {m.x, 0.0f, m.z};
    case MoveAxis::Y: return {0.0f, m.y, m.z};
    case MoveAxis::All: return m;
    // None gives no motion, so a finger can hold the part but not drag it.
    default: return {};
  }
}

}  // namespace zanthe
