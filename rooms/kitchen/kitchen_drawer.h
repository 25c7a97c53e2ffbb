#pragma once
// A drawer of the kitchen corridor's cabinet, hinged at its pivot: a tap or a quick sideways
// slide flips it open or shut along its curves, and a slower drag turns it with the finger and
// leaves it at that angle. Drawers listen for touches like the corridor's other props.
#include "engine/math/animation_curve.h"
#include "engine/math/geometry.h"
#include "engine/physics3d/collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class KitchenDrawer : public MasterBehaviour {
  ENGINE_OBJECT(KitchenDrawer, MasterBehaviour)

 public:
  engine::Handle<engine::Collider> touchCollider;
  engine::Handle<engine::Transform> animationPivot;
  engine::AnimationCurve openCurve, closeCurve;  // time -> degrees
  engine::AnimationCurve touchDistanceToAngleCurve;  // sideways finger travel -> degrees

  template <class V>
  void Visit(V& v) {
    v("touchCollider", touchCollider);
    v("animationPivot", animationPivot);
    v("openCurve", openCurve);
    v("closeCurve", closeCurve);
    v("touchDistanceToAngleCurve", touchDistanceToAngleCurve);
  }

  void Setup() override;
  void Unsetup() override;
  void Tick() override;
  void OnTouch(SimplyTouch::TouchList& touches);

  virtual void OnTouchStart(STTouch* touch);
  virtual void OnTouchUpdate(STTouch* touch);
  virtual void OnTouchEnd(STTouch* touch);
  virtual void Toggle();
  virtual bool IsInterestedInTouchRay(const engine::Ray& ray) const;
  virtual engine::Vector3 TouchToPosition(const STTouch* touch) const;

  bool isOpen() const { return _isOpen; }
  bool isAnimating() const { return _rotationAnimationTime >= 0.0f; }

 private:
  void TurnBy(float degrees);

  bool _isOpen = false;
  STTouch* _touch = nullptr;
  unsigned _touchGeneration = 0;
  engine::Quaternion _closeRotation;
  float _rotationAnimationTime = -1.0f;
  float _animationDuration = 0.0f;
  const engine::AnimationCurve* _animationCurve = nullptr;
  engine::Vector3 _touchStartPosition;
  engine::Plane _interactionPlane;
  TouchRegistration _registration;
};

// Holds the drawers together in the scene; it has nothing of its own to do.
class KitchenDrawerManager : public MasterBehaviour {
  ENGINE_OBJECT(KitchenDrawerManager, MasterBehaviour)

 public:
  template <class V>
  void Visit(V&) {}
};

}  // namespace zanthe
