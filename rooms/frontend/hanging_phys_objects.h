/*
 * Three behaviours share the work. One names the hinge and rigid body of a hanging piece, one
 * receives collision callbacks, and the group owns the touch area, the pusher sphere and the
 * impact sound. A knock finds its group by two links, from physObj to that piece's _physGroup. The
 * group keeps a single held touch, so one finger at a time can push.
 */
#pragma once
// Utensils hanging from hooks that a finger pushes about with a small invisible sphere; a finger
// that moves off like a swipe goes to the player's walk instead.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/hinge_joint.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/sphere_collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/sa_effect.h"
#include "kits/touch/held_touch.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

// Declared ahead because a piece holds a handle to its group while the group holds handles to its
// pieces.
class HangingPhysObjectsGroup;

class HangingPhysObj : public MasterBehaviour {
  ENGINE_OBJECT(HangingPhysObj, MasterBehaviour)

 public:
  engine::Handle<engine::HingeJoint> topConnectorHingeJoint;
  engine::Handle<engine::Rigidbody> hangObjRigidbody;

  template <class V>
  void Visit(V& v) {
    v("topConnectorHingeJoint", topConnectorHingeJoint);
    v("hangObjRigidbody", hangObjRigidbody);
  }

  // Not passed to Visit, so this back link has to be set by code before a knock can reach the
  // group.
  engine::Handle<HangingPhysObjectsGroup> _physGroup;
};

// On the hanging object's collider: its knocks sound through the group.
class HangingPhysObjCollision : public MasterBehaviour, public engine::ICollisionHandler {
  ENGINE_OBJECT(HangingPhysObjCollision, MasterBehaviour)

 public:
  engine::Handle<HangingPhysObj> physObj;

  template <class V>
  void Visit(V& v) {
    v("physObj", physObj);
  }

  void OnCollisionEnter(const engine::Collision& collision) override;
};

class HangingPhysObjectsGroup : public MasterBehaviour {
  ENGINE_OBJECT(HangingPhysObjectsGroup, MasterBehaviour)

 public:
  std::vector<engine::Handle<HangingPhysObj>> physObjects;
  engine::Handle<engine::Collider> touchAreaCollider;
  engine::Handle<engine::Transform> touchMover;
  engine::Handle<engine::SphereCollider> touchMoveCollider;
  engine::Handle<SAEffect> impactSound;

  template <class V>
  void Visit(V& v) {
    v("physObjects", physObjects);
    v("touchAreaCollider", touchAreaCollider);
    v("touchMover", touchMover);
    v("touchMoveCollider", touchMoveCollider);
    v("impactSound", impactSound);
  }

  // A compile-time constant that Visit leaves out, so scene data cannot tune it per group.
  static constexpr float kMaxPushRadius = 0.13f;

  void Init() override;
  void Setup() override;
  void Unsetup() override;
  void FixedTick() override;
  void OnTouch(SimplyTouch::TouchList& touches);
  void PlayImpact(const engine::Vector3& at, const engine::Vector3& relativeVelocity);

  // Derived from the held touch itself, so there is no separate flag to keep in step.
  bool Holds() const { return static_cast<bool>(_touch); }

  HeldTouch _touch;
  engine::Handle<engine::Rigidbody> _touchMoveRigidbody;
  engine::Vector3 _touchWorldPos;
  float _touchTime = 0.0f;

 private:
  // The touched position comes back through the pointer; being const, the test leaves the group's
  // own fields alone.
  bool HitArea(const STTouch& touch, engine::Vector3* point) const;
  void StartTouch(STTouch* touch);
  void UpdateTouch(STTouch* touch);
  void EndTouch();
  void SetPusher(float radius, bool on);

  TouchRegistration registration_;
};

}  // namespace zanthe
