#pragma once
// One potion balloon object of the pool: its rail life (rolling in along the path, its slot in
// the row, closing up when the row changes, squash) and its shot (picked up, hanging under the
// finger, slingshot or flick, the bent flight to the monster and the hit).
#include <cstdint>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/rigidbody.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/audio_manager.h"
#include "effects/jiggle_bone.h"
#include "effects/shadow_manager.h"
#include "effects/trail_effect_pooled.h"
#include "kits/touch/held_touch.h"
#include "kits/touch/st_touch.h"

namespace zanthe {

class FerrowSpline;
class LabMix;
class LiquidBalloon;
class ShootablePool;

class ShootableLiquidObject : public MasterBehaviour {
  ENGINE_OBJECT(ShootableLiquidObject, MasterBehaviour)

 public:
  enum class IntroductionState : std::int32_t { None = 0, Introducing = 1, Idle = 2 };
  enum class ShootState : std::int32_t { Idle = 0, Dragging = 1, Shooting = 2 };
  enum class ShootType : std::int32_t { None = 0, Slingshot = 1, Flick = 2 };

  engine::Handle<engine::Transform> rotationTransform;  // the visual part that rolls
  engine::Handle<ShootablePool> poolRef;
  engine::Handle<FerrowSpline> introPathRef;
  engine::Handle<engine::Collider> colliderRef;
  engine::Handle<JiggleBone> jiggleBoneRef;
  // A copy of the pool's record of the trail that follows it (the handles, not the trail).
  TrailReferences trailRef;
  bool isAvailable = true;
  bool canGrab = false;
  float introBouncePositionX = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("rotationTransform", rotationTransform);
  }

  void Init() override;
  void Tick() override;
  // Its body, collider and rigid body, before it first wakes (the pool keeps it inactive).
  void TakeReferences();

  // Rail side.
  void Reset();
  void StartIntroduction(int currentActiveShootables, bool animate);
  void EndIntroduction(const engine::Vector3& position, bool animate);
  void UpdateTargetPosition(int shootablesBeforeThis);
  bool IsIntroducing() const { return _introductionState == IntroductionState::Introducing; }
  IntroductionState introductionState() const { return _introductionState; }
  void SetSquashTarget(float target) { _squashTarget = target; }
  // Gives its shadow back.
  void Recycle();
  // None before its first trip onto the rail or without a shadow manager in the scene.
  ShadowManager::Shadow* shadow() const { return _shadowOwner ? _shadow : nullptr; }
  void SetLabMix(const LabMix& mix);
  bool HasLabMix() const;
  const LabMix* GetLabMix() const;
  LiquidBalloon* GetLiquidBalloon() const;
  engine::Vector3 GetCurrentTargetPosition() const { return _targetPosition; }
  engine::Vector3 restPosition() const { return _startingPosition; }
  int slotIndex() const { return _previousActiveShootables; }
  bool isSettingLanePositionChange() const { return _isSettingLanePositionChange; }
  float squash() const { return _squashing; }

  // Shot side.
  void StartTouch(STTouch& touch);
  void UpdateTouch(STTouch& touch);
  void EndTouch(STTouch& touch);
  void EndTouch();  // dropped without a shot
  bool CompareTouch(const STTouch* touch) const { return _touch.Is(touch); }
  bool HasTouch() const { return static_cast<bool>(_touch); }
  // Forgets the finger without a shot or a drop-back (the balloon went back to the pool).
  void ForgetTouch();
  bool PlayerIsDragging() const { return _shootState == ShootState::Dragging; }
  bool IsShooting() const { return _shootState != ShootState::Idle; }
  bool IsFlying() const { return _shootType != ShootType::None; }
  ShootState shootState() const { return _shootState; }
  ShootType shootType() const { return _shootType; }
  engine::Vector3 TouchWorldPosition() const { return engine::Vector3(_touchPosAtDepth.x, _touchPosAtDepth.y, _initTouchWorldPosition.z); }
  void UpdateAim(engine::Vector2 touchDelta);
  void RepositionBallOnAim();
  void StartShooting();
  engine::Vector3 TrajectoryPosition(float normalizedTime) const;
  void EndShooting();
  float speedMultiplier() const { return _trajectorySpeedMultiplier; }
  engine::Vector3 hangPosition() const { return _hangPosition; }
  engine::Vector3 handPosition() const { return _handPosition; }
  float trajectoryProgress() const { return _trajectoryProgress; }

 private:
  void Knock(float dt);
  void Introduce(float dt);
  void Roll(float dt);
  void Fly(float dt);
  void Place(float dt);
  void Squash(float dt);
  void DropBack(float dt);
  engine::Vector3 SlotPosition(int index) const;
  float BallWidth() const;
  float ScreenDepth() const;
  engine::Vector3 FingerAtDepth(const STTouch& touch) const;
  bool OnThrowingScreen() const;
  ShootType ChooseShootType(float movement) const;
  void RequestShadow(bool loaded);
  void LockShadow(float plane) const;
  void OffsetShadow(float dt);
  void ShadowToTheFloor() const;
  void StopJiggling() const;

  engine::Handle<LiquidBalloon> _liquidBalloon;
  engine::Handle<engine::Rigidbody> _rigidbody;
  ShadowManager::Shadow* _shadow = nullptr;
  engine::Handle<ShadowManager> _shadowOwner;
  float _shadowDragWeight = 0.0f;
  IntroductionState _introductionState = IntroductionState::None;
  ShootState _shootState = ShootState::Idle;
  ShootType _shootType = ShootType::None;

  float _splineProgress = 0.0f;
  float _splineProgressCurved = 0.0f;
  float _introductionSplineEndTime = 1.0f;
  int _activeShootablesBeforeThis = 0;
  int _previousActiveShootables = 0;
  engine::Vector3 _startingPosition;
  engine::Vector3 _targetPosition;
  engine::Vector3 _currentOffsetPosition;
  bool _isSettingLanePositionChange = false;
  float _laneStackingT = 0.0f;
  float _smoothLaneStackingT = 1.0f;
  engine::Vector3 _positionOnLaneStackChange;
  int _shootablesOnLaneStackChange = 0;
  bool _laneStackInterrupted = false;
  engine::Vector3 _initScale{1, 1, 1};
  float _squashing = 0.0f;
  float _squashTarget = 0.0f;
  engine::Vector3 _prevPos;
  engine::Vector3 _smoothDeformPosition;
  float _smoothDeformAmount = 0.0f;
  SASourceHandle _balloonRollingLoopSource;

  HeldTouch _touch;
  float _timeOnStartTouch = 0.0f;
  engine::Vector2 _initTouchPos;
  engine::Vector2 _prevTouchPos;
  engine::Vector2 _currentTouchPos;
  float _touchDeltaMagnitude = 0.0f;
  float _depth = 0.0f;
  engine::Vector3 _initTouchWorldPosition;
  engine::Vector2 _touchPosAtDepth;
  engine::Vector3 _touchWorldRepositionSmoothed;
  engine::Vector3 _touchRepositionVelocity;
  engine::Vector3 _hangPosition;
  engine::Vector3 _handPosition;
  float _trajectoryProgress = 0.0f;
  float _trajectorySpeedMultiplier = 1.0f;
  engine::Vector3 _trajectoryPositionStart;
  engine::Vector3 _trajectoryBending;
  engine::Vector2 _touchBending;
  engine::Vector3 _monsterTargetPosition;
  bool _cameFromDragging = false;
  float _dragDropTime = 0.0f;
  engine::Vector3 _positionOnDropStart;
  SASourceHandle _source;
};

ENGINE_ENUM_NAMES(ShootableLiquidObject::ShootType, {ShootableLiquidObject::ShootType::None, "None"},
                  {ShootableLiquidObject::ShootType::Slingshot, "Slingshot"},
                  {ShootableLiquidObject::ShootType::Flick, "Flick"})

}  // namespace zanthe
