/*
 * Declares the logo behaviour with its tunable data and its touch and push state. Show and Outro
 * drive the clips, while Setup, OnTouch and LateTick share the letters and the held fingers. The
 * letters are built from logoLettersTransform in Setup, so a transform added later gets no push
 * until Setup runs again.
 */
#pragma once
// The title's logo: its letters dent under the fingers, on top of the pose its clips give them.
#include <vector>

#include "engine/animation/animation.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics3d/collider.h"
#include "engine/render/camera.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class Logo : public MasterBehaviour {
  ENGINE_OBJECT(Logo, MasterBehaviour)

 public:
  static inline const char* INTRO_ANIM = "LogoIntro";
  static inline const char* IDLE_ANIM = "LogoIdle";
  static inline const char* OUTRO_ANIM = "LogoOutro";

  struct LogoLetter {
    engine::Handle<engine::Transform> letterTransform;
    // Between 0 and 1 with the default curve; LateTick scales it by pushInAmount to get the value
    // currentPushAmount eases toward.
    float targetPushAmount = 0.0f;
    float currentPushAmount = 0.0f;
    engine::Vector2 initViewportPosition;
    engine::Vector3 poseLocalPosition;     // the pose the push goes on top of
    engine::Vector3 writtenLocalPosition;  // what the push last wrote
  };
  struct ActiveTouch {
    // Not owned; the entry is dropped when OnTouch sees the touch released.
    STTouch* touch = nullptr;
    engine::Vector2 viewportPosition;
  };

  std::vector<engine::Handle<engine::Transform>> logoLettersTransform;
  STTouchPriorityEnum touchPriority = STTouchPriorityEnum::Prio8;  // None: no touch handling
  float maxViewportTouchDist = 0.1f;
  float pushInAmount = 0.3f;
  // Read at distance over maxViewportTouchDist. With the defaults, a finger 0.05 away reads the
  // curve at 0.5, which gives 0.5, so the letter heads for a push of 0.15.
  engine::AnimationCurve distAffectanceCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  // In world units: added to a letter's world position before it is projected.
  engine::Vector2 _letterWorldToViewportOffset{-0.25f, 1.0f};

  template <class V>
  void Visit(V& v) {
    v("logoLettersTransform", logoLettersTransform);
    v("touchPriority", touchPriority);
    v("maxViewportTouchDist", maxViewportTouchDist);
    v("pushInAmount", pushInAmount);
    v("distAffectanceCurve", distAffectanceCurve);
    v("_letterWorldToViewportOffset", _letterWorldToViewportOffset);
  }

  void Show();
  void Outro();
  void DisableTouches() { _allowTouches = false; }
  void SetActiveDebug(bool active);
  bool IsInterestedInTouch(const STTouch& touch) const;
  void TouchLetterRoutine() {}
  void OnTouch(SimplyTouch::TouchList& touches);

  const std::vector<LogoLetter>& letters() const { return _logoLetters; }
  bool allowsTouches() const { return _allowTouches; }

  void Setup() override;
  void Unsetup() override;
  void LateTick() override;

 private:
  engine::Vector2 Viewport(const engine::Vector3& world) const;
  float TargetPush(const LogoLetter& letter, const engine::Vector2& logoShift) const;

  std::vector<LogoLetter> _logoLetters;
  engine::Handle<engine::Animation> _animation;
  std::vector<ActiveTouch> _activeTouches;
  bool _allowTouches = true;
  // Taken from the game once, in Setup; without it Viewport answers (0, 0).
  engine::Handle<engine::Camera> _cam;
  engine::Handle<engine::Collider> _touchCollider;
  engine::Vector2 _initLogoViewport;
  TouchRegistration _registration;
};

}  // namespace zanthe
