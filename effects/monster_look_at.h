#pragma once
// Turns a monster's spine, head and eye joints toward a target on top of the animated pose. It
// multiplies each joint's posed rotation every late tick and keeps no rotation of its own, so it
// relies on the animation writing the pose again every frame before the late tick.
#include <vector>

#include "effects/monster.h"
#include "engine/base/text.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"

namespace zanthe {

class MonsterLookAt : public MonsterSubComponent<Monster> {
 public:
  enum class LookAtStatus : int { None = 0, Transform = 1, Position = 2 };
  enum class JointType : int { Spine = 0, Head = 1, EyeLeft = 2, EyeRight = 3 };

  struct LookAtJoint {
    engine::Handle<engine::Transform> joint;
    engine::AnimationCurve horizontalTurnCurve;  // turn amount to degrees
    engine::AnimationCurve verticalTurnCurve;
    bool ignoreJoint = false;
    JointType jointType = JointType::Spine;

    template <class V>
    void Visit(V& v) {
      v("joint", joint);
      v("horizontalTurnCurve", horizontalTurnCurve);
      v("verticalTurnCurve", verticalTurnCurve);
      v("ignoreJoint", ignoreJoint);
      v("jointType", jointType);
    }
  };

  float turnSpeed = 5.0f;
  engine::Handle<engine::Transform> MonsterHeadPosition;
  std::vector<LookAtJoint> LookAtJoints;

  template <class V>
  void Visit(V& v) {
    v("turnSpeed", turnSpeed);
    v("MonsterHeadPosition", MonsterHeadPosition);
    v("LookAtJoints", LookAtJoints);
  }

  void LookAtTransform(engine::Transform* transform, float lookAtTime, bool lookAtIndefinetly);
  void LookAtTransform(engine::Transform* transform, const engine::Vector3& offset, float lookAtTime,
                       bool lookAtIndefinetly);
  void LookAtPosition(const engine::Vector3& position, float lookAtTime, bool lookAtIndefinetly);
  void SetLookAtWeight(float weight);
  bool IsLookingAt() const { return _isLookingAt; }

  void LateTick() override;

  // Turn amounts (1 = 90 degrees), for the rooms' parts and tests.
  float currentTurnAmountHorizontal() const { return _currentTurnAmountHorizontal; }
  float currentTurnAmountVertical() const { return _currentTurnAmountVertical; }
  float targetTurnAmountHorizontal() const { return _targetTurnAmountHorizontal; }
  float targetTurnAmountVertical() const { return _targetTurnAmontVertical; }
  float lookAtTime() const { return _lookAtTime; }
  // The point the last update turned toward.
  const engine::Vector3& lookAtPoint() const { return _previusLookAtPosition; }

 private:
  // False when the look has run out.
  bool UpdateTarget(float dt);
  void TurnJoints() const;

  float _lookAtWeight = 1.0f;
  LookAtStatus _lookAtStatus = LookAtStatus::None;
  engine::Handle<engine::Transform> _lookAtTransform;
  engine::Vector3 _lookAtTransformOffset;
  engine::Vector3 _lookAtPosition;
  engine::Vector3 _previusLookAtPosition;
  float _lookAtTime = 0.0f;
  bool _lookAtIndefinetly = false;
  float _targetTurnAmountHorizontal = 0.0f;
  float _targetTurnAmontVertical = 0.0f;
  float _currentTurnAmountHorizontal = 0.0f;
  float _currentTurnAmountVertical = 0.0f;
  bool _isLookingAt = false;
};

ENGINE_ENUM_NAMES(MonsterLookAt::JointType, {MonsterLookAt::JointType::Spine, "Spine"},
                  {MonsterLookAt::JointType::Head, "Head"}, {MonsterLookAt::JointType::EyeLeft, "EyeLeft"},
                  {MonsterLookAt::JointType::EyeRight, "EyeRight"})

}  // namespace zanthe
