/*
 * Drives the laboratory monster between spots with a small state machine run from Tick. A change
 * of camera target makes Tick pick a new spot, and the state then goes from Disappearing at the
 * previous spot to Appearing at the target and back to None. Animate advances one shared clock,
 * _animationTime, and a negative value of it means that nothing moves. Tick checks the monster and
 * the places before it calls the other steps, which use them without a check of their own.
 */
#include "rooms/laboratory/lab_monster_mover.h"

#include "core/camera/camera_controller.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/render/camera.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/laboratory/lab_monster.h"
#include "rooms/laboratory/lab_monster_animator.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

using engine::Vector3;
using Place = AppearLocations::AppearLocation;
using PlaceKind = AppearLocations::AppearLocationEnum;
using MoveState = LabMonsterMover::AppearAnimationState;

namespace {

// Answers null both without a laboratory and without its camera; Tick then takes screen 0.
const CameraController* Cameras() {
  const Laboratory* lab = Laboratory::Current();
  return lab != nullptr ? lab->cameraController.Get() : nullptr;
}

}  // namespace

void LabMonsterMover::Setup() {
  // When the scene holds several AppearLocations, the first one found is used; with none, Tick
  // returns early and the monster is left where it is.
  const auto found = engine::Runtime::Current().FindObjectsOfType<AppearLocations>();
  _appearLocations = found.empty() ? nullptr : found.front();
}

// Asks about the target, which is replaced as soon as a move starts, so this can already be true
// while the monster is still sinking at the previous spot.
bool LabMonsterMover::IsInLocation(PlaceKind location) const {
  const Place* target = Live(_targetLocation);
  return target != nullptr && target->appearLocation == location;
}

Place* LabMonsterMover::Pick(LaboratoryLocation screen, bool onlyNonCovering) const {
  AppearLocations* places = _appearLocations.Get();
  return places != nullptr ? places->GetAppearLocation(screen, onlyNonCovering) : nullptr;
}

// True from the wait for the camera pan until the last container has been started. The result goes
// to Pick as onlyNonCovering.
bool LabMonsterMover::Introducing() const {
  const Laboratory* lab = Laboratory::Current();
  return lab != nullptr && lab->labIntroductionController != nullptr &&
         lab->labIntroductionController->state() != LaboratoryIntroductionController::State::None;
}

void LabMonsterMover::Tick() {
  const LabMonster* owner = monster.Get();
  const CameraController* cameras = Cameras();
  if (!moverEnabled || owner == nullptr || !_appearLocations) return;
  // A room without a screen camera stays on its first screen.
  const int a = cameras != nullptr ? cameras->GetCameraTargetID() : 0;
  // _cameraTarget starts at -1, so the first enabled tick counts as a change and places the
  // monster. When no branch below acts, _cameraTarget keeps its old value and the change is tried
  // again on the next tick, so it is delayed rather than lost.
  if (a != _cameraTarget) {
    const Place* target = Live(_targetLocation);
    const LabMonsterAnimator* animator = owner->monsterAnimator;
    // Tested ahead of the transformation check, so a rise in the middle is broken off even while a
    // transformation runs.
    if (a == 1 && _appearAnimationState == MoveState::Appearing && target != nullptr &&
        target->appearLocation == PlaceKind::Middle) {
      LeaveMiddleEarly();
    } else if (animator != nullptr && animator->IsDoingTransformationProcess()) {
      // A reaction or a catch plays out first.
    } else if (a == 1 && _appearAnimationState == MoveState::Disappearing) {
      if (target == nullptr || target->appearLocation != PlaceKind::Throwing) {
        // With a negative clock the Animate call at the end of this tick returns at once.
        _animationTime = -1.0f;
        _appearAnimationState = MoveState::None;
        _cameraTarget = 1;
        _previousLocation = _targetLocation;
        _targetLocation = Pick(LaboratoryLocation::BalloonThrowing, Introducing());
      }
    } else if (_appearAnimationState == MoveState::None) {
      ChooseSpot(a);
    }
  }
  Animate(engine::Time::deltaTime());
}

// Turns a rise in the middle into a sink from the same spot. Tick calls this with a live target,
// which is why _previousLocation can be dereferenced below after it has taken over that target.
void LabMonsterMover::LeaveMiddleEarly() {
  LabMonster* owner = monster.Get();
  _appearAnimationState = MoveState::Disappearing;
  _previousLocation = _targetLocation;
  _targetLocation = Pick(LaboratoryLocation::BalloonThrowing, Introducing());
  const engine::Camera* camera = owner->camera();
  const Vector3 corner = owner->GetBounds().min();
  // Viewport x runs from 0 at the left edge to 1 at the right. Without a camera 0.5 counts as the
  // centre, so the search below is used.
  const float x = camera != nullptr ? camera->WorldToViewportPoint(corner).x : 0.5f;
  if (x < 0.15f || x > 0.85f) {
    // Off to the side already: the disappearing ends on the next step.
    _animationTime = 20.0f;
    if (LabMonsterAnimator* animator = owner->monsterAnimator) {
      if (engine::Animator* a = animator->animator()) a->SetTrigger("CancelAppearingInMiddleScreen");
    }
    return;
  }
  // Sink away from where the monster stands now.
  const Place& from = *_previousLocation;
  const Vector3 here = owner->trans->position();
  // The rising clock means nothing on the disappear curve, so the curve is sampled for the time
  // whose position lies nearest to the monster; starting there avoids a visible jump.
  const float duration = AnimationCurveExtensions::Duration(from.disappearCurve);
  float best = 0.0f;
  float bestDistance = -1.0f;
  for (int i = 0; i < 100; ++i) {
    // A hundred samples cover the curve up to 99% of its duration: for 2 seconds the step is 0.02,
    // and i = 50 tests 1.0.
    const float s = duration * static_cast<float>(i) / 100.0f;
    const float d = (PositionAt(from, from.disappearCurve, s) - here).SqrMagnitude();
    // A negative bestDistance means no sample yet. The strict comparison keeps the earliest of
    // equally near times.
    if (bestDistance < 0.0f || d < bestDistance) {
      bestDistance = d;
      best = s;
    }
  }
  _animationTime = best;
}

// Tick calls this in state None, so no move is running when the two locations are shifted.
void LabMonsterMover::ChooseSpot(int cameraTarget) {
  LabMonster* owner = monster.Get();
  const LaboratoryLocation screen = IndexToLabEnum(cameraTarget);
  // Stored before the pick, so a screen without a usable spot is not searched again on each tick.
  _cameraTarget = cameraTarget;
  _previousLocation = _targetLocation;
  _targetLocation = Pick(screen, Introducing());
  Place* target = _targetLocation;
  if (target == nullptr || !target->transform) return;
  ComputePosition(*target);
  if (target->doNotSelectIfMonsterCoversMixpanel) {
    // Height is added just for spots aligned by the head; other spots are tested at the computed
    // position itself.
    const float h = target->referencePart == MonsterPartEnum::Head ? owner->GetBounds().size().y : 0.0f;
    if (CoversPanel(*target, h)) {
      _targetLocation = Pick(screen, true);
      target = _targetLocation;
      if (target == nullptr || !target->transform) return;
      // The replacement spot takes its transform's position as it is, without the body part offset
      // of ComputePosition.
      target->computedPosition = target->transform->position();
    }
  }
  const Place* previous = _previousLocation;
  engine::Transform* own = owner->trans.Get();
  // A previous spot with a disappear curve is left first, and Animate later starts the rise.
  // Without that curve the rise starts now. On the first choice there is no previous spot, so the
  // monster is put in place without animation.
  if (previous != nullptr && previous->disappearCurve.length() > 0) {
    _appearAnimationState = MoveState::Disappearing;
    _animationTime = 0.0f;
  } else if (previous != nullptr && target->appearCurve.length() > 0) {
    _appearAnimationState = MoveState::Appearing;
    own->SetLocalScale(target->scale);
    _animationTime = 0.0f;
  } else {
    _appearAnimationState = MoveState::None;
    own->SetPosition(target->computedPosition);
    own->SetLocalScale(target->scale);
  }
}

// Finds where the monster's root must be for the chosen body part to land on the spot. With the
// root at y 0, the part at y 2, the spot at y 3 and scale 0.5, the result is 3 + (0 - 2) * 0.5 =
// 2. If the part is not found the offset is zero, apart from the head's shift in depth.
void LabMonsterMover::ComputePosition(Place& target) const {
  const LabMonster* owner = monster.Get();
  const Vector3 m = owner->trans->position();
  const engine::Transform* part =
      owner->monsterReferences != nullptr ? owner->monsterReferences->MonsterPartToTransform(target.referencePart) : nullptr;
  const Vector3 p = part != nullptr ? part->position() : m;
  float dz = m.z - p.z;
  if (target.referencePart == MonsterPartEnum::Head) dz -= 0.7f * owner->GetBounds().size().z;
  target.computedPosition = target.transform->position() + Vector3(m.x - p.x, m.y - p.y, dz) * target.scale.y;
}

// Compares screen heights alone, not horizontal positions. A missing camera or panel counts as not
// covering, so the spot is kept.
bool LabMonsterMover::CoversPanel(const Place& target, float headHeight) const {
  const LabMonster* owner = monster.Get();
  const engine::Camera* camera = owner->camera();
  const Laboratory* lab = Laboratory::Current();
  const MixPanel* panel = lab != nullptr ? lab->mixPanel.Get() : nullptr;
  if (camera == nullptr || panel == nullptr) return false;
  const Vector3 top = target.computedPosition + Vector3::Up() * (headHeight * target.scale.y);
  return camera->WorldToScreenPoint(top).y > camera->WorldToScreenPoint(panel->transform()->position()).y;
}

// A curve value of 1 gives the computed position and 0 gives that position plus movementAxis. With
// y 2, an axis of -3 and a value of 0.25, y becomes -1 + 3 * 0.25 = -0.25.
Vector3 LabMonsterMover::PositionAt(const Place& place, const engine::AnimationCurve& curve, float time) const {
  const Vector3 c = place.computedPosition;
  const Vector3 hidden = c + place.movementAxis;
  return hidden + (c - hidden) * curve.Evaluate(time);
}

void LabMonsterMover::Animate(float dt) {
  if (_animationTime < 0.0f) return;
  LabMonster* owner = monster.Get();
  engine::Transform* own = owner->trans.Get();
  const bool leaving = _appearAnimationState == MoveState::Disappearing;
  const Place* running = leaving ? Live(_previousLocation) : Live(_targetLocation);
  // The pick may have found no spot; the move is then dropped instead of reading a null place.
  if (running == nullptr) {
    _animationTime = -1.0f;
    _appearAnimationState = MoveState::None;
    return;
  }
  const engine::AnimationCurve* curve = leaving ? &running->disappearCurve : &running->appearCurve;
  // Checked before the clock advances, so the last step may evaluate the curve slightly past its
  // end and the move ends on the following tick.
  if (_animationTime > AnimationCurveExtensions::Duration(*curve)) {
    if (!leaving) {
      // The check at the top of this method looks just at the sign, so this stops the movement as
      // -1 does.
      _animationTime = -42.0f;
      _appearAnimationState = MoveState::None;
      return;
    }
    // The rise begins in the same tick that ends the sink. The new scale is applied here, while
    // the monster is at the hidden end of its path, not when the spot was chosen.
    _appearAnimationState = MoveState::Appearing;
    _animationTime = 0.0f;
    running = Live(_targetLocation);
    if (running == nullptr) {
      _animationTime = -1.0f;
      _appearAnimationState = MoveState::None;
      return;
    }
    own->SetLocalScale(running->scale);
    curve = &running->appearCurve;
  }
  _animationTime += dt;
  own->SetPosition(PositionAt(*running, *curve, _animationTime));
}

}  // namespace zanthe
