#pragma once
// A node's arm: unfolds toward the node's target, closes its hand around it, then holds it
// through the joint the node manager made. A pulled joint gives way a little every frame and
// snaps back when the pull ends; a hold stretched beyond 3 units lets go.
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joint2d.h"
#include "framework/behaviour/master_behaviour.h"
#include "framework/pool/reusable.h"
#include "rooms/kitchen/kitchen_node_group.h"

namespace zanthe {

class KitchenNodeMonster;
class KitchenToy;

class KitchenMonsterTentacle : public MasterBehaviour, public IReusable {
  ENGINE_OBJECT(KitchenMonsterTentacle, MasterBehaviour)

 public:
  static constexpr float MAX_HOLD_DISTANCE = 3.0f;
  static constexpr float FORGET_DISTANCE_SQR = 4.0f;

  // The hand: how closed it is around the target.
  struct GrabbedIndicator {
    float _grabbedWeight = 0.0f;
    bool IsFullyGrabbing() const { return _grabbedWeight >= 0.99f; }
    void Reach(bool hasTarget, bool animate, float dt);
  };

  engine::Handle<engine::Transform> chain;  // the visible arm, stretched along its local x
  engine::Handle<engine::Transform> hand;
  template <class V>
  void Visit(V& v) {
    v("chain", chain);
    v("hand", hand);
  }

  engine::Handle<KitchenNodeMonster> node;
  GrabbedIndicator grabbedIndicator;

  void LateTick() override;

  void Reach(engine::Collider2D* target, bool targetIsNode, float keepReachingTargetTime);
  void Grab(KitchenToy* toy, engine::Joint2D* joint, bool animate);
  void ReleaseToy();
  float PullingFactor() const;
  bool IsPulled() const;
  void SoftenJoint(float amount);
  void HardenJoint();
  void SetGroup(const GroupRef& group);
  bool IsGrabbingObject() const { return _isGrabbingJoint; }
  bool IsGrabbingObject(const engine::Transform* t) const;
  bool IsGrabbingObjectFully() const { return grabbedIndicator.IsFullyGrabbing(); }
  bool HasTouch() const;
  bool IsNodePulled() const;
  KitchenToy* GetGrabbedToy() const { return _grabbedToy.Get(); }
  engine::Joint2D* grabbedJoint() const { return _grabbedJoint.Get(); }
  engine::Collider2D* lastSeenTarget() const { return _lastSeenTarget.Get(); }
  float foldedLerp() const { return _foldedLerp; }
  void Disappear(engine::Transform* newParent);

  void PrepareForRecycle() override {}
  void Unretain() override;
  void Retain() override;
  int GetRetainCount() const override;

 private:
  engine::Transform* TargetTransform();
  void ClearGrab();
  void PlaceChain(engine::Vector3 aim, float dt);

  engine::Handle<KitchenToy> _grabbedToy;
  engine::Handle<engine::Joint2D> _grabbedJoint;
  bool _isGrabbingJoint = false;
  engine::Handle<engine::Collider2D> _lastSeenTarget;
  float _lastNonNullTargetTime = -42.0f;
  float _keepReachingTargetTime = 0.0f;
  float _reachOffsetFactor = 1.0f;
  float _foldedLerp = 1.0f;
  bool _isVisible = true;
  bool _hidden = false;
  float _initialGrabDistance = 1.0f;
  float _jointDistance = -1.0f;
  float _anchorDistance = -1.0f;
  bool _isDisappearing = false;
  float _disappearTime = 0.0f;
  engine::Vector3 _targetPos;
  bool _handHasReachedGrabbedToy = false;
  float _handReachedToyWeight = 0.0f;
};

}  // namespace zanthe
