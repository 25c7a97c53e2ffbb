#pragma once
// The elevator's camera: it rests at its pose in the car, lags behind the shaft's motion, and a
// finger dragged on the screen looks up, down and a little to the side.
#include <vector>

#include "core/camera/camera_controller.h"
#include "engine/math/animation_curve.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class BasementCameraController : public CameraController {
  ENGINE_OBJECT(BasementCameraController, CameraController)

 public:
  static constexpr float VERTICAL_MIN = -0.4f;
  static constexpr float VERTICAL_MAX = 1.7f;
  static constexpr float MAX_HORIZONTAL_ANGLE = 5.0f;

  engine::Handle<engine::Transform> cameraPosition;
  float velocity = 10.0f;
  engine::AnimationCurve velocityVerticleOffset;

  template <class V>
  void Visit(V& v) {
    CameraController::Visit(v);
    v("cameraPosition", cameraPosition);
    v("velocity", velocity);
    v("velocityVerticleOffset", velocityVerticleOffset);
  }

  void Setup() override;
  void Unsetup() override;
  void Tick() override;
  void OnTouch(SimplyTouch::TouchList& touches);
  void OnTouchStart(STTouch*) {}
  void OnTouchUpdate(STTouch*) {}
  void OnTouchEnd(STTouch*) {}

  float verticalOffset() const { return _verticalPositionOffset; }
  float verticalOffsetTarget() const { return _verticalPositionOffsetTarget; }
  float lookAngle() const { return _horizontalLookRotationAngle; }
  float lookAngleTarget() const { return _horizontalLookTarget; }

 private:
  void FollowTouches();
  float ShaftVelocity() const;

  std::vector<STTouch*> _activeTouches;  // pooled records, let go in the frame they are released
  float _verticalPositionOffset = 0.0f;
  float _verticalPositionOffsetTarget = 0.0f;
  float _horizontalLookRotationAngle = 0.0f;
  float _horizontalLookTarget = 0.0f;
  TouchRegistration _registration;
};

}  // namespace zanthe
