#pragma once
// Drags a 2D body by its own target joint. The dragger moves a kinematic object "Dragger" after
// the finger on the plane through the body's centre; the body's target joint is aimed a little
// below it each physics step. A body without a target joint is not pulled, but its IDraggable
// hooks are still called. The "Dragger" carries a spring joint that is never connected.
#include <vector>

#include "engine/base/object.h"
#include "engine/object/game_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/spring_joint2d.h"
#include "engine/physics2d/target_joint2d.h"
#include "kits/drag/i_draggable.h"
#include "kits/drag/object_dragger.h"

namespace zanthe {

class ObjectDragger2D : public ObjectDragger {
 public:
  ObjectDragger2D();
  ~ObjectDragger2D() override;
  ObjectDragger2D(const ObjectDragger2D&) = delete;
  ObjectDragger2D& operator=(const ObjectDragger2D&) = delete;

  ObjectDragger* Start(engine::GameObject* object, STTouch* touch) override;
  bool DoUpdate() override;
  void End() override;
  engine::Vector3 GetPosition() const override;
  engine::Component* GetCollider() const override { return _targetCollider.Get(); }
  engine::Transform* GetDragableTransform() const override;
  engine::TargetJoint2D* GetDragableJoint() const { return _targetJoint.Get(); }

  engine::GameObject* draggerObject() const { return _go.Get(); }
  engine::SpringJoint2D* draggerJoint() const { return _joint.Get(); }
  engine::Vector3 touchOffset() const { return _touchOffset; }

 private:
  // Makes the "Dragger" again when something destroyed it.
  void EnsureDragger();
  engine::Vector3 Limit(engine::Vector3 position);
  void PlaceDragger(engine::Vector3 position);

  engine::Handle<engine::Transform> _transform;
  engine::Handle<engine::GameObject> _go;
  engine::Handle<engine::SpringJoint2D> _joint;
  engine::Handle<engine::TargetJoint2D> _targetJoint;
  engine::Vector3 _touchOffset;
  std::vector<engine::Handle<IDraggable>> _draggableObjects;
  std::vector<engine::Handle<IDraggableExtraControl>> _draggableObjectsLimits;
  engine::Handle<engine::Rigidbody2D> _targetRigidbody;
  engine::Handle<engine::Collider2D> _targetCollider;
  bool hadTarget_ = false;
};

}  // namespace zanthe
