// The Bullet constraints behind the engine's 3D joints (bodyA = the joint's own body, bodyB =
// the connected body or Bullet's fixed world body). Spring joints have none: the world applies
// them each step.
#include "engine/object/transform.h"
#include "engine/physics3d/detail/bullet_world.h"
#include "engine/physics3d/fixed_joint.h"
#include "engine/physics3d/hinge_joint.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/spring_joint.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

void SpringJoint::CreateNative(detail::Joint3DBuild& /*build*/) {}

void HingeJoint::CreateNative(detail::Joint3DBuild& build) {
  const btVector3 pivotA = build.InOwn(WorldAnchor());
  const btVector3 pivotB = build.InConnected(WorldConnectedAnchor());
  const btVector3 worldAxis = ToBt(transform()->TransformDirection(axis().Normalized()));
  const btVector3 axisA = build.OwnBody().getWorldTransform().getBasis().transpose() * worldAxis;
  const btVector3 axisB =
      build.connected != nullptr ? build.ConnectedBody().getWorldTransform().getBasis().transpose() * worldAxis : worldAxis;
  build.result = std::make_unique<btHingeConstraint>(build.OwnBody(), build.ConnectedBody(), pivotA, pivotB, axisA, axisB, false);
}

void FixedJoint::CreateNative(detail::Joint3DBuild& build) {
  // The rotation to hold: the connected frame's now, turned by the relative rotation kept when
  // the joint was made, in each body's own frame.
  const Rigidbody* other = connectedBody();
  const Quaternion connectedFrame = other != nullptr ? other->transform()->rotation() : Quaternion::Identity();
  const btQuaternion ownBody = ToBt(connectedFrame * relativeRotation_) * build.own.principal.getRotation();
  const btQuaternion connectedBodyRotation =
      build.connected != nullptr ? build.ConnectedBody().getWorldTransform().getRotation() : btQuaternion::getIdentity();
  btTransform frameA(btQuaternion::getIdentity(), build.InOwn(WorldAnchor()));
  btTransform frameB(connectedBodyRotation.inverse() * ownBody, build.InConnected(WorldConnectedAnchor()));
  build.result = std::make_unique<btFixedConstraint>(build.OwnBody(), build.ConnectedBody(), frameA, frameB);
}

}  // namespace engine
