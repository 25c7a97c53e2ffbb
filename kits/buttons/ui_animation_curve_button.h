#pragma once
// A screen button that answers with scale curves and sounds: it grows while pressed, shrinks
// back when the finger leaves, shrinks away when released or removed, pops in when it appears
// and bobs while idle.
#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"
#include "kits/audio/sa_effect.h"
#include "kits/buttons/ui_button.h"
#include "kits/buttons/ui_button_mode.h"

namespace zanthe {

class UiAnimationCurveButton : public UiButton {
  ENGINE_OBJECT(UiAnimationCurveButton, UiButton)

 public:
  engine::Handle<SAEffect> inSound;
  engine::Handle<SAEffect> outSound;
  engine::Handle<SAEffect> pressSound;
  engine::Handle<SAEffect> appearSound;
  engine::AnimationCurve scaleInCurve;
  engine::AnimationCurve scaleOutCurve;
  engine::AnimationCurve appearCurve;
  engine::AnimationCurve removeCurve;
  engine::AnimationCurve removeByPressCurve;
  engine::AnimationCurve idlingCurve;
  // The scaled part; without one nothing is scaled, shown or hidden.
  engine::Handle<engine::Transform> buttonTransform;
  engine::Handle<engine::GameObject> _buttonGameObject;
  float _idleTime = 0.0f;
  float _idleDuration = 0.0f;   // time of the idle curve's last key
  float _scaleTimeStart = 0.0f;  // game time at which the current mode began
  float _scaleInDuration = 0.3f;
  float _scaleOutDuration = 0.2f;
  float _scaleAppearDuration = 0.8f;
  float _scaleRemoveDuration = 0.4f;
  float _maxScaleSize = 1.2f;
  engine::Vector3 _targetScale;
  engine::Vector3 _initialScale;
  bool _removeByPress = false;
  UiButtonMode _mode = UiButtonMode::None;
  bool _idleTimeDrivenExternally = false;
  float _externalIdleTime = 0.0f;
  float _scaleSize = 1.0f;

  template <class V>
  void Visit(V& v) {
    UiButton::Visit(v);
    v("inSound", inSound);
    v("outSound", outSound);
    v("pressSound", pressSound);
    v("appearSound", appearSound);
    v("scaleInCurve", scaleInCurve);
    v("scaleOutCurve", scaleOutCurve);
    v("appearCurve", appearCurve);
    v("removeCurve", removeCurve);
    v("removeByPressCurve", removeByPressCurve);
    v("idlingCurve", idlingCurve);
    v("buttonTransform", buttonTransform);
    v("_scaleInDuration", _scaleInDuration);
    v("_scaleOutDuration", _scaleOutDuration);
    v("_scaleAppearDuration", _scaleAppearDuration);
    v("_scaleRemoveDuration", _scaleRemoveDuration);
    v("_maxScaleSize", _maxScaleSize);
  }

  using UiButton::Press;
  using UiButton::Release;
  void Press(bool playAnimation, bool activate) override;
  void Release(bool playAnimation) override;
  void Hide() override;
  void OnOut() override;
  void OnIn() override;

  void Appear();
  void Remove();
  bool IsEnabled() const;
  // From now on the idle clock is `t`, as last given.
  void SetIdleTime(float t);

  void Setup() override;
  void Tick() override;

 protected:
  void Awake() override;

 private:
  void StartMode(UiButtonMode mode);
  float ModeDuration() const;
  // The scale factor of the running mode at normalised time t.
  float ScaleAt(float t) const;
  float IdleClock();
  void SetColliderEnabled(bool on);
  void SetButtonActive(bool active);
  void PlaySound(SAEffect* effect);
};

}  // namespace zanthe
