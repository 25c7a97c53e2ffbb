#pragma once
// A pair of eyes in the shaft wall: they blink at random, and a touch makes them blink shut, sink
// and tilt away while their tint fades, to come back a few seconds later. The spawner puts one
// pair at each of its spawn points.
#include <memory>
#include <vector>

#include "effects/eye_config_scriptable_object.h"
#include "engine/loop/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/object/behaviour.h"
#include "engine/physics3d/collider.h"
#include "engine/render/material.h"
#include "engine/scene/template_asset.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class BasementElevatorEyes : public engine::Behaviour {
  ENGINE_OBJECT(BasementElevatorEyes, engine::Behaviour)

 public:
  engine::Handle<EyeConfigScriptableObject> eyeConfig;
  engine::Vector2 blinkWaitVariation{2.0f, 5.0f};
  engine::Vector2 blinkOutTime{0.08f, 0.12f};
  engine::Vector2 blinkClosedTime{0.05f, 0.1f};
  engine::Vector2 blinkInTime{0.1f, 0.15f};
  engine::AnimationCurve blinkOutCurve;
  engine::AnimationCurve blinkInCurve;
  float blinkHideTime = 0.1f;
  engine::AnimationCurve blinkHideCurve;
  bool hideOnTouch = true;
  float hideMotionTime = 0.4f;
  float revealMotionTime = 0.6f;
  engine::AnimationCurve hideCurve;
  engine::AnimationCurve revealCurve;
  engine::Vector2 hideTime{2.0f, 4.0f};
  std::vector<engine::Handle<engine::Transform>> eyes;
  bool setTint = true;
  engine::Handle<engine::Material> eyesMaterial;

  template <class V>
  void Visit(V& v) {
    v("eyeConfig", eyeConfig);
    v("blinkWaitVariation", blinkWaitVariation);
    v("blinkOutTime", blinkOutTime);
    v("blinkClosedTime", blinkClosedTime);
    v("blinkInTime", blinkInTime);
    v("blinkOutCurve", blinkOutCurve);
    v("blinkInCurve", blinkInCurve);
    v("blinkHideTime", blinkHideTime);
    v("blinkHideCurve", blinkHideCurve);
    v("hideOnTouch", hideOnTouch);
    v("hideMotionTime", hideMotionTime);
    v("revealMotionTime", revealMotionTime);
    v("hideCurve", hideCurve);
    v("revealCurve", revealCurve);
    v("hideTime", hideTime);
    v("eyes", eyes);
    v("setTint", setTint);
    v("eyesMaterial", eyesMaterial);
  }

  void OnTouch(SimplyTouch::TouchList& touches);
  engine::Routine BlinkRoutine(float startWaitTime);
  engine::Routine TouchRoutune();
  engine::Routine HideMovementRoutine();
  engine::Routine RevealMovementRoutine();

  // The copy every eye draws with; none before the start or without a material.
  engine::Material* eyesMaterialCopy() const { return _materialCopy.get(); }
  const std::vector<engine::Vector3>& initEyeScales() const { return _initEyeScales; }
  bool colliderEnabled() const { return col && col->enabled(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Each eye's scale = its base scale with y times curve(t), frame by frame while t <= 1.
  engine::Routine ScaleEyes(std::vector<engine::Vector3> base, float duration, const engine::AnimationCurve& curve);
  std::vector<engine::Vector3> PresentScales() const;
  float Tint() const;
  void SetTintValue(float value);

  std::vector<engine::Vector3> _initEyeScales;
  engine::Vector3 initPos;
  engine::Quaternion initRot;
  engine::Handle<engine::Collider> col;
  std::unique_ptr<engine::Material> _materialCopy;
  TouchRegistration _registration;
};

class BasementElevatorEyesSpawner : public engine::Behaviour {
  ENGINE_OBJECT(BasementElevatorEyesSpawner, engine::Behaviour)

 public:
  engine::Handle<engine::Template> eyes;
  engine::Handle<engine::Transform> eyesSpawnPontsParent;

  template <class V>
  void Visit(V& v) {
    v("eyes", eyes);
    v("eyesSpawnPontsParent", eyesSpawnPontsParent);
  }

 protected:
  void Start() override;
};

}  // namespace zanthe
