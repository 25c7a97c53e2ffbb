#pragma once
// A room's drag controller. It listens to the touch dispatcher at PLAYER priority, claims each
// new unclaimed press that lands on something draggable and hands it to a pooled dragger; the
// draggers advance in the physics step. The pool grows to the largest number of simultaneous
// drags and lives as long as the controller.
//
// The handler is registered only while the controller is set up and enabled; disabling or
// destroying it also ends every drag in progress, so neither the dispatcher nor a dragger ever
// calls into a dead object.
#include <memory>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/scene/layer_mask.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/drag/object_dragger.h"
#include "kits/drag/player_drag_state.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class TouchController : public MasterBehaviour, public IPlayerDragState {
  ENGINE_OBJECT(TouchController, MasterBehaviour)

 public:
  ~TouchController() override;

  engine::LayerMask draggableLayerMask = 1 << 12;
  // Copied into every dragger handed out.
  engine::Vector3 defaultTouchOffset = engine::Vector3::Up() * 0.5f;
  engine::Vector3 interactionPlanePosition;

  template <class V>
  void Visit(V& v) {
    v("draggableLayerMask", draggableLayerMask);
    v("defaultTouchOffset", defaultTouchOffset);
    v("interactionPlanePosition", interactionPlanePosition);
  }

  void Setup() override;
  void Unsetup() override;
  void FixedTick() override;

  // The pool's dragger type; none in the base.
  virtual std::unique_ptr<ObjectDragger> CreateObjectDragger() { return nullptr; }
  // The object under a touch that may be dragged, or null.
  virtual engine::GameObject* GetTouchableCollider(STTouch* touch);

  // Starts a drag of `object` by `touch` through a free dragger, without claiming the touch or
  // testing the object. Returns the new most recent dragger (null when nothing was started).
  ObjectDragger* StartDraggingObject(engine::GameObject* object, STTouch* touch);

  bool IsPlayerDraggingObject() const override { return _isPlayerDraggingObject; }
  ObjectDragger* GetMostRecentObjectDragger() const { return _mostRecentDraggedObject; }
  engine::Vector3 GetMostRecentObjectDraggerPosition() const;
  // Game time of the last dispatcher pass that brought at least one touch record.
  float lastTouchTime() const { return lastTouchTime_; }

  const std::vector<std::unique_ptr<ObjectDragger>>& objectDraggers() const { return _objectDraggers; }
  // The dispatcher's entry point.
  void OnTouch(SimplyTouch::TouchList& touches);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ObjectDragger* TakeObjectDragger();
  void Register();
  void Unregister();
  void EndAllDrags();

  std::vector<STTouch*> _touches;
  std::vector<std::unique_ptr<ObjectDragger>> _objectDraggers;
  // One of _objectDraggers (plain objects owned above), forgotten whenever they are cleared.
  ObjectDragger* _mostRecentDraggedObject = nullptr;
  bool _isPlayerDraggingObject = false;
  float lastTouchTime_ = 0.0f;
  bool setUp_ = false;
  TouchRegistration registration_;
};

}  // namespace zanthe
