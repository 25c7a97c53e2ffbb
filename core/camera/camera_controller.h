#pragma once
// The room camera base: the transform it moves, the field of view it drives, and a screen
// shake. The swiping camera (CameraTargetController) builds on it; rooms reach either through
// these virtual operations.
#include <memory>

#include "engine/loop/routine.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class CameraController : public MasterBehaviour {
  ENGINE_OBJECT(CameraController, MasterBehaviour)

 public:
  // Where the camera is heading: the eased pose before shake and impact, and the pan's state.
  struct ActiveCameraTarget {
    engine::Handle<engine::Transform> transform;  // the moved transform
    engine::Quaternion targetRotation;
    engine::Vector3 targetPosition;
    float currentFov = 60.0f;
    float previousFov = 60.0f;
    float time = 0.0f;  // progress of the current pan, 0 to 1
    float timeDiffOnChange = 0.0f;
  };

  engine::Handle<engine::Camera> mainCamera;
  // The moved transform; this object's when empty.
  engine::Handle<engine::Transform> targetTransform;

  template <class V>
  void Visit(V& v) {
    v("mainCamera", mainCamera);
    v("targetTransform", targetTransform);
  }

  void Init() override;

  // Stops a running shake and starts a new one: `duration` seconds, the angle advancing by
  // about `maxDeltaAnglePerFrame` degrees a frame, at most `radius` world units off.
  virtual void ScreenShake(float duration, float maxDeltaAnglePerFrame, float radius);
  virtual void AnimateImpact(const engine::Vector3& /*direction*/) {}
  // The camera stays where the last shake step put it.
  virtual void StopScreenShake();
  virtual bool IsScreenShaking() const { return _doingScreenShake; }
  virtual engine::Routine DoScreenShake(float duration, float intensity, float radius);
  virtual void Next() {}
  virtual void Previous() {}
  virtual int GetCameraStartTargetID() const { return 0; }
  virtual int GetCameraTargetID() const { return 0; }
  virtual int GetCameraCurrentID() const { return 0; }
  virtual bool CameraTimeIsOne() const;

  // Empty until the controller initialises while the game is playing.
  ActiveCameraTarget* activeCameraTarget() const { return _activeCameraTarget.get(); }

 protected:
  std::unique_ptr<ActiveCameraTarget> _activeCameraTarget;
  engine::RoutineHandle _shakeCoroutine;
  bool _doingScreenShake = false;
};

}  // namespace zanthe
