#pragma once
// Drags a 3D body through a spring from a kinematic object "Dragger" that follows the finger on
// the interaction plane (normal +z through interactionPlanePosition). The spring holds the
// body where it was grabbed, or at the point its IDragAnchor names. A release-all of the
// dispatcher ends the drag at the next physics step.
#include "engine/base/object.h"
#include "engine/object/game_object.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/spring_joint.h"
#include "kits/drag/i_draggable.h"
#include "kits/drag/object_dragger.h"

namespace zanthe {

class ObjectDragger3D : public ObjectDragger {
 public:
  ObjectDragger3D();
  ~ObjectDragger3D() override;
  ObjectDragger3D(const ObjectDragger3D&) = delete;
  ObjectDragger3D& operator=(const ObjectDragger3D&) = delete;

  ObjectDragger* Start(engine::GameObject* object, STTouch* touch) override;
  void ForceTouchRelease() override;
  bool DoUpdate() override;
  void End() override;
  engine::Vector3 GetPosition() const override;
  engine::Transform* GetDragableTransform() const override;

  engine::GameObject* draggerObject() const { return _go.Get(); }
  engine::SpringJoint* draggerJoint() const { return _joint.Get(); }
  engine::Vector3 touchOffset() const { return _touchOffset; }

 private:
  void EnsureDragger();
  engine::Vector3 Limit(engine::Vector3 position) const;
  void PlaceDragger(engine::Vector3 position);
  // Hangs the body from its own anchor point when it names one.
  void ApplyDragAnchor(const engine::GameObject& object, const engine::Collider& collider);

  engine::Handle<engine::Transform> _transform;
  engine::Handle<engine::GameObject> _go;
  engine::Handle<engine::SpringJoint> _joint;
  engine::Vector3 _touchOffset;
  engine::Handle<IDraggable> _draggableObject;
  engine::Handle<IDraggableExtraControl> _draggableObjectLimits;
  engine::Handle<engine::Rigidbody> _targetRigidbody;
  engine::Handle<engine::Collider> _targetCollider;
  bool _disabledTouch = false;
  bool hadTarget_ = false;
};

}  // namespace zanthe
