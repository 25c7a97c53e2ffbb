#pragma once
// A thing the node monsters hold on to; every node carries one too, so nodes hold each other.
// It records who holds it (entry k of the three lists is one hold), squashes on touch and
// impact, sounds on collisions and fast flights, and toggles or drops its joints on release.
#include <vector>

#include "engine/math/vector2.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/joint2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/target_joint2d.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/sa_effect.h"
#include "kits/drag/i_draggable.h"
#include "rooms/kitchen/kitchen_enums.h"
#include "rooms/kitchen/kitchen_node_group.h"

namespace zanthe {

class KitchenMonsterTentacle;
class KitchenNodeMonster;
class KitchenToysManager;
struct TouchWalk;

class KitchenToy : public MasterBehaviour, public IDraggable, public engine::ICollisionHandler2D {
  ENGINE_OBJECT(KitchenToy, MasterBehaviour)

 public:
  static constexpr float RELEASE_BLOCK_TIME = 0.2f;
  // Two releases closer than this are a double tap.
  static float DOUBLE_TAP_TIME();

  engine::Handle<engine::Transform> graphicsPivot;
  JointType jointType = JointType::None;
  ToyShapeEnum toyShape = ToyShapeEnum::None;
  bool isDispensible = false;
  engine::Vector2 centerOfMassOffset;
  float collisionScaleFactor = 1.0f;
  bool canDance = true;
  KitchenMonsterCollisionType collisionType = KitchenMonsterCollisionType::None;
  engine::Handle<SAEffect> collisionSoundEffect;
  engine::Handle<SAEffect> pickUpSoundEffect;
  engine::Handle<SAEffect> releaseSoundEffect;

  template <class V>
  void Visit(V& v) {
    v("graphicsPivot", graphicsPivot);
    v("jointType", jointType);
    v("toyShape", toyShape);
    v("isDispensible", isDispensible);
    v("centerOfMassOffset", centerOfMassOffset);
    v("collisionScaleFactor", collisionScaleFactor);
    v("canDance", canDance);
    v("collisionType", collisionType);
    v("collisionSoundEffect", collisionSoundEffect);
    v("pickUpSoundEffect", pickUpSoundEffect);
    v("releaseSoundEffect", releaseSoundEffect);
  }

  GroupRef group;
  engine::Handle<KitchenNodeMonster> node;
  std::vector<engine::Handle<KitchenNodeMonster>> connectedNodes;
  std::vector<engine::Handle<KitchenMonsterTentacle>> connectedTentacles;

  void Setup() override;
  void LateSetup() override;
  void Tick() override;

  void OnDragStart(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  void OnDragUpdate(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  void OnDragEnd(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  void ConnectToJoint(engine::Joint2D* joint, KitchenNodeMonster* holder, KitchenMonsterTentacle* tentacle);
  // Drops the hold of that tentacle; nothing when it is not listed (a pulled impact still comes).
  void ReleaseFromJoint(KitchenNodeMonster* holder, KitchenMonsterTentacle* tentacle, bool pulled);
  // Everything holding the toy lets go; the holders are pushed away and the toy kicked off.
  void DisconnectFromJoints();
  void GrabTick(KitchenToy* other);
  void OnGrabStart();
  void OnGrabEnd();

  bool HasTouch() const;
  bool HasTouch(TouchWalk& walk) const;
  bool IsPulledBy(const KitchenMonsterTentacle* tentacle) const;
  bool IsGrabbed() const { return !connectedNodes.empty(); }
  bool IsGrabbable() const { return _releaseTimer < 0.0f; }
  bool IsNode() const { return node.Get() != nullptr; }
  bool IsDragged() const { return _hasTouch; }
  bool IsAvailableForRecycling() const;
  void EnableColliders(bool enable);
  void OnShapeChange();

  virtual void OnToyImpact(bool /*pulled*/) {}
  void OnImpactToyGroupGroup();
  // The dispenser's calls: queued inside it, and shot out of it.
  virtual void OnRecycle() {}
  virtual void OnShootOut() {}

  engine::Rigidbody2D* rigidbody() const { return _rigidbody.Get(); }
  engine::Collider2D* collider() const { return _collider.Get(); }
  const std::vector<engine::Handle<engine::Joint2D>>& joints() const { return _joints; }
  float releaseTimer() const { return _releaseTimer; }
  int tapCount() const { return _tapCount; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FindColliders();
  void FillSoundsFromBank();
  void ToggleJoints();
  void PlaySwoosh();
  void CountTouch() const;
  void SplitPreviousGroup(const GroupRef& previous);
  void PlayCollisionSound(const engine::Collision2D& collision);

  engine::Handle<engine::Collider2D> _collider;
  std::vector<engine::Handle<engine::Collider2D>> _colliders;
  engine::Handle<engine::Rigidbody2D> _rigidbody;
  std::vector<engine::Handle<engine::Joint2D>> _joints;
  bool _hasTouch = false;
  engine::Handle<KitchenToysManager> _toyManager;
  float _lastSoundEffectTriggerTime = -1000.0f;
  int _tapCount = 0;
  float _lastTapTime = 0.0f;
  float _releaseTimer = -1.0f;
  float _grabbingTime = 0.0f;
  bool _isGrabbing = false;
  bool _isGrabbingTarget = false;
  engine::Handle<KitchenToy> _grabbingToy;
  bool _swooshTriggered = false;
  engine::Handle<engine::TargetJoint2D> _dragJoint;
  float _originalFrequency = 0.0f;
  bool _setUp = false;
};

// The nodes a touch query has passed, so that it ends on a holding cycle.
struct TouchWalk {
  std::vector<const KitchenNodeMonster*> visited;
  bool Enter(const KitchenNodeMonster* n) {
    for (const KitchenNodeMonster* v : visited) {
      if (v == n) return false;
    }
    visited.push_back(n);
    return true;
  }
};

}  // namespace zanthe
