#pragma once
// The house's two front doors on the title: each leaf swings about its hinge by a curve once
// opened; nothing closes them again.
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class FrontDoorSingle : public MasterBehaviour {
  ENGINE_OBJECT(FrontDoorSingle, MasterBehaviour)

 public:
  engine::Handle<engine::Transform> hingeTransform;
  float openingTime = 1.5f;     // seconds
  float maxOpenAngle = 160.0f;  // degrees
  engine::AnimationCurve openingCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::Vector3 hingeAxis = engine::Vector3::Up();

  template <class V>
  void Visit(V& v) {
    v("hingeTransform", hingeTransform);
    v("openingTime", openingTime);
    v("maxOpenAngle", maxOpenAngle);
    v("openingCurve", openingCurve);
    v("hingeAxis", hingeAxis);
  }

  void Open() { _open = true; }
  // Only stops the opening; the fully-open flag stays.
  void Close() { _open = false; }
  bool IsFullyOpen() const { return _isFullyOpen; }
  float openAngle() const { return _currentOpenAngle; }

  void Setup() override;
  void Tick() override;

 private:
  float _currentOpenAngle = 0.0f;
  engine::Quaternion _hingeInitRot = engine::Quaternion::Identity();
  float _currentOpenT = 0.0f;
  bool _open = false;
  bool _isFullyOpen = false;
};

class FrontDoor : public MasterBehaviour {
  ENGINE_OBJECT(FrontDoor, MasterBehaviour)

 public:
  engine::Handle<FrontDoorSingle> leftDoor;
  engine::Handle<FrontDoorSingle> rightDoor;

  template <class V>
  void Visit(V& v) {
    v("leftDoor", leftDoor);
    v("rightDoor", rightDoor);
  }

  void Open();
  bool IsFullyOpen() const;
};

}  // namespace zanthe
