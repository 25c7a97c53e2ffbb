/*
 * Keeps the settings, the animation state and the touch state of one table button, and answers
 * small questions about them inline. Visit hands the public fields to a visitor under fixed names,
 * while the private fields are runtime state that it leaves out. The finger, the button and the
 * lid are tracked apart, by a held touch and two flags, so being touched, being down and being
 * open can each be asked on its own.
 */
#pragma once
// The two big buttons on the laboratory table. A held press drains the flask into the button's
// target (the balloon tube or the suction tube); the button rises again only once the flask is
// empty and 0.7 s have passed. The clear-mix button sits under a lid that a first press opens.
#include <cstdint>

#include "engine/math/animation_curve.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/joint.h"
#include "kits/touch/held_touch.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"
#include "rooms/laboratory/flask.h"
#include "rooms/laboratory/lab_flask_reaction_controller.h"
#include "rooms/laboratory/liquid_fillable.h"

namespace zanthe {

class MixingButton : public MasterBehaviour {
  ENGINE_OBJECT(MixingButton, MasterBehaviour)

 public:
  // The values are written out over a 32-bit integer and named again in the ENGINE_ENUM_NAMES list
  // below, so a new kind needs an entry in both places and existing numbers should stay put.
  enum class ButtonType : std::int32_t { DEFAULT = 0, LABMIXER = 1, LABCLEARMIX = 2 };

  engine::Handle<engine::Transform> buttonTransform;
  engine::Handle<engine::Transform> arrowTransform;  // optional
  engine::Handle<engine::Transform> caseTransform;   // optional lid
  engine::Handle<engine::Collider> buttonCollider;
  engine::Handle<LiquidFillable> targetToFill;
  engine::Handle<Flask> flask;
  engine::Handle<engine::Joint> mixerJoint;
  bool doMixingFeedback = true;
  DisappearDirectionEnum liquidDisappearDirection = DisappearDirectionEnum::None;
  ButtonType buttonType = ButtonType::DEFAULT;
  FlaskEffectReaction flaskEffectReaction;
  // By default the curve rises from 0 to 1 between times 0 and 0.1 and releaseCurve falls over the
  // same span, so the two mirror each other: at 0.05 both give 0.5.
  engine::AnimationCurve pressCurve = engine::AnimationCurve::Linear(0, 0, 0.1f, 1);
  engine::AnimationCurve releaseCurve = engine::AnimationCurve::Linear(0, 1, 0.1f, 0);
  engine::AnimationCurve arrowPressedRotationCurve;
  engine::AnimationCurve emptyFlaskCurve = engine::AnimationCurve::Constant(0, 1, 1);
  engine::AnimationCurve caseOpenCurve = engine::AnimationCurve::Linear(0, 0, 0.3f, 1);
  // Rises from 0 to 1 just like the opening curve, so by default its value cannot be read as how
  // far open the lid is.
  engine::AnimationCurve caseCloseCurve = engine::AnimationCurve::Linear(0, 0, 0.3f, 1);
  engine::AnimationCurve pulsateOffsetCurve;

  // The strings are the keys a visitor sees. Renaming one cuts the field off from data stored
  // under the old key, even though the code still compiles.
  template <class V>
  void Visit(V& v) {
    v("buttonTransform", buttonTransform);
    v("arrowTransform", arrowTransform);
    v("caseTransform", caseTransform);
    v("buttonCollider", buttonCollider);
    v("targetToFill", targetToFill);
    v("flask", flask);
    v("mixerJoint", mixerJoint);
    v("doMixingFeedback", doMixingFeedback);
    v("liquidDisappearDirection", liquidDisappearDirection);
    v("buttonType", buttonType);
    v("flaskEffectReaction", flaskEffectReaction);
    v("pressCurve", pressCurve);
    v("releaseCurve", releaseCurve);
    v("arrowPressedRotationCurve", arrowPressedRotationCurve);
    v("emptyFlaskCurve", emptyFlaskCurve);
    v("caseOpenCurve", caseOpenCurve);
    v("caseCloseCurve", caseCloseCurve);
    v("pulsateOffsetCurve", pulsateOffsetCurve);
  }

  void Setup() override;
  void Unsetup() override;
  void Tick() override;

  void OnTouch(SimplyTouch::TouchList& touches);
  bool IsInterestedInTouch(const STTouch& touch) const;
  // A button without a lid counts as open, so callers need no separate check. With a lid the flag
  // decides, and it starts out false.
  bool IsCaseOpen() const { return !caseTransform || _isCaseOpen; }
  void SetCaseIsOpen(bool isOpen, bool animate);
  bool IsPressed() const { return _isPressed; }
  bool HoldsTouch() const { return static_cast<bool>(_touch); }

 private:
  void PressOrRelease();
  void Press();
  void Release();
  void MoveButton(float dt);
  void WhilePressed(float dt);
  void WhileReleased(float dt);
  void AnimateCase(float dt);
  engine::Vector3 MixerTarget() const;
  engine::Vector3 FlaskAnchorWorld() const;
  engine::Rigidbody* JointBody() const;

  HeldTouch _touch;
  TouchRegistration registration_;
  float _animationTime = 0.0f;
  engine::Vector3 _originalPosition;
  // Starts true, so IsPressed answers true until something clears the flag.
  bool _isPressed = true;
  float _releaseTime = -42.0f;
  bool _init = true;
  engine::Quaternion _arrowOriginalRotation = engine::Quaternion::Identity();
  engine::Quaternion _arrowAnimationRotation = engine::Quaternion::Identity();
  // Does not own the curve. It may point at a curve member of this same object, which lives long
  // enough, but must not be left on a temporary one.
  const engine::AnimationCurve* _animationCurve = nullptr;
  engine::Handle<MixingButton> _otherbutton;
  engine::Vector3 _originalMixerTarget;
  engine::Vector3 _originalMixerPosition;
  engine::Vector3 _mixerTargetPosition;
  bool _isInMixingPosition = false;
  engine::Quaternion _originalCaseRotation = engine::Quaternion::Identity();
  engine::Quaternion _caseTargetRotation = engine::Quaternion::Identity();
  engine::Quaternion _caseStartRotation = engine::Quaternion::Identity();
  float _caseAnimationTime = 42.0f;
  bool _isCaseOpen = false;
  float _autoCloseTimer = -1.0f;
  bool _animateCase = false;
  float _caseCloseDuration = 0.0f;
  float _caseOpenDuration = 0.0f;
  float _pulsateAnimationTime = 0.0f;
  float _pulsateWeight = 0.0f;
};

ENGINE_ENUM_NAMES(MixingButton::ButtonType, {MixingButton::ButtonType::DEFAULT, "DEFAULT"},
                  {MixingButton::ButtonType::LABMIXER, "LABMIXER"}, {MixingButton::ButtonType::LABCLEARMIX, "LABCLEARMIX"})

}  // namespace zanthe
