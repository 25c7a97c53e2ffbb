#pragma once
// The player's first-person walk. A drag anywhere no higher listener claims, the glide after a
// release, the scripted first step after a door and the developer auto-walk become one movement
// vector per frame; the rail manager resolves it into a pose, which the player's object eases
// towards, with the feel of walking added: look-around yaw, crouch and tiptoe from vertical
// drags, a sideways rubber band at open rail ends, head bob, and stair height and bounce.
// Needs a corridor room and a rail in the scene; without them it logs once and stays idle.
#include <vector>

#include "core/rails/first_step_move_direction.h"
#include "core/rails/movement_controller.h"
#include "core/rails/rail_movement_info.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/scene/layer_mask.h"
#include "kits/touch/held_touch.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class FerrowSpline;
class LevelManager;
class RailManager;

class MovementControllerRail : public MovementController {
  ENGINE_OBJECT(MovementControllerRail, MovementController)

 public:
  float movementSensibility = 1.0f;
  float velocity = 1.0f;  // per second
  float runDampening = 4.0f;
  engine::AnimationCurve movementMagnitudeCurve{engine::Keyframe(0.0f, 1.0f), engine::Keyframe(1.0f, 1.0f)};
  engine::LayerMask stairsLayer;
  bool topFloorCorridorTest = false;
  bool canMove = true;
  engine::AnimationCurve firstStepMovementCurve{engine::Keyframe(0.0f, 0.0f), engine::Keyframe(1.0f, 0.0f)};
  float firstStepMovementTime = 1.0f;  // seconds
  float sfxCurveSplitDistance = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("movementSensibility", movementSensibility);
    v("velocity", velocity);
    v("runDampening", runDampening);
    v("movementMagnitudeCurve", movementMagnitudeCurve);
    v("stairsLayer", stairsLayer);
    v("topFloorCorridorTest", topFloorCorridorTest);
    v("canMove", canMove);
    v("firstStepMovementCurve", firstStepMovementCurve);
    v("firstStepMovementTime", firstStepMovementTime);
    v("sfxCurveSplitDistance", sfxCurveSplitDistance);
  }

  void Init() override;
  void Setup() override;
  void Unsetup() override;
  void Tick() override;

  float GetPlayerSplineTime() const { return _railMovementInfo.time; }
  FerrowSpline* GetPlayerSpline() const;
  float GetMovementMagnitude() const { return _movementMagnitude; }
  void SetRailMovementInfo(float time, const engine::Vector3& position, const engine::Quaternion& rotation);
  void SetFirstStepMovement(FirstStepMoveDirection direction);
  void SetWalkingStairsValue(float value) { _walkingStairsValue = value; }
  void SetMovementSpeedValue(float value) { _splineMovementSpeedValue = value; }
  void StartTouchFromElsewhere(STTouch* touch) override;

  void OnTouch(SimplyTouch::TouchList& touches);
  void OnTouchStart(STTouch* touch);
  void OnTouchUpdate(STTouch*) {}
  void OnTouchEnd(STTouch* touch);

  // State for the scene's other parts and for inspection.
  const RailMovementInfo& railMovementInfo() const { return _railMovementInfo; }
  bool IsIdle() const { return idle_; }
  float baseMovementSpeed() const { return _baseMovementSpeed; }
  // The held records that still stand for their fingers.
  std::vector<STTouch*> activeTouches() const;
  engine::Vector2 lastTouchDelta() const { return _lastTouchDelta; }
  float verticalPositionOffset() const { return _verticalPositionOffset; }
  float verticalPositionOffsetTarget() const { return _verticalPositionOffsetTarget; }
  float horizontalPositionOffset() const { return _horizontalPositionOffset; }
  float horizontalPositionOffsetTarget() const { return _horizontalPositionOffsetTarget; }
  float horizontalLookRotationAngle() const { return _horizontalLookRotationAngle; }
  FirstStepMoveDirection firstStepMoveDirection() const { return _firstStepMoveDirection; }
  float firstStepCurrentTime() const { return _firstStepCurrentTime; }
  float walkingStairsValue() const { return _walkingStairsValue; }
  float splineMovementSpeedValue() const { return _splineMovementSpeedValue; }
  // The movement handed to the rails in the last tick, before the speed factors.
  engine::Vector2 lastMovement() const { return lastMovement_; }

 private:
  bool FindsCorridorAndRail();
  void ComputeBaseMovementSpeed();
  engine::Vector2 FirstStep();
  engine::Vector2 ReadTouches(bool atEnd);
  void HeadBob();
  float RunFactor() const;
  void Stairs();
  void EaseOffsets();
  void EasePose(bool preparing, const engine::Vector3& doorPoint, float alpha);
  // Forgets held records that went back to the pool unseen (a release missed while auto-walking).
  void DropLapsedTouches();
  void PlayFloorSqueak();
  void PlayStairsCreak();

  engine::Handle<RailManager> _railManager;
  engine::Handle<LevelManager> _levelManager;
  std::vector<HeldTouch> _activeTouches;
  RailMovementInfo _railMovementInfo;
  float _baseMovementSpeed = 0.0f;
  float _movementMagnitude = 0.0f;  // walking intensity, 0..5
  engine::Vector2 _previousMovement;
  float _verticalPositionOffset = 0.0f;
  float _verticalPositionOffsetTarget = 0.0f;
  float _horizontalPositionOffset = 0.0f;
  float _horizontalPositionOffsetTarget = 0.0f;
  float _horizontalLookRotationAngle = 0.0f;
  engine::Vector2 _lastTouchDelta;  // the coasting glide, pixels
  float _headBobAngle = 0.0f;
  engine::Vector3 _posOnNotHeadbob;
  float _walkingStairsValue = 0.0f;
  float _verticalOffsetOnStairs = 0.0f;
  float _headBounceAngleOnStairs = 0.0f;
  float _headBounceAngleOnStairsSmoothed = 0.0f;
  float timeInterval = 0.0f;
  float deltaStairsLength = 0.0f;
  engine::Vector3 previousPosition;
  FirstStepMoveDirection _firstStepMoveDirection = FirstStepMoveDirection::None;
  float _firstStepCurrentTime = 0.0f;  // fraction of the step, 0..1
  float _splineMovementSpeedValue = 1.0f;
  float sfxSplitCurrentPosition = 0.0f;

  float yawTarget_ = 0.0f;
  engine::Quaternion roll_ = engine::Quaternion::Identity();
  engine::Quaternion stairPitch_ = engine::Quaternion::Identity();
  engine::Vector2 lastMovement_;
  bool idle_ = true;
  TouchRegistration registration_;
};

}  // namespace zanthe
