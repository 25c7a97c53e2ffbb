/*
 * Runs the button's scale as a small state machine. Each event stores a mode and its start time
 * through StartMode; Tick turns the elapsed share of that mode's duration into a scale factor,
 * applies it to buttonTransform and falls back to None once the share reaches 1. Awake has to come
 * first, because the factor multiplies the size recorded there, and nothing moves unless Tick
 * keeps being called.
 */
#include "kits/buttons/ui_animation_curve_button.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "framework/util/animation_curve_extensions.h"
#include "kits/audio/simply_audio.h"

namespace zanthe {

void UiAnimationCurveButton::Awake() {
  UiButton::Awake();
  if (engine::Transform* t = buttonTransform.Get()) {
    _initialScale = _targetScale = t->localScale();
    _buttonGameObject = t->gameObject();
  }
  _idleDuration = AnimationCurveExtensions::Duration(idlingCurve);
}

void UiAnimationCurveButton::Setup() {
  if (hideOnStart) Hide();
}

void UiAnimationCurveButton::Press(bool playAnimation, bool) {
  UiButton::Press(playAnimation, false);
  // The base Press has already set onButton, so UpdateOnButton would see no change and never call
  // OnIn; calling it here gives a press its growth and sound.
  OnIn();
}

void UiAnimationCurveButton::OnIn() {
  UiButton::OnIn();
  StartMode(UiButtonMode::In);
  PlaySound(inSound.Get());
}

void UiAnimationCurveButton::OnOut() {
  UiButton::OnOut();
  StartMode(UiButtonMode::Out);
  PlaySound(outSound.Get());
}

void UiAnimationCurveButton::Release(bool playAnimation) {
  UiButton::Release(playAnimation);
  StartMode(UiButtonMode::Remove);
  // Makes the shrink start from _maxScaleSize, the size a press grows to, and follow
  // removeByPressCurve.
  _removeByPress = true;
  PlaySound(pressSound.Get());
}

void UiAnimationCurveButton::Appear() {
  StartMode(UiButtonMode::Appear);
  SetButtonActive(true);
  SetColliderEnabled(true);
  // Without this the button would show at its last scale until the next Tick.
  if (engine::Transform* t = buttonTransform.Get()) t->SetLocalScale(engine::Vector3::Zero());
  _removeByPress = false;
  PlaySound(appearSound.Get());
}

void UiAnimationCurveButton::Remove() { StartMode(UiButtonMode::Remove); }

void UiAnimationCurveButton::Hide() {
  visible = false;
  SetColliderEnabled(false);
  SetButtonActive(false);
  // Ends a running mode at once, so Tick holds the last scale factor instead of animating on.
  _mode = UiButtonMode::None;
}

bool UiAnimationCurveButton::IsEnabled() const {
  const engine::Collider* c = ccCollider.Get();
  return c != nullptr && c->enabled();
}

void UiAnimationCurveButton::SetIdleTime(float t) {
  _idleTimeDrivenExternally = true;
  _externalIdleTime = t;
}

void UiAnimationCurveButton::StartMode(UiButtonMode mode) {
  _mode = mode;
  _scaleTimeStart = engine::Time::time();
}

float UiAnimationCurveButton::ModeDuration() const {
  switch (_mode) {
    case UiButtonMode::In: return _scaleInDuration;
    case UiButtonMode::Out: return _scaleOutDuration;
    case UiButtonMode::Remove: return _scaleRemoveDuration;
    case UiButtonMode::Appear: return _scaleAppearDuration;
    case UiButtonMode::None: break;
  }
  return 0.0f;
}

float UiAnimationCurveButton::ScaleAt(float t) const {
  switch (_mode) {
    case UiButtonMode::In:
      // With _maxScaleSize 1.2 and a curve value of 0.5 this gives 1 + 0.2 x 0.5 = 1.1. The clamp
      // keeps the factor between 1 and the maximum, even if the curve overshoots.
      return 1.0f + (_maxScaleSize - 1.0f) * engine::Mathf::Clamp01(scaleInCurve.Evaluate(t));
    case UiButtonMode::Out:
      return _maxScaleSize + (1.0f - _maxScaleSize) * engine::Mathf::Clamp01(scaleOutCurve.Evaluate(t));
    case UiButtonMode::Remove: {
      const float from = _removeByPress ? _maxScaleSize : 1.0f;
      const float c = (_removeByPress ? removeByPressCurve : removeCurve).Evaluate(t);
      // A curve value of 0 leaves the starting size and 1 gives zero: from 1.2, a value of 0.25
      // gives 1.2 - 0.3 = 0.9.
      return from - from * c;
    }
    // Not clamped, unlike In and Out, so the curve can swing past full size before it settles.
    case UiButtonMode::Appear: return appearCurve.Evaluate(t);
    case UiButtonMode::None: break;
  }
  return _scaleSize;
}

float UiAnimationCurveButton::IdleClock() {
  // A press holds the clock at 0, so the bobbing starts over from the curve's beginning
  // afterwards, unless the time is given from outside.
  if (isPressed) _idleTime = 0.0f;
  else if (_idleTimeDrivenExternally) _idleTime = _externalIdleTime;
  else _idleTime += engine::Time::deltaTime();
  return _idleTime;
}

void UiAnimationCurveButton::Tick() {
  const float duration = ModeDuration();
  // A zero duration finishes the mode at once instead of dividing by zero.
  float t = 1.0f;
  if (_mode != UiButtonMode::None && duration > 0.0f) {
    // For a 0.3 second mode, 0.15 seconds after its start gives 0.5; the cap stops a late frame
    // from running past the curve's end.
    t = engine::Mathf::Min((engine::Time::time() - _scaleTimeStart) / duration, 1.0f);
  }
  _scaleSize = ScaleAt(t);
  _targetScale = _initialScale * _scaleSize;
  engine::Vector3 applied = _targetScale;
  if (_idleDuration > 0.0f && _mode == UiButtonMode::None) {
    // The idle value is added equally to each axis, not multiplied: 0.05 on a scale of 2 gives
    // 2.05.
    applied = _targetScale + engine::Vector3::One() * idlingCurve.Evaluate(IdleClock());
  }
  if (engine::Transform* bt = buttonTransform.Get()) bt->SetLocalScale(applied);
  if (engine::Mathf::Approximately(t, 1.0f)) {
    // The collider and object go off only when the shrink has ended; switching them off in Remove
    // would hide the animation.
    if (_mode == UiButtonMode::Remove) {
      SetColliderEnabled(false);
      SetButtonActive(false);
    }
    _mode = UiButtonMode::None;
  }
}

void UiAnimationCurveButton::SetColliderEnabled(bool on) {
  if (engine::Collider* c = ccCollider.Get()) c->SetEnabled(on);
}

void UiAnimationCurveButton::SetButtonActive(bool active) {
  if (engine::GameObject* g = _buttonGameObject.Get()) g->SetActive(active);
}

void UiAnimationCurveButton::PlaySound(SAEffect* effect) {
  if (effect == nullptr) return;
  // Volume 1 and pitch -1 leave both as the asset sets them; without a SimplyAudio instance the
  // button is silent.
  if (SimplyAudio* audio = SimplyAudio::Instance()) audio->PlayEffect(effect, 1.0f, -1.0f);
}

}  // namespace zanthe
