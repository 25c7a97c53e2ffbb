#pragma once
// What a dragged object learns of its drag, and how it may bend the drag position. Every
// component of the dragged object that implements these is called, in component order.
#include "engine/math/vector3.h"

namespace zanthe {

class ObjectDragger;

class IDraggable {
 public:
  virtual ~IDraggable() = default;
  // World positions of the drag point; the dragger stays valid for the call only.
  virtual void OnDragStart(engine::Vector3 dragPosition, ObjectDragger* objectDragger) = 0;
  // Once per physics step while dragged.
  virtual void OnDragUpdate(engine::Vector3 dragPosition, ObjectDragger* objectDragger) = 0;
  virtual void OnDragEnd(engine::Vector3 dragPosition, ObjectDragger* objectDragger) = 0;
};

class IDraggableExtraControl {
 public:
  virtual ~IDraggableExtraControl() = default;
  // The allowed drag position for the wanted one.
  virtual engine::Vector3 LimitDraggerPosition(engine::Vector3 dragPosition) = 0;
};

}  // namespace zanthe
