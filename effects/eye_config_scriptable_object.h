/*
 * Carries eye animation settings in an asset and copies them onto an eyes object. Visit passes
 * each field with its name to a visitor, and LoadOn then assigns the values to the eyes without
 * changing the asset. A new setting needs a field and a line in Visit, and one in LoadOn if the
 * eyes are to receive it.
 */
#pragma once
// Blink and hide timing for a pair of eyes, loaded onto them at their start. The hide curve of
// the blink stays the eyes' own.
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/render/material.h"
#include "engine/scene/data_asset.h"

namespace zanthe {

class EyeConfigScriptableObject : public engine::DataAsset {
  ENGINE_OBJECT(EyeConfigScriptableObject, engine::DataAsset)

 public:
  engine::Vector2 blinkWaitVariation;
  engine::Vector2 blinkInTime;
  engine::Vector2 blinkOutTime;
  engine::Vector2 blinkClosedTime;
  engine::AnimationCurve blinkInCurve;
  engine::AnimationCurve blinkOutCurve;
  float blinkHideTime = 0.0f;
  engine::AnimationCurve blinkHideCurve;
  float hideMotionTime = 0.0f;
  float revealMotionTime = 0.0f;
  engine::AnimationCurve hideCurve;
  engine::AnimationCurve revealCurve;
  engine::Vector2 hideTime;
  engine::Handle<engine::Material> eyesMaterial;

  // Fields are passed as modifiable lvalues, so a visitor can fill them as well as read them. The
  // strings are the names the visitor sees, and they need to stay in step with the members.
  template <class V>
  void Visit(V& v) {
    v("blinkWaitVariation", blinkWaitVariation);
    v("blinkInTime", blinkInTime);
    v("blinkOutTime", blinkOutTime);
    v("blinkClosedTime", blinkClosedTime);
    v("blinkInCurve", blinkInCurve);
    v("blinkOutCurve", blinkOutCurve);
    v("blinkHideTime", blinkHideTime);
    v("blinkHideCurve", blinkHideCurve);
    v("hideMotionTime", hideMotionTime);
    v("revealMotionTime", revealMotionTime);
    v("hideCurve", hideCurve);
    v("revealCurve", revealCurve);
    v("hideTime", hideTime);
    v("eyesMaterial", eyesMaterial);
  }

  // Eyes are any type with fields of these names.
  template <class Eyes>
  void LoadOn(Eyes& eyes) const {
    // These assignments are checked when LoadOn is instantiated, so an eyes type that lacks one of
    // the fields fails to compile.
    eyes.blinkWaitVariation = blinkWaitVariation;
    eyes.blinkInTime = blinkInTime;
    eyes.blinkOutTime = blinkOutTime;
    eyes.blinkClosedTime = blinkClosedTime;
    eyes.blinkInCurve = blinkInCurve;
    eyes.blinkOutCurve = blinkOutCurve;
    eyes.blinkHideTime = blinkHideTime;
    eyes.hideMotionTime = hideMotionTime;
    eyes.revealMotionTime = revealMotionTime;
    eyes.hideCurve = hideCurve;
    eyes.revealCurve = revealCurve;
    eyes.hideTime = hideTime;
    // Assigns the handle; LoadOn itself makes no new material.
    eyes.eyesMaterial = eyesMaterial;
  }
};

}  // namespace zanthe
