/*
 * Turns a touch on a laboratory button into a press that drains the flask into a target while the
 * button, arrow, lid and mixer joint are animated. OnTouch only records the held touch or opens a
 * closed lid; Tick compares that touch with the pressed state and calls Press or Release. While
 * pressed, the flask is emptied and the target is fed frame by frame, until Release ends the
 * filling. A release also waits for the flask to run empty, so a press can outlast its touch.
 */
#include "rooms/laboratory/mixing_button.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/physics3d/rigidbody.h"
#include "framework/util/animation_curve_extensions.h"
#include "framework/util/utils.h"
#include "kits/drag/touch_controller.h"
#include "rooms/laboratory/lab_sounds.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

namespace {
constexpr float kTouchReach = 100.0f;
// The shortest time in seconds that a press lasts, even for a quick tap.
constexpr float kReleaseDelay = 0.7f;
constexpr float kPressDepth = 0.02f;
// The floor for the button's travel. It lies 0.005 below the full press, leaving a little room for
// curve overshoot and the pulse.
constexpr float kLowestDepth = 0.025f;
constexpr float kLidAutoClose = 5.0f;
constexpr float kMixingPositionReach = 0.01f;
}  // namespace

void MixingButton::Setup() {
  if (engine::Transform* arrow = arrowTransform.Get()) _arrowOriginalRotation = arrow->localRotation();
  if (engine::Transform* lid = caseTransform.Get()) {
    _originalCaseRotation = lid->localRotation();
    SetCaseIsOpen(false, false);
  }
  registration_.Join(engine::Bind<&MixingButton::OnTouch>(this), STTouchPriority::GUI);
  if (engine::Transform* button = buttonTransform.Get()) _originalPosition = button->localPosition();
  // The rest positions of the flask anchor and the joint's body are taken before anything moves;
  // MixerTarget steers back to them.
  _originalMixerTarget = FlaskAnchorWorld();
  if (engine::Rigidbody* body = JointBody()) _originalMixerPosition = body->transform()->position();
  _mixerTargetPosition = _originalMixerPosition;
  if (engine::Joint* joint = mixerJoint.Get()) joint->SetAutoConfigureConnectedAnchor(true);
  // A button with a lid takes the mix button as its partner, and one without a lid takes the
  // delete button.
  if (Laboratory* lab = Laboratory::Current()) _otherbutton = caseTransform ? lab->mixLiquidButton : lab->deleteLiquidButton;
  _caseOpenDuration = AnimationCurveExtensions::Duration(caseOpenCurve);
  _caseCloseDuration = AnimationCurveExtensions::Duration(caseCloseCurve);
  _animationCurve = &releaseCurve;
}

void MixingButton::Unsetup() { registration_.Leave(); }

engine::Rigidbody* MixingButton::JointBody() const {
  engine::Joint* joint = mixerJoint.Get();
  return joint != nullptr ? joint->attachedRigidbody() : nullptr;
}

// Where the joint would hold the flask: the flask's anchor point carried by the flask.
engine::Vector3 MixingButton::FlaskAnchorWorld() const {
  const Flask* f = flask.Get();
  const engine::Joint* joint = mixerJoint.Get();
  if (f == nullptr) return {};
  return joint != nullptr ? f->transform()->TransformPoint(joint->connectedAnchor()) : f->transform()->position();
}

bool MixingButton::IsInterestedInTouch(const STTouch& touch) const {
  const engine::Collider* collider = buttonCollider.Get();
  engine::RaycastHit hit;
  return collider != nullptr && collider->Raycast(touch.ToRay(), hit, kTouchReach);
}

void MixingButton::OnTouch(SimplyTouch::TouchList& touches) {
  // Once held, a touch is followed until it is released, wherever it moves; other touches are
  // ignored meanwhile.
  if (STTouch* held = _touch.Get()) {
    if (held->State == STTouchState::Release) _touch.Reset();
    return;
  }
  _touch.Reset();
  // Keeps the two buttons from draining the flask at the same time.
  if (const MixingButton* other = _otherbutton.Get(); other != nullptr && other->IsPressed()) return;
  for (STTouch* touch : touches) {
    if (touch == nullptr || touch->Used || touch->State != STTouchState::Press || !IsInterestedInTouch(*touch)) continue;
    touch->Used = true;
    if (IsCaseOpen()) {
      _touch.Hold(touch);
      return;
    }
    // The press that opens the lid is used up by it, so a further press is needed to work the
    // button.
    SetCaseIsOpen(true, true);
  }
}

void MixingButton::SetCaseIsOpen(bool isOpen, bool animate) {
  engine::Transform* lid = caseTransform.Get();
  if (lid == nullptr) return;
  if (isOpen && !_isCaseOpen) PlayLabEffect(&LabAudioHub::buttonEmptyFlaskLidOpen, "buttonEmptyFlaskLidOpen");
  _isCaseOpen = isOpen;
  // Without animation the clock starts at 42, past the end of any curve shorter than that, so
  // AnimateCase neither turns the lid nor plays the closing sound.
  _caseAnimationTime = animate ? 0.0f : 42.0f;
  _animateCase = animate;
  _autoCloseTimer = isOpen ? kLidAutoClose : -1.0f;
  _caseStartRotation = lid->localRotation();
  // Measured from the rotation stored in Setup, so repeated opening and closing does not add up.
  _caseTargetRotation = _originalCaseRotation * engine::Quaternion::AngleAxis(isOpen ? -100.0f : 78.0f, engine::Vector3::Right());
  if (!animate) lid->SetLocalRotation(_caseTargetRotation);
}

void MixingButton::Tick() {
  const float dt = engine::Time::deltaTime();
  // The pressed state is settled first, and the mixer target is computed before the body is moved
  // towards it below.
  PressOrRelease();
  MoveButton(dt);
  if (_isPressed) {
    WhilePressed(dt);
  } else {
    WhileReleased(dt);
  }
  if (engine::Rigidbody* body = JointBody()) {
    const engine::Vector3 p = body->transform()->position();
    body->MovePosition(p + (_mixerTargetPosition - p) * engine::Mathf::Clamp01(10.0f * dt));
  }
  if (engine::Transform* arrow = arrowTransform.Get()) arrow->SetLocalRotation(_arrowOriginalRotation * _arrowAnimationRotation);
  AnimateCase(dt);
}

void MixingButton::PressOrRelease() {
  const bool holding = static_cast<bool>(_touch);
  if (holding == _isPressed) return;
  const float now = engine::Time::time();
  if (holding) {
    Press();
  } else {
    const Flask* f = flask.Get();
    const bool flaskEmpty = f == nullptr || f->liquidLevel() <= 0.0f;
    // Letting go is not enough: 0.7 s must have passed since the press and the flask must be
    // drained. A tap at 10.0 s is still pressed at 10.5 s, and from 10.7 s on it ends once the
    // level is 0. A missing flask counts as empty.
    if (now - _releaseTime < kReleaseDelay || !flaskEmpty) return;
    Release();
  }
  // Holds the time of the last change in either direction. During a press it is therefore the
  // moment of pressing, which WhilePressed uses to read emptyFlaskCurve.
  _releaseTime = now;
}

void MixingButton::Press() {
  _isPressed = true;
  _animationTime = 0.0f;
  _animationCurve = &pressCurve;
  switch (buttonType) {
    case ButtonType::LABCLEARMIX: PlayLabEffect(&LabAudioHub::buttonEmptyMixerPress, "buttonEmptyMixerPress"); break;
    case ButtonType::LABMIXER: PlayLabEffect(&LabAudioHub::buttonMixerPress, "buttonMixerPress"); break;
    case ButtonType::DEFAULT: PlayLabEffect(&LabAudioHub::buttonStart, "buttonStart"); break;
  }
  Laboratory* lab = Laboratory::Current();
  if (LabFlaskReactionController* reactions = lab != nullptr ? lab->flaskReactionController.Get() : nullptr) {
    reactions->DoEffectReaction(flaskEffectReaction);
  }
  if (doMixingFeedback) {
    if (engine::Joint* joint = mixerJoint.Get()) {
      Flask* f = flask.Get();
      // Ties the flask to the joint for the mixing; WhileReleased unties it once the body is back
      // at rest.
      joint->SetConnectedBody(f != nullptr ? f->gameObject()->GetComponent<engine::Rigidbody>() : nullptr);
    }
  }
  _isInMixingPosition = false;
  if (LiquidFillable* target = targetToFill.Get()) target->FillStart();
}

void MixingButton::Release() {
  _animationTime = 0.0f;
  _isPressed = false;
  _animationCurve = &releaseCurve;
  // With _init set, the first release skips the sound, the lid and the stopping of the reaction,
  // and clears the flag.
  if (_init) {
    _init = false;
  } else {
    if (buttonType == ButtonType::DEFAULT) {
      PlayLabEffect(&LabAudioHub::buttonStop, "buttonStop");
    } else {
      PlayLabEffect(&LabAudioHub::buttonMixerRelease, "buttonMixerRelease", 1.0f);
    }
    SetCaseIsOpen(false, true);
    Laboratory* lab = Laboratory::Current();
    if (LabFlaskReactionController* reactions = lab != nullptr ? lab->flaskReactionController.Get() : nullptr) {
      reactions->StopEffectReaction(flaskEffectReaction);
    }
  }
  // The mix is emptied only now because WhilePressed passes it to the target on every frame, even
  // after the liquid has run out.
  if (Flask* f = flask.Get()) f->labMix.Empty(liquidDisappearDirection);
  if (LiquidFillable* target = targetToFill.Get()) target->FillEnd();
}

engine::Vector3 MixingButton::MixerTarget() const {
  if (!_isPressed || !doMixingFeedback) return _originalMixerPosition;
  const engine::Rigidbody* body = JointBody();
  if (body == nullptr) return _originalMixerPosition;
  // Moves the body by the error of the flask's anchor. If the anchor hangs 0.03 below its starting
  // point, the target is 0.03 above the body's present position.
  return body->transform()->position() + (_originalMixerTarget - FlaskAnchorWorld());
}

void MixingButton::MoveButton(float dt) {
  _animationTime += dt;
  float pulsate = 0.0f;
  if (buttonType == ButtonType::LABMIXER) {
    Laboratory* lab = Laboratory::Current();
    const TouchController* touch = lab != nullptr ? lab->touchController.Get() : nullptr;
    const Flask* f = flask.Get();
    const bool idle = touch == nullptr || engine::Time::time() - touch->lastTouchTime() > 1.0f;
    const bool invite = idle && f != nullptr && f->HasCombinedLiquid();
    // The weight takes a full second to fade the pulse in or out. At zero the pulse clock resets,
    // so the next invitation begins at the start of the curve.
    _pulsateWeight = engine::Mathf::MoveTowards(_pulsateWeight, invite ? 1.0f : 0.0f, dt);
    _pulsateAnimationTime = _pulsateWeight > 0.0f ? _pulsateAnimationTime + dt * _pulsateWeight : 0.0f;
    pulsate = pulsateOffsetCurve.Evaluate(_pulsateAnimationTime) * _pulsateWeight;
  }
  engine::Transform* button = buttonTransform.Get();
  if (button == nullptr) return;
  const float y0 = _originalPosition.y;
  const float a = _animationCurve != nullptr ? _animationCurve->Evaluate(_animationTime) : 0.0f;
  engine::Vector3 p = _originalPosition;
  // The unclamped blend lets the curve overshoot, and the floor limits it: a curve value of 1.5
  // without pulse would give 0.03 below rest and is held at 0.025.
  p.y = std::max(engine::Mathf::LerpUnclamped(y0, y0 - kPressDepth, a) + pulsate, y0 - kLowestDepth);
  button->SetLocalPosition(p);
}

void MixingButton::WhilePressed(float dt) {
  _arrowAnimationRotation = engine::Quaternion::AngleAxis(arrowPressedRotationCurve.Evaluate(_animationTime), engine::Vector3::Forward());
  Flask* f = flask.Get();
  if (f != nullptr) {
    f->SetEmptyingDirection(liquidDisappearDirection);
    f->Empty(dt * emptyFlaskCurve.Evaluate(engine::Time::time() - _releaseTime), liquidDisappearDirection);
  }
  if (LiquidFillable* target = targetToFill.Get()) {
    const bool empty = f == nullptr || f->IsEmpty();
    // The flask was drained just above, so the frame that empties it already passes a null liquid.
    // The target is still called after that, for as long as the press lasts.
    target->Fill(empty ? nullptr : &f->liquid, f != nullptr ? &f->labMix : nullptr);
  }
  _mixerTargetPosition = MixerTarget();
  if (const engine::Rigidbody* body = JointBody()) {
    // Latches until the next press, so the random shaking below does not switch itself off by
    // carrying the body out of reach.
    if (engine::Vector3::Distance(body->transform()->position(), _mixerTargetPosition) < kMixingPositionReach) _isInMixingPosition = true;
  }
  if (_isInMixingPosition) _mixerTargetPosition = _mixerTargetPosition + Utils::RandomDonut(0.05f, 0.1f);
}

void MixingButton::WhileReleased(float dt) {
  // The countdown stands still during a press and shuts a lid that was opened but not followed by
  // one.
  if (_autoCloseTimer > 0.0f) {
    _autoCloseTimer -= dt;
    if (_autoCloseTimer <= 0.0f) SetCaseIsOpen(false, true);
  }
  _mixerTargetPosition = MixerTarget();
  if (const engine::Rigidbody* body = JointBody()) {
    if (engine::Vector3::Distance(body->transform()->position(), _mixerTargetPosition) < kMixingPositionReach) {
      if (engine::Joint* joint = mixerJoint.Get()) joint->SetConnectedBody(nullptr);
    }
  }
  _arrowAnimationRotation = engine::Quaternion::Lerp(_arrowAnimationRotation, engine::Quaternion::Identity(), 50.0f * dt);
}

void MixingButton::AnimateCase(float dt) {
  engine::Transform* lid = caseTransform.Get();
  if (lid == nullptr) return;
  const float previous = _caseAnimationTime;
  _caseAnimationTime += dt;
  const float duration = _isCaseOpen ? _caseOpenDuration : _caseCloseDuration;
  // Read after the clock has advanced, so the frame that passes the end gives the lid its final
  // pose. With a duration of 0.5 and a step from 0.49 to 0.51 the lid is set at 0.51 and the
  // closing sound plays; the next frame does neither.
  const float a = (_isCaseOpen ? caseOpenCurve : caseCloseCurve).Evaluate(_caseAnimationTime);
  if (!_isCaseOpen && _animateCase && previous <= duration && _caseAnimationTime > duration) {
    PlayLabEffect(&LabAudioHub::buttonEmptyFlaskLidClose, "buttonEmptyFlaskLidClose");
  }
  if (previous < duration) lid->SetLocalRotation(engine::Quaternion::LerpUnclamped(_caseStartRotation, _caseTargetRotation, a));
}

}  // namespace zanthe
