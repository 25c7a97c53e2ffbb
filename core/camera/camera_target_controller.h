#pragma once
// The swiping room camera: it stands at one of an ordered list of screens, a drag pulls the
// view towards the neighbour, and a release beyond a pull or speed threshold pans there. Touch
// dispatch is off while a pan runs. Optional: a scripted pan at the start, a tutorial pan, and
// impact kicks that rooms add when something hits.
#include <vector>

#include "core/camera/camera_controller.h"
#include "core/camera/camera_direction.h"
#include "core/camera/camera_target.h"
#include "engine/math/animation_curve.h"
#include "kits/touch/held_touch.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class TouchController;

class CameraTargetController : public CameraController {
  ENGINE_OBJECT(CameraTargetController, CameraController)

 public:
  std::vector<CameraTarget> targets;  // in screen order
  int targetStartIndex = 0;
  CameraDirection cameraDirection = CameraDirection::Horizontal;
  bool hasInvertedControlls = false;
  bool hasInvertedNextPrevious = false;
  // Pull after the drag curve, as a fraction of the screen size, that switches on release.
  float offsetToSwitch = 0.2f;
  // Last frame's finger speed, as a fraction of the screen size, that switches on release.
  float magnitudeToSwitch = 0.05f;
  float moveTime = 0.5f;  // seconds per pan
  engine::AnimationCurve moveTimeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  // Pull response, read at |pull| (0 to 1) and multiplied with the pull.
  engine::AnimationCurve cameraDragCurve = engine::AnimationCurve::Constant(0, 1, 1);
  engine::AnimationCurve cameraFovCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  bool doStartPanning = false;
  int startPanningIndex = 0;
  bool useStartPanningWaitTimer = false;
  float startPanningWaitTimer = 1.0f;  // seconds
  engine::AnimationCurve startPanningTimeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float previousStartingFOV = -1.0f;  // -1: not set
  engine::AnimationCurve tutorialPanCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float tutorialPanTimeDuration = 1.0f;  // seconds

  static constexpr float MAX_SCREEN_SHAKE_OFFSET = 3.0f;

  template <class V>
  void Visit(V& v) {
    CameraController::Visit(v);
    v("targets", targets);
    v("targetStartIndex", targetStartIndex);
    v("cameraDirection", cameraDirection);
    v("hasInvertedControlls", hasInvertedControlls);
    v("hasInvertedNextPrevious", hasInvertedNextPrevious);
    v("offsetToSwitch", offsetToSwitch);
    v("magnitudeToSwitch", magnitudeToSwitch);
    v("moveTime", moveTime);
    v("moveTimeCurve", moveTimeCurve);
    v("cameraDragCurve", cameraDragCurve);
    v("cameraFovCurve", cameraFovCurve);
    v("doStartPanning", doStartPanning);
    v("startPanningIndex", startPanningIndex);
    v("useStartPanningWaitTimer", useStartPanningWaitTimer);
    v("startPanningWaitTimer", startPanningWaitTimer);
    v("startPanningTimeCurve", startPanningTimeCurve);
    v("previousStartingFOV", previousStartingFOV);
    v("tutorialPanCurve", tutorialPanCurve);
    v("tutorialPanTimeDuration", tutorialPanTimeDuration);
  }

  // The room's drag controller, taken from the current room at initialisation.
  engine::Handle<TouchController> draggerTouchController;

  void Init() override;
  void Setup() override;
  void Unsetup() override;
  void Tick() override;

  // Unless the start pan runs, kicks the camera; the kick is kept within MAX_SCREEN_SHAKE_OFFSET.
  void AnimateImpact(const engine::Vector3& direction) override;
  void Next() override;
  void Previous() override;
  void DoTutorialPan();
  int GetCurrentTargetIndex() const { return _currentTargetIndex; }
  int GetCameraStartTargetID() const override { return targetStartIndex; }
  int GetCameraTargetID() const override;
  int GetCameraCurrentID() const override;

  void OnTouch(SimplyTouch::TouchList& touches);

  // Read-outs for the room and the developer view.
  int previousTargetIndex() const { return _previousTargetIndex; }
  bool isStartPanning() const { return isStartPanning_; }
  bool isDoingTutorialPan() const { return _isDoingTutorialPan; }
  float cameraOffset() const { return _cameraOffsetX; }
  const engine::Vector3& screenShakeOffset() const { return _screenShakeOffset; }
  const STTouch* heldTouch() const { return _touch.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Initialised while playing, with both pan ends still in the list.
  bool IsReady() const {
    const int n = static_cast<int>(targets.size());
    return _activeCameraTarget != nullptr && _currentTargetIndex < n && _previousTargetIndex < n;
  }
  bool IsBlocked() const;
  void SetUpStartPan();
  void UpdateTouch();
  void ReleaseTouch();
  void SwitchTo(int index);
  void Interpolate();
  void AdvanceStartPan(float dt);
  void ReactivateTouchWhenSettled();
  float ScreenSize() const;
  void Register();
  void Deregister();

  HeldTouch _touch;
  float _touchInitPosX = 0.0f;
  float _touchMagnitudeX = 0.0f;
  float _cameraOffsetX = 0.0f;
  int _currentTargetIndex = 0;
  int _previousTargetIndex = 0;
  int _cameraDirectionIndex = 0;  // 0 = x, 1 = y
  float _startPanningAnimationTime = 0.0f;
  float _startPanningAnimationDuration = 0.0f;
  bool isStartPanning_ = false;
  bool _isDoingTutorialPan = false;
  engine::Vector3 _screenShakeOffset;
  // Set when a switch turned touch dispatch off; cleared when it is turned back on.
  bool deactivatedTouch_ = false;
  TouchRegistration registration_;
};

}  // namespace zanthe
