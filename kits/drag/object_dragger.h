#pragma once
// The base of the pooled physics draggers. A dragger is free, or in use from Start until the
// End its controller calls in the first physics step whose DoUpdate returns false.
//
// Touch records are pooled and handed to new fingers after their release, so a dragger keeps
// the record's generation with it and reads a reused record as gone.
#include "engine/base/object.h"
#include "engine/math/geometry.h"
#include "engine/math/vector3.h"
#include "kits/touch/held_touch.h"
#include "kits/touch/st_touch.h"

namespace engine {
class Component;
class GameObject;
class Transform;
}  // namespace engine

namespace zanthe {

class ObjectDragger {
 public:
  virtual ~ObjectDragger() = default;

  // Starts a drag of `object` by `touch`; this dragger, or null when the object has nothing
  // that wants to be dragged.
  virtual ObjectDragger* Start(engine::GameObject* object, STTouch* touch);
  virtual void ForceTouchRelease() {}
  // One physics step of the drag; false when the drag is over.
  virtual bool DoUpdate() { return false; }
  virtual void End() {}
  virtual bool IsUsed() const { return _isUsed; }
  virtual bool IsTapped() const;
  virtual engine::Vector3 GetPosition() const { return engine::Vector3::One(); }
  virtual engine::Component* GetCollider() const { return nullptr; }
  virtual engine::Transform* GetDragableTransform() const { return nullptr; }

  // The world point under the touch on the interaction plane, plus defaultTouchOffset. A ray
  // parallel to the plane gives its origin.
  engine::Vector3 TouchToPosition(const STTouch& touch) const;
  // The driving record; null once another finger has been handed it.
  STTouch* GetTouch() const { return TouchAlive() ? _touch : nullptr; }

  engine::Vector3 defaultTouchOffset = engine::Vector3::Up() * 0.5f;
  engine::Vector3 interactionPlanePosition;

 protected:
  // Remembers the record as it is now.
  void HoldTouch(STTouch* touch);
  // The held record still belongs to the finger that started the drag.
  bool TouchAlive() const { return held_.Is(_touch); }
  // The drag's finger is up, or its record is gone.
  bool TouchReleased() const { return !TouchAlive() || _touch->State == STTouchState::Release; }
  // The grab offset after one step of dt seconds (it decays towards zero at dt x 10).
  static engine::Vector3 DecayOffset(engine::Vector3 offset, float dt);
  // One step of following from `current` to `wanted` (dt x 20 of the way).
  static engine::Vector3 Follow(engine::Vector3 current, engine::Vector3 wanted, float dt);

  bool _isUsed = false;
  STTouch* _touch = nullptr;
  engine::Plane _interactionPlane;

 private:
  HeldTouch held_;
};

}  // namespace zanthe
