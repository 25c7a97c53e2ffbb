#pragma once
// The title's camera: flies in with its intro clip, tilts a little while fingers drag, and
// flies to the house with its outro clip once the play button is pressed.
#include <vector>

#include "engine/animation/animation.h"
#include "engine/loop/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class TitleCamera : public MasterBehaviour {
  ENGINE_OBJECT(TitleCamera, MasterBehaviour)

 public:
  static inline const char* INTRO_ANIM = "TitleCameraIntro";
  static inline const char* IDLE_ANIM = "TitleCameraIdle";
  static inline const char* OUTRO_ANIM = "TitleCameraOutro";

  float moveToHouseTime = 1.5f;
  engine::AnimationCurve moveToHouseCurve;  // kept with the data; the outro clip does the flight
  engine::Handle<engine::Transform> cameraTransform;
  engine::Handle<engine::Camera> mainCamera;
  engine::AnimationCurve cameraRotationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float cameraHorizontalMaxAngle = 10.0f;
  float cameraVerticalMaxAngle = 5.0f;

  template <class V>
  void Visit(V& v) {
    v("moveToHouseTime", moveToHouseTime);
    v("moveToHouseCurve", moveToHouseCurve);
    v("cameraTransform", cameraTransform);
    v("mainCamera", mainCamera);
    v("cameraRotationCurve", cameraRotationCurve);
    v("cameraHorizontalMaxAngle", cameraHorizontalMaxAngle);
    v("cameraVerticalMaxAngle", cameraVerticalMaxAngle);
  }

  bool IsIntroDone() const { return _isIntroDone; }
  void Outro();
  bool HasTouch() const { return !_activeTouches.empty(); }
  bool HasThisTouch(const STTouch* touch) const;
  // Plays the logo's intro; the scene's data calls it when the logo is to appear.
  void ShowLogo();
  void OnTouchStart(STTouch*) {}
  void OnTouchUpdate(STTouch*) {}
  void OnTouchEnd(STTouch*) {}
  void OnTouch(SimplyTouch::TouchList& touches);

  bool isMovingToHouse() const { return _isMovingToHouse; }

  // The intro clip's event calls ShowLogo by name.
  static void DeclareMethods(engine::MethodTable<TitleCamera>& t) {
    MasterBehaviour::DeclareMethods(t);
    t.Add("ShowLogo", &TitleCamera::ShowLogo);
  }

  void Setup() override;
  void Unsetup() override;
  void Tick() override;

 private:
  engine::Routine IntroRoutine();
  engine::Transform* Target() const;
  engine::Quaternion TargetRotation(float yaw, float pitch) const;

  engine::Handle<engine::Animation> _animation;
  bool _isIntroDone = false;
  bool _isMovingToHouse = false;
  float _moveToHouseT = 0.0f;
  std::vector<STTouch*> _activeTouches;
  engine::Quaternion _initialCameraLocalRot = engine::Quaternion::Identity();
  engine::Quaternion _smoothCameraRotation = engine::Quaternion::Identity();
  float _cameraHorizontalRotTime = 0.0f;
  float _cameraVerticalRotTime = 0.0f;
  TouchRegistration _registration;
};

}  // namespace zanthe
