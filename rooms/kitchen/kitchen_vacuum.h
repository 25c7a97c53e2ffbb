/*
 * Declares the state that the touch callbacks, the fixed step and the frame step share. The touch
 * callbacks set what the hose should do, and the signed speed follows it with a delay. The held
 * object is described by its collider, its suction handler and that handler's owner, which are set
 * and cleared together. The bulge in the hose is shared by sucking and shooting, so a method that
 * is done with it must let go of it for the next one to get its own.
 */
#pragma once
// One of the two hoses that hang from the big monster, on a 2D spring. Held by a finger, the
// sucking one pulls nearby bodies to its nozzle, swallows the first that reaches it and sends
// nodes into the big monster; the blower pushes bodies away, drives the room's blow areas and
// shoots the big monster's nodes back out, one at a time.
#include <array>

#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/physics2d/area_effector2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/contact_filter2d.h"
#include "engine/physics2d/raycast_hit2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/spring_joint2d.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/audio_manager.h"
#include "kits/drag/i_draggable.h"
#include "kits/drag/i_interested_in_touch.h"
#include "rooms/kitchen/kitchen_stretchable_tube.h"
#include "rooms/kitchen/kitchen_vacuum_hose.h"
#include "rooms/kitchen/kitchen_vacuum_interfaces.h"
#include "rooms/kitchen/kitchen_vacuum_parts.h"

namespace zanthe {

class KitchenBigMonster;
class KitchenNodeMonster;
class KitchenToy;
class StickyParticles;

class KitchenVacuum : public MasterBehaviour,
                      public IDraggable,
                      public IDraggableExtraControl,
                      public IInterestedInTouch,
                      public engine::ICollisionHandler2D {
  ENGINE_OBJECT(KitchenVacuum, MasterBehaviour)

 public:
  enum class VacuumStates : int { None = 0, Suck = 1, Blow = 2 };
  ENGINE_NESTED_ENUM_NAMES(VacuumStates, {VacuumStates::None, "None"}, {VacuumStates::Suck, "Suck"},
                           {VacuumStates::Blow, "Blow"})

  static constexpr float _nozzleFingerOffset = 0.1f;
  // The size of both query buffers. When more than eight colliders are in reach, the rest get no
  // force in that step.
  static constexpr int kMaxColliders = 8;

  engine::Handle<engine::Transform> jointAnchour, nozzleTip, hosePivot;
  engine::Handle<StretchableTube> hose;
  // Which of the two hoses this is. It stays the same while _vacuumState goes back to None
  // whenever the hose is switched off.
  VacuumStates vacuumDirection = VacuumStates::Suck;
  // As a bit mask -1 has every bit set, so by default no layer is left out.
  int vacuumMask = -1, blowCollisionMask = -1;
  float vacuumForce = 3000.0f, vacuumDistance = 4.0f;
  // The distance curve is read at the gap to the nozzle or, past the end of the blower's stream,
  // at 1 minus the distance from that end. The angle curve takes degrees, with 0 straight ahead,
  // and speedUpCurve takes the speed without its sign, from 0 to 1.
  engine::AnimationCurve vacuumForceDistanceDecrease, vacuumForceAngleDecrease, speedUpCurve;
  float speedUpTime = 1.0f;
  // The distance is measured from the nozzle to the estimated edge of a body. The factor scales
  // the force while something is held: 3000 becomes 1500 at 0.5.
  float cloggingDistance = 0.25f, cloggingForceFactor = 0.5f;
  engine::Handle<engine::Collider2D> ignoredCollider;
  engine::AnimationCurve suctionInBulgeAnimationCurve;
  float blowAreaStrength = 3000.0f;
  engine::AnimationCurve blowOutAnimationCurve;
  // The shortest (x) and longest (y) wait between two shots, counted down by the fixed step's time
  // while the blower runs.
  engine::Vector2 shootFrequencyRange{2.0f, 4.0f};
  float shootOutStrength = 300.0f, recoilStrength = 300.0f;
  KitchenVacuumHose vacuumHose;
  KitchenVacuumSuctionRendering vaccumSuctionRenderer;
  KitchenVacuumParticles vacuumParticles;
  engine::Handle<engine::Transform> nozzle3DPivot;

  template <class V>
  void Visit(V& v) {
    // The string is the name a visitor gets, so renaming a member alone leaves that name
    // unchanged. A new field needs its own line here to be visited.
    v("jointAnchour", jointAnchour);
    v("nozzleTip", nozzleTip);
    v("hosePivot", hosePivot);
    v("hose", hose);
    v("vacuumDirection", vacuumDirection);
    v("vacuumMask", vacuumMask);
    v("blowCollisionMask", blowCollisionMask);
    v("vacuumForce", vacuumForce);
    v("vacuumDistance", vacuumDistance);
    v("vacuumForceDistanceDecrease", vacuumForceDistanceDecrease);
    v("vacuumForceAngleDecrease", vacuumForceAngleDecrease);
    v("speedUpCurve", speedUpCurve);
    v("speedUpTime", speedUpTime);
    v("cloggingDistance", cloggingDistance);
    v("cloggingForceFactor", cloggingForceFactor);
    v("ignoredCollider", ignoredCollider);
    v("suctionInBulgeAnimationCurve", suctionInBulgeAnimationCurve);
    v("blowAreaStrength", blowAreaStrength);
    v("blowOutAnimationCurve", blowOutAnimationCurve);
    v("shootFrequencyRange", shootFrequencyRange);
    v("shootOutStrength", shootOutStrength);
    v("recoilStrength", recoilStrength);
    v("vacuumHose", vacuumHose);
    v("vaccumSuctionRenderer", vaccumSuctionRenderer);
    v("vacuumParticles", vacuumParticles);
    v("nozzle3DPivot", nozzle3DPivot);
  }

  void Init() override;
  void Setup() override;
  void LateSetup() override;
  void Tick() override;
  void FixedTick() override;

  void OnDragStart(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  void OnDragUpdate(engine::Vector3, ObjectDragger*) override {}
  void OnDragEnd(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  engine::Vector3 LimitDraggerPosition(engine::Vector3 dragPosition) override;
  bool IsInterestedInTouch(const STTouch& touch) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  bool IsVacuumOn() const { return _isVacuumOn; }
  float GetVacuumSpeed() const { return _vacuumSpeed; }
  // The sign is dropped, so both hoses share one curve: speeds of 0.5 and -0.5 are both read at
  // 0.5.
  float GetVacuumSpeedModifier() const { return speedUpCurve.Evaluate(std::abs(_vacuumSpeed)); }
  // Either one is enough. A node whose collider was just replaced still counts as held through
  // _iSuctionable, until TickSuctionable picks up the new collider.
  bool IsClogged() const { return _cloggingCollider || _iSuctionable != nullptr; }
  float GetCloggingForceFactor() const { return IsClogged() ? cloggingForceFactor : 1.0f; }
  static float GetObjectsBetweenModifier(int n);
  engine::InstanceId GetToyInstanceID() const;
  bool IsBlowAreaActive() const { return _blowAreaActive; }
  float GetBlowAreaForceAngle() const { return _blowAreaForceAngle; }
  float GetBlowAreaDistanceModifier() const { return _blowAreaDistanceFactor; }
  float GetLastHitTime() const { return _lastHitTime; }
  bool HasTouch() const { return _hasTouch; }
  bool IsPendingToThrowNode() const { return _isPendingToThrowNode; }
  float blowOutTimer() const { return _blowOutTimer; }
  KitchenToy* toy() const;
  engine::Rigidbody2D* rigidbody() const { return _rigidbody.Get(); }
  engine::Collider2D* cloggingCollider() const { return _cloggingCollider.Get(); }
  const KitchenVacuumHose::PointRef& hosePoint() const { return _hosePoint; }

  // Ignores null, but does not release an object that is already held: check IsClogged first, as
  // Suck does.
  void CloggObject(engine::Collider2D* collider);
  // Pass true when the object was drawn in completely or is being shot out, and false when it is
  // dropped. Only a drop sends the bulge back and can still turn into a swallow.
  void UnCloggObject(bool hasSuctionedObject);

 private:
  void TickSpeed(float dt);
  void Suck(float dt);
  void Blow(float dt);
  void ShootOut(float dt);
  void ShootNode();
  void EndPendingShot();
  void SwitchOff();
  void MoveCloggedObject(float dt);
  void TickSuctionable();
  void Swallow(KitchenNodeMonster* node);
  bool Skip(engine::Collider2D* c) const;
  int HitsBetween(engine::Collider2D* c, engine::Vector2 dir, float distance, int mask);
  void PushAt(engine::Collider2D* c, engine::Vector2 force, engine::Vector2 at);
  void PlayLoopSound();
  void TurnMuzzle(float dt);
  void PlayBlowingInSound(const KitchenNodeMonster* node);

  engine::Handle<KitchenToy> _toy;
  engine::Handle<engine::Rigidbody2D> _rigidbody;
  engine::Handle<engine::SpringJoint2D> _springJoint;
  // Filled and cleared within one call of Suck or Blow, so the pointers mean nothing outside of
  // it.
  std::array<engine::Collider2D*, kMaxColliders> _vacuumColliders{};
  std::array<engine::RaycastHit2D, kMaxColliders> _hits{};
  bool _isVacuumOn = false;
  VacuumStates _vacuumState = VacuumStates::None;
  // Runs from -1, full blowing, through 0, at rest, to 1, full sucking.
  float _vacuumSpeed = 0.0f;
  engine::Handle<engine::Collider2D> _cloggingCollider;
  float _cloggingColliderSize = 0.0f;
  // Not owned: it points to the held node or to this hose's own vaccumSuctionRenderer.
  ISuctionable* _iSuctionable = nullptr;
  // The component behind _iSuctionable, so a destroyed one reads as gone.
  engine::Handle<engine::Component> _suctionableOwner;
  float _cloggingTime = 0.0f;
  engine::Vector3 _cloggingStartPosition;
  engine::Quaternion _cloggingStartRotation;
  // Delays a shot only while positive. OnDragStart overwrites the initial value, so the first shot
  // after a grab does not wait for it.
  float _blowOutTimer = 0.5f;
  float _blowOutAnimationTime = 0.0f;
  // Shared with the hose's list, so resetting it does not remove the bulge; the hose does that
  // when the bulge is finished.
  KitchenVacuumHose::PointRef _hosePoint;
  bool _blowAreaActive = false;
  float _blowAreaDistanceFactor = 0.0f;
  float _blowAreaForceAngle = 90.0f;
  engine::ContactFilter2D _vacuumContactFilter, _blowContactFilter;
  engine::Handle<KitchenBigMonster> _bigMonster;
  engine::Handle<StickyParticles> _stickyParticles;
  SASourceHandle _loop;
  // Set when the blower is grabbed with nodes inside, and cleared by the end of a shot or by a
  // drag that was more than a tap.
  bool _isPendingToThrowNode = false;
  bool _hasTouch = false;
  // Lies far in the past, so that before the first collision the last hit reads as long ago.
  float _lastHitTime = -100000.0f;
};

}  // namespace zanthe
