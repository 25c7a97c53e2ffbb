/*
 * Lets a finger drag a part and turns its distance from rest into values for up to three tracks:
 * two follow the pull over its first range, the third takes over beyond it. FrameLateUpdate
 * measures the pull before moving the target, so the written values belong to the position left by
 * the previous frame. It then either pulls with the finger or eases the free part, and writes the
 * tracks last, when the touch multiplier is up to date.
 */
#include "rooms/basement/interaction_instrument_drag.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"

namespace zanthe {
namespace {

constexpr float kSemitone = 1.05946f;

// Turns world motion by the rig's look rotation; without a rig it is used as it is.
engine::Vector3 Turn(const BoneControllerObject* bone, const engine::Vector3& v) {
  return bone != nullptr ? bone->localLookRotation * v : v;
}

}  // namespace

void InteractionInstrumentDrag::Initialize() {
  InteractionInstrument::Initialize();
  _initLocalPosition = TargetPosition();
}

void InteractionInstrumentDrag::OnTouchStart() {
  InteractionInstrument::OnTouchStart();
  _previousTouchWorldPos = WorldTouchPoint();
  // Saved before the displacement may be cleared, so that OnTap compares with where the part was
  // when the finger came down.
  _repositioningOnTouchStart = _touchRepositioning;
  if (alwaysReturnToInitialPosition) _touchRepositioning = {};
  _returnOnTap = false;
}

// A tap on a part that was barely moved by it sends the part home.
void InteractionInstrumentDrag::OnTap() {
  InteractionInstrument::OnTap();
  if ((_touchRepositioning - _repositioningOnTouchStart).SqrMagnitude() < 0.1f) {
    _touchRepositioning = {};
    _returnOnTap = true;
  }
  _moveOnTapTime = 1.0f;
  // Kept from the moment of the tap, so that the wobble does not change direction while the part
  // travels home.
  _pullAtTap = PullDistance();
}

void InteractionInstrumentDrag::BrainReset() {
  _returnOnTap = true;
  _touchRepositioning = {};
}

float InteractionInstrumentDrag::PullDistance() const {
  // Taken from the target, not the visible bone, and without z, so movement in depth does not
  // count as pull.
  const engine::Vector3 d = TargetPosition() - _initLocalPosition;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

void InteractionInstrumentDrag::FrameLateUpdate() {
  InteractionInstrument::FrameLateUpdate();
  const float dt = engine::Time::deltaTime();
  engine::Vector3 wobble;
  if (_moveOnTapTime > 0.0f) {
    _moveOnTapTime = engine::Mathf::Max(_moveOnTapTime - 4.0f * dt, 0.0f);
    // A part tapped at least 0.1 away from rest wobbles against tapMoveDirection, one nearer to
    // rest along it. Only Ease receives the wobble, so a held part does not show it.
    wobble = tapMoveDirection * tapCurve.Evaluate(_moveOnTapTime) * (_pullAtTap >= 0.1f ? -1.0f : 1.0f);
  }
  const float pull = PullDistance();
  // Not limited to 1: with a repositionClamp of 1, a pull of 1.5 gives 1.5.
  _amountRepositioned = repositionClamp > 0.0f ? pull / repositionClamp : 0.0f;
  if (BoneControllerObject* bone = boneController.Get()) bone->amountRepositioned = _amountRepositioned;
  if (touch) {
    // Fades the part's track values in over a quarter of a second, and the branch below fades them
    // out as fast.
    if (onlyPlaysInstrumentOnTouch) _touchValueMultiplier = engine::Mathf::Min(_touchValueMultiplier + 4.0f * dt, 1.0f);
    Pull(dt);
  } else {
    Ease(dt, wobble, pull);
    if (onlyPlaysInstrumentOnTouch) _touchValueMultiplier = engine::Mathf::Max(_touchValueMultiplier - 4.0f * dt, 0.0f);
  }
  _repositionOverMaxClamp = touchDragMaxClamp > 0.0f ? pull / touchDragMaxClamp : 0.0f;
  WriteValues(pull);
}

void InteractionInstrumentDrag::Pull(float dt) {
  const engine::Vector3 now = WorldTouchPoint();
  _touchRepositioning += Turn(boneController.Get(), now - _previousTouchWorldPos) * repositionAmount;
  _previousTouchWorldPos = now;
  _touchRepositioning = engine::Vector3::ClampMagnitude(_touchRepositioning, touchDragMaxClamp);
  SetTargetPosition(engine::Vector3::Lerp(TargetPosition(), _initLocalPosition + _touchRepositioning, 12.0f * dt));
}

void InteractionInstrumentDrag::Ease(float dt, const engine::Vector3& wobble, float pull) {
  const float k = engine::Mathf::Clamp01(transformReturnSpeed * dt);
  if (alwaysReturnToInitialPosition || _returnOnTap) {
    SetTargetPosition(engine::Vector3::Lerp(TargetPosition(), _initLocalPosition + wobble, k));
    // Cleared at once while the target is still on its way, so the next drag adds to zero.
    _touchRepositioning = {};
    return;
  }
  // A part left pulled past the first range springs back to its edge.
  if (pull > repositionClamp && touchDragMaxClamp > 0.0f) {
    engine::Vector3 flat{_touchRepositioning.x, _touchRepositioning.y, 0.0f};
    const engine::Vector3 edge = flat.Normalized() * (repositionClamp / touchDragMaxClamp);
    flat = engine::Vector3::Lerp(flat, edge, k);
    _touchRepositioning = {flat.x, flat.y, 0.0f};
  }
  SetTargetPosition(engine::Vector3::Lerp(TargetPosition(), _initLocalPosition + _touchRepositioning + wobble, k));
}

void InteractionInstrumentDrag::WriteValues(float pull) {
  const float r = repositionClamp > 0.0f ? pull / repositionClamp : 0.0f;
  float first = curveValue.Evaluate(r);
  float second = secondaryCurveValue.Evaluate(r);
  if (InstrumentTrackObject* third = thirdTrackObject.Get()) {
    const float span = touchDragMaxClamp - repositionClamp;
    // Negative within the first range, which is why the fades below test for more than 0. A span
    // of 0 gives 0 and avoids the division.
    const float s = span > 0.0f && touchDragMaxClamp > 0.0f ? (pull - repositionClamp) / span / touchDragMaxClamp : 0.0f;
    SetTrackObjectValue(third, thirdValueType, thirdCurveValue.Evaluate(s));
    // The curve's value counts semitones: 0 leaves the pitch at 1, 12 gives about 2 and -12 about
    // 0.5.
    SetClipPitchValue(third, std::pow(kSemitone, thirdClipPitchValue.Evaluate(s)));
    // Past the first range this replaces the curve's value rather than scaling it: 0.5 at an s of
    // 0.1, and 0 at 0.2.
    if (s > 0.0f && fadeOutFirstTrack) first = 1.0f - 5.0f * s;
    if (s > 0.0f && fadeOutSecondTrack) second = 1.0f - 5.0f * s;
  }
  SetTrackObjectValue(trackObject.Get(), valueType, first);
  SetTrackObjectValue(secondaryTrackObject.Get(), secondaryValueType, second);
}

}  // namespace zanthe
