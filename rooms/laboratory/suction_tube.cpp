/*
 * Swings a tube mouth between its rest pose and a target pose along animation curves, and switches
 * the tube's collisions around that motion. FillStart and FillEnd only set the state and start a
 * swing; Tick then moves the mouth, keeps the suction loop going while filling, and counts down to
 * turning collisions off. Setup has to run first, because it records the rest pose the mouth
 * returns to.
 */
#include "rooms/laboratory/suction_tube.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/physics_world3d.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/laboratory/lab_sounds.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

namespace {
constexpr float kCollisionsOffDelay = 0.5f;
}

void SuctionTube::Setup() {
  if (engine::Transform* mouth = suctionPivot.Get()) {
    _originalPosition = mouth->position();
    _originalRotation = mouth->rotation();
    _animationStartPos = _originalPosition;
    _animationStartRot = _originalRotation;
  }
  _currentCurve = &suctionEndCurve;
  _animationDuration = AnimationCurveExtensions::Duration(suctionEndCurve);
  // Starting at the full duration lets the first Tick step past the end, so this initial animation
  // finishes at once with start and goal both at the rest pose.
  _animationTime = _animationDuration;
  _rigidbody = gameObject()->GetComponentInChildren<engine::Rigidbody>();
  Laboratory* lab = Laboratory::Current();
  const Flask* flask = lab != nullptr ? lab->mainFlask.Get() : nullptr;
  engine::Collider* flaskCollider = flask != nullptr ? flask->gameObject()->GetComponentInChildren<engine::Collider>() : nullptr;
  if (flaskCollider != nullptr) {
    for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>()) engine::PhysicsWorld3D::IgnoreCollision(c, flaskCollider, true);
  }
}

// Stores the curve's address, so pass one that outlives the swing, such as a member. The swing
// begins at the mouth's present pose, so reversing halfway causes no jump.
void SuctionTube::StartAnimation(const engine::AnimationCurve& curve, float duration) {
  _currentCurve = &curve;
  _animationTime = 0.0f;
  _animationDuration = duration;
  if (const engine::Transform* mouth = suctionPivot.Get()) {
    _animationStartPos = mouth->position();
    _animationStartRot = mouth->rotation();
  }
}

void SuctionTube::FillStart() {
  _isFilling = true;
  if (engine::Rigidbody* body = _rigidbody.Get()) body->SetDetectCollisions(true);
  // An endless duration keeps Tick aiming at the target pivot for as long as filling lasts, even
  // if that pivot moves.
  StartAnimation(suctionStartCurve, engine::Mathf::Infinity);
  _endFillTimer = -1.0f;
}

void SuctionTube::FillEnd() {
  _isFilling = false;
  StartAnimation(suctionEndCurve, AnimationCurveExtensions::Duration(suctionEndCurve));
  // Collisions stay on for another 0.5 s; with the default 0.4 s end curve the mouth is already
  // home by then.
  _endFillTimer = kCollisionsOffDelay;
}

void SuctionTube::Tick() {
  const float dt = engine::Time::deltaTime();
  engine::Transform* mouth = suctionPivot.Get();
  if (_animationTime >= 0.0f && mouth != nullptr && _currentCurve != nullptr) {
    _animationTime += dt;
    const float a = _currentCurve->Evaluate(_animationTime);
    const engine::Transform* target = suctionTargetPivot.Get();
    const engine::Vector3 toPos = _isFilling && target != nullptr ? target->position() : _originalPosition;
    const engine::Quaternion toRot = _isFilling && target != nullptr ? target->rotation() : _originalRotation;
    mouth->SetPosition(engine::Vector3::LerpUnclamped(_animationStartPos, toPos, a));
    mouth->SetRotation(engine::Quaternion::SlerpUnclamped(_animationStartRot, toRot, a));
    if (_animationTime > _animationDuration) _animationTime = -1.0f;
  }
  if (_isFilling) {
    _loop = KeepLabLoop(&LabAudioHub::mixDeletedLoop, _loop, 0.0f, 1.0f, -1.0f);
  } else if (_endFillTimer > 0.0f) {
    _endFillTimer -= dt;
    if (_endFillTimer <= 0.0f) {
      if (engine::Rigidbody* body = _rigidbody.Get()) body->SetDetectCollisions(false);
    }
  }
}

}  // namespace zanthe
