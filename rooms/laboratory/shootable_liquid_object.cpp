/*
 * Carries a balloon along a rail to its place in a queue, lets a finger drag it, and then drops it
 * back or throws it at the monster. _introductionState governs the rail and _shootState the hand
 * and the flight. The steps agree on _targetPosition, which Place turns into the real position
 * late in Tick, while _startingPosition is the resting place they return to. Touch handlers change
 * the state between frames, and a hit hands the object back to the pool, which supplies the times,
 * the curves and the aim target.
 */
#include "rooms/laboratory/shootable_liquid_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/camera/camera_controller.h"
#include "core/rails/ferrow_spline.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/shader.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/laboratory/lab_mixing_controller.h"
#include "rooms/laboratory/lab_monster_color_sets.h"
#include "rooms/laboratory/lab_sounds.h"
#include "rooms/laboratory/laboratory.h"
#include "rooms/laboratory/liquid_balloon.h"
#include "rooms/laboratory/monster_shoot_target.h"
#include "rooms/laboratory/shootable_pool.h"

namespace zanthe {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kGrabbedColliderRadius = 0.65f;
// Where the shadow lies: under a rolling balloon, under one put back from the save, and its
// offsets on the rail and in the hand.
constexpr float kShadowPathOffset = -0.35f;
constexpr float kShadowLoadedPlane = -0.2f;
constexpr engine::Vector3 kShadowEndIntroPathOffset{0.0f, 0.15f, -0.1f};
constexpr engine::Vector3 kShadowFlyPathOffset{0.0f, 0.0f, -0.1f};
constexpr float kShadowFloorProgress = 0.05f;

// Caps a blend factor at 1, so a long frame lands on the goal instead of overshooting it.
float Approach(float t) { return std::min(1.0f, t); }

float ScreenWidth() { return static_cast<float>(std::max(1, engine::Screen::width())); }
float ScreenHeight() { return static_cast<float>(std::max(1, engine::Screen::height())); }
}  // namespace

void ShootableLiquidObject::Init() { TakeReferences(); }

void ShootableLiquidObject::TakeReferences() {
  // A found balloon marks the work as done, so repeated calls do not wake it again.
  if (_liquidBalloon) return;
  _liquidBalloon = gameObject()->GetComponent<LiquidBalloon>();
  _rigidbody = gameObject()->GetComponentInChildren<engine::Rigidbody>(true);
  // A collider that is already assigned is kept, and the search only fills a gap.
  if (!colliderRef) colliderRef = gameObject()->GetComponentInChildren<engine::Collider>(true);
  if (LiquidBalloon* balloon = _liquidBalloon.Get()) balloon->Wake();
}

// Serves both as the spacing of the queue and as the length on which the balloon hangs from the
// hand, so changing it affects both.
float ShootableLiquidObject::BallWidth() const {
  const ShootablePool* pool = poolRef.Get();
  return pool != nullptr ? pool->ballWidth : 0.05f;
}

bool ShootableLiquidObject::OnThrowingScreen() const {
  const ShootablePool* pool = poolRef.Get();
  return pool != nullptr && pool->CameraTargetID() == 1;
}

// ---- rail

void ShootableLiquidObject::Reset() {
  _touch.Reset();
  // In this state Place and Squash do nothing, so the balloon stays wherever its owner holds it
  // until StartIntroduction.
  _introductionState = IntroductionState::None;
  _shootState = ShootState::Idle;
  _shootType = ShootType::None;
  _splineProgress = 0.0f;
  _splineProgressCurved = 0.0f;
  _trajectoryProgress = 0.0f;
  _trajectorySpeedMultiplier = 1.0f;
  _cameFromDragging = false;
  _isSettingLanePositionChange = false;
  _squashing = 0.0f;
  _squashTarget = 0.0f;
  if (engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(false);
  _smoothDeformPosition = Vector3::Zero();
  _smoothDeformAmount = 0.0f;
  if (LiquidBalloon* balloon = _liquidBalloon.Get()) balloon->SetDeform(_smoothDeformPosition, _smoothDeformAmount);
}

// The queue grows from the end of the path towards negative x: with a width of 0.05, slot 3 lies
// 0.15 to the left of the end. Without a path the balloon's own position stands in for the end.
Vector3 ShootableLiquidObject::SlotPosition(int index) const {
  FerrowSpline* path = introPathRef.Get();
  const Vector3 end = path != nullptr ? path->GetPoint(1.0f) : transform()->position();
  return {end.x - BallWidth() * static_cast<float>(index), end.y, end.z};
}

void ShootableLiquidObject::StartIntroduction(int currentActiveShootables, bool animate) {
  LiquidBalloon* balloon = _liquidBalloon.Get();
  if (animate) {
    PlayLabEffect(&LabAudioHub::balloonCompleted, "balloonCompleted");
  } else if (balloon != nullptr) {
    balloon->Fill(balloon->liquidCapacity, &balloon->liquid, nullptr);
  }
  // The count includes this balloon, so three active ones put it in slot 2. The lower bound keeps
  // a count of 0 from giving a negative slot.
  const int n = std::max(0, currentActiveShootables - 1);
  _previousActiveShootables = n;
  _shootablesOnLaneStackChange = n;
  _introductionState = IntroductionState::Introducing;
  // From here the position is set by code, and a body driven by physics would pull against it.
  if (engine::Rigidbody* body = _rigidbody.Get()) body->SetIsKinematic(true);
  // Squash scales from this stored value each frame, so the flattening cannot build up.
  _initScale = transform()->localScale();
  _targetPosition = SlotPosition(n);
  _positionOnLaneStackChange = _targetPosition;
  FerrowSpline* path = introPathRef.Get();
  // A stored shadow is reused only while its manager is alive, because the pointer is worthless
  // once the manager is gone.
  if (_shadow == nullptr || !_shadowOwner) RequestShadow(!animate);
  _introductionSplineEndTime = path != nullptr ? path->ClosestTimeFromPoint(_targetPosition, 16) : 1.0f;
  if (!animate) {
    const ShootablePool* pool = poolRef.Get();
    _splineProgress = 1.1f * (pool != nullptr ? AnimationCurveExtensions::Duration(pool->introductionSpeedCurve) : 1.0f);
    // Set to the end of the stretch so that Roll gets an upright weight of 1 at once, as if the
    // balloon had rolled in.
    _splineProgressCurved = _introductionSplineEndTime;
    EndIntroduction(path != nullptr ? path->GetPoint(_introductionSplineEndTime) : _targetPosition, false);
    // Moves the balloon now instead of waiting for Place, which would ease it there over several
    // frames.
    transform()->SetPosition(_targetPosition);
  }
}

void ShootableLiquidObject::EndIntroduction(const Vector3& position, bool /*animate*/) {
  // Idle is the state that StartTouch and UpdateTargetPosition wait for, so from here the balloon
  // can be grabbed and shifted along the queue.
  _introductionState = IntroductionState::Idle;
  _startingPosition = position;
  _targetPosition = position;
  canGrab = true;
  if (auto* sphere = dynamic_cast<engine::SphereCollider*>(colliderRef.Get())) sphere->SetRadius(kGrabbedColliderRadius);
  if (ShootablePool* pool = poolRef.Get()) pool->BounceLeft();
}

void ShootableLiquidObject::Introduce(float dt) {
  const ShootablePool* pool = poolRef.Get();
  FerrowSpline* path = introPathRef.Get();
  // Without a pool or a path there is nothing to roll along, so the introduction ends on the spot
  // and the balloon does not get stuck in it.
  if (pool == nullptr || path == nullptr) {
    EndIntroduction(_targetPosition, true);
    return;
  }
  // Once the camera has settled on the throwing screen, the early part of the roll is skipped so
  // that the balloon arrives sooner.
  if (pool->CameraTargetID() == 1 && pool->CameraSettled() && _splineProgress < 0.5f) _splineProgress = 0.5f;
  // A slot early on the path gets less time; never none or less, or the balloon would never arrive.
  _splineProgress += dt / std::max(1e-3f, pool->introductionTime - (1.0f - _introductionSplineEndTime));
  const float duration = AnimationCurveExtensions::Duration(pool->introductionSpeedCurve);
  _splineProgressCurved = pool->introductionSpeedCurve.Evaluate(duration > 0.0f ? _splineProgress / duration : 1.0f);
  _targetPosition = path->GetPoint(std::min(_splineProgressCurved, 1.0f));
  const engine::Camera* camera = engine::Camera::main();
  const float pan = AudioManager::GetPan(_targetPosition, camera);
  const float volume = AudioManager::GetVolume(_targetPosition, camera);
  if (_splineProgressCurved >= _introductionSplineEndTime) {
    // Snaps back to the slot, since a frame's step may have carried the balloon past it.
    _targetPosition = path->GetPoint(_introductionSplineEndTime);
    if (volume > 0.5f) PlayLabEffect(&LabAudioHub::ballonRailEnd, "ballonRailEnd");
    EndIntroduction(_targetPosition, true);
    return;
  }
  // The plane follows the balloon down or up the rail, staying 0.35 below it: at height 1.2 the
  // shadow lies at 0.85.
  LockShadow(_targetPosition.y + kShadowPathOffset);
  _balloonRollingLoopSource = KeepLabLoop(&LabAudioHub::balloonRollingLoop, _balloonRollingLoopSource, pan, volume,
                                          AudioManager::kLoopOwnPitch);
}

// Moves a resting balloon to slot n when the queue changes. It does nothing while the balloon is
// held, rolling in, being dragged or flying, so those steps keep sole control of the position.
void ShootableLiquidObject::UpdateTargetPosition(int n) {
  if (HasTouch() || _introductionState != IntroductionState::Idle || _shootState != ShootState::Idle) return;
  const ShootablePool* pool = poolRef.Get();
  if (pool == nullptr) return;
  const float dt = engine::Time::deltaTime();
  if (n != _previousActiveShootables) {
    // A change starts a new move, and so does a further change during a move. Otherwise the
    // running move goes on from where it is.
    const bool restart = !_isSettingLanePositionChange || n != _shootablesOnLaneStackChange;
    if (restart) {
      _laneStackInterrupted = _isSettingLanePositionChange;
      _isSettingLanePositionChange = true;
      // A negative start makes later slots wait: slot 3 starts at -0.3, which with a
      // laneStackingTime of 0.5 is a delay of 0.15 s, so the balloons set off one after another.
      _laneStackingT = -0.1f * static_cast<float>(n);
      _smoothLaneStackingT = _laneStackingT;
      // A move that is interrupted starts from the place reached so far, which avoids a jump.
      _positionOnLaneStackChange = _targetPosition;
      _shootablesOnLaneStackChange = n;
    }
    if (_laneStackingT < 1.0f) {
      _laneStackingT += pool->laneStackingTime > 0.0f ? dt / pool->laneStackingTime : 1.0f;
    }
    if (_laneStackingT >= 1.0f) {
      _isSettingLanePositionChange = false;
      // Recording the slot only on arrival keeps this branch running until the move is done.
      _previousActiveShootables = n;
    }
    const engine::AnimationCurve& curve = _laneStackInterrupted ? pool->laneStackingInteruptionCurve : pool->laneStackingRollCurve;
    _smoothLaneStackingT = curve.Evaluate(_laneStackingT);
    if (FerrowSpline* path = introPathRef.Get()) _introductionSplineEndTime = path->ClosestTimeFromPoint(_targetPosition, 16);
  } else {
    // Closes whatever gap the curve left if it did not end exactly on 1.
    _smoothLaneStackingT = engine::Mathf::Lerp(_smoothLaneStackingT, 1.0f, Approach(dt * 12.0f));
  }
  _targetPosition = Vector3::Lerp(_positionOnLaneStackChange, SlotPosition(n), engine::Mathf::Clamp01(_smoothLaneStackingT));
  // The resting place moves along with the queue, and a drop or a new touch starts from it.
  _startingPosition = _targetPosition;
}

void ShootableLiquidObject::SetLabMix(const LabMix& mix) {
  if (LiquidBalloon* balloon = _liquidBalloon.Get()) balloon->SetMix(mix);
}

LiquidBalloon* ShootableLiquidObject::GetLiquidBalloon() const { return _liquidBalloon.Get(); }

bool ShootableLiquidObject::HasLabMix() const {
  const LiquidBalloon* balloon = _liquidBalloon.Get();
  return balloon != nullptr && !balloon->labMix.mix.empty();
}

// The pointer leads into the balloon itself, so it follows later changes of the mix and must not
// be kept beyond the balloon's life.
const LabMix* ShootableLiquidObject::GetLabMix() const {
  const LiquidBalloon* balloon = _liquidBalloon.Get();
  return balloon != nullptr ? &balloon->labMix : nullptr;
}

// ---- the frame

void ShootableLiquidObject::Tick() {
  const float dt = engine::Time::deltaTime();
  Knock(dt);
  if (IsIntroducing()) Introduce(dt);
  // Also runs while the balloon rolls in, because the shot is idle then as well. It is left out
  // during a drag, where its fading of the deformation would work against RepositionBallOnAim.
  if (_shootState == ShootState::Idle) Roll(dt);
  if (_shootState == ShootState::Shooting) Fly(dt);
  if (!gameObject()->activeSelf()) return;  // the hit sent it back to the pool
  // Must come after the steps that set _targetPosition, or the balloon would lag a frame behind.
  Place(dt);
  Squash(dt);
  OffsetShadow(dt);
}

// ---- shadow

void ShootableLiquidObject::RequestShadow(bool loaded) {
  const engine::Collider* collider = colliderRef.Get();
  const Vector3 size = collider != nullptr ? collider->bounds().size() * 0.5f : Vector3::One() * 0.5f;
  _shadow = ShadowManager::DoShadowFor(gameObject(), size, 0.15f, ShadowShapeEnum::None);
  // The shadow is a plain pointer, so the handle to its manager is kept beside it to tell whether
  // it can still be used.
  _shadowOwner = _shadow != nullptr ? ShadowManager::Instance() : nullptr;
  if (_shadow == nullptr) return;
  if (const ShadowManager* manager = _shadowOwner.Get()) _shadow->SetMaterial(manager->stencilShadowMaterial.Get());
  // A balloon put straight into its slot does not pass through Introduce, which would otherwise
  // set the plane.
  if (loaded) LockShadow(kShadowLoadedPlane);
}

void ShootableLiquidObject::LockShadow(float plane) const {
  if (ShadowManager::Shadow* s = shadow()) s->LockShadowPlane(plane, false);
}

// Held or resting, the shadow slides toward the camera's side of the rail; rolling in or flying
// it sits right under the balloon.
void ShootableLiquidObject::OffsetShadow(float dt) {
  ShadowManager::Shadow* s = shadow();
  if (s == nullptr) return;
  const bool held = HasTouch();
  // At 10 per second the shift takes 0.1 s to fade in or out, so picking up or letting go does not
  // make the shadow jump.
  _shadowDragWeight = engine::Mathf::MoveTowards(_shadowDragWeight, held ? 1.0f : 0.0f, dt * 10.0f);
  const bool still = held || (!IsIntroducing() && _shootState == ShootState::Idle);
  // Fully held, the offset is (0, 0.15, -0.2); at rest it is (0, 0.15, -0.1).
  s->SetShadowOffset(still ? kShadowFlyPathOffset * _shadowDragWeight + kShadowEndIntroPathOffset : Vector3::Zero());
}

// In flight the shadow drops to the floor, drawn in plain colour.
void ShootableLiquidObject::ShadowToTheFloor() const {
  ShadowManager::Shadow* s = shadow();
  if (s == nullptr) return;
  if (const ShadowManager* manager = _shadowOwner.Get()) s->SetMaterial(manager->shadowColorOnlyMaterial.Get());
  const Laboratory* lab = Laboratory::Current();
  const engine::Transform* floor = lab != nullptr ? lab->floorLevelPivotTransform.Get() : nullptr;
  if (floor != nullptr) s->LockShadowPlane(floor->position().y, false);
}

void ShootableLiquidObject::Recycle() {
  if (ShadowManager::Shadow* s = shadow()) s->Destroy();
  // Cleared along with the owner so that the next StartIntroduction asks for a new shadow.
  _shadow = nullptr;
  _shadowOwner = nullptr;
}

void ShootableLiquidObject::Knock(float dt) {
  if (IsIntroducing()) {
    _currentOffsetPosition = Vector3::Zero();
    return;
  }
  // The offset chases introBouncePositionX, which itself sinks to 0 at one unit per second, so a
  // knock pushes the balloon aside softly and lets it return.
  _currentOffsetPosition = Vector3::Lerp(_currentOffsetPosition, Vector3(introBouncePositionX, 0, 0), Approach(dt * 8.0f));
  introBouncePositionX = std::max(0.0f, introBouncePositionX - dt);
}

// Turns the visual by the distance moved since the last call, then brings it upright near the
// slot. Place runs later in the frame, so the movement seen here is that of the frame before.
void ShootableLiquidObject::Roll(float dt) {
  const Vector3 p = transform()->position();
  if (engine::Transform* visual = rotationTransform.Get()) {
    const Vector3 moved = p - _prevPos;
    const float distance = moved.Magnitude();
    // Too short a step has no usable direction, and a step of 1 or more is treated as a jump that
    // should not spin the balloon.
    if (distance > 1e-6f && distance < 1.0f) {
      const Vector3 d = moved.Normalized();
      const Vector3 axis(-d.z, d.y, -d.x);
      if (axis.SqrMagnitude() > 1e-8f) {
        // A move of 0.1 along positive x turns the visual by 20 degrees about negative z.
        visual->SetRotation(engine::Quaternion::AngleAxis(200.0f * distance, axis) * visual->rotation());
      }
    }
    const float end = _introductionSplineEndTime;
    // Turning upright takes up the last tenth of the stretch: with an end of 0.8 the weight is 0
    // at 0.72, 0.5 at 0.76 and 1 at 0.8.
    const float w = end > 0.0f ? engine::Mathf::Clamp01((_splineProgressCurved - 0.9f * end) / (0.1f * end)) : 1.0f;
    const engine::Quaternion upright = engine::Quaternion::LookRotation(Vector3::Forward(), visual->up());
    visual->SetRotation(engine::Quaternion::Slerp(visual->rotation(), upright, w));
  }
  _prevPos = p;
  _smoothDeformAmount = std::max(0.0f, _smoothDeformAmount - dt);
  _smoothDeformPosition = Vector3::Lerp(_smoothDeformPosition, Vector3::Zero(), Approach(dt * 12.0f));
  if (LiquidBalloon* balloon = _liquidBalloon.Get(); balloon != nullptr && _introductionState != IntroductionState::None) {
    balloon->SetDeform(_smoothDeformPosition, _smoothDeformAmount);
  }
}

void ShootableLiquidObject::Place(float dt) {
  if (_introductionState == IntroductionState::None) return;  // hanging at the tube
  // Lowers the balloon as it flattens, so a squash of 0.3 puts it down by 0.06.
  const float lift = -0.2f * _squashing;
  if (IsIntroducing() || _shootState != ShootState::Idle) {
    transform()->SetPosition(_targetPosition + _currentOffsetPosition + Vector3(0, lift, 0));
  } else if (_cameFromDragging) {
    DropBack(dt);
  } else {
    // At rest the knock is part of the goal and gets smoothed along with it. On the rail and in
    // the hand the position is followed exactly, since a delay would show there.
    _targetPosition = Vector3::Lerp(_targetPosition, _startingPosition + _currentOffsetPosition, Approach(dt * 10.0f));
    transform()->SetPosition(_targetPosition + Vector3(0, lift, 0));
  }
}

void ShootableLiquidObject::Squash(float dt) {
  if (_introductionState == IntroductionState::None) return;
  _squashing += (_squashTarget - _squashing) * std::min(1.0f, dt * 8.0f);
  transform()->SetLocalScale(Vector3(_initScale.x, _initScale.y * (1.0f - _squashing), _initScale.z));
  // The target dies away within a fraction of a second: 0.3 is gone after 0.05 s. A lasting squash
  // therefore has to be renewed in every frame, as the drag does.
  _squashTarget = std::max(0.0f, _squashTarget - 6.0f * dt);
}

void ShootableLiquidObject::DropBack(float dt) {
  const ShootablePool* pool = poolRef.Get();
  const float duration = pool != nullptr ? pool->dropTime : 0.4f;
  _dragDropTime = duration > 0.0f ? std::min(1.0f, _dragDropTime + dt / duration) : 1.0f;
  const float e = engine::Mathf::Clamp01(pool != nullptr ? pool->dropOnCancelCurve.Evaluate(_dragDropTime) : _dragDropTime);
  // The resting place is read afresh each time, so the balloon still lands in its slot if the
  // queue moves during the drop.
  _targetPosition = _positionOnDropStart + (_startingPosition - _positionOnDropStart) * e;
  transform()->SetPosition(_targetPosition);
  if (std::fabs(_dragDropTime - 1.0f) < 1e-6f) _cameFromDragging = false;
}

// ---- the shot

float ShootableLiquidObject::ScreenDepth() const {
  const engine::Camera* camera = engine::Camera::main();
  // The depth is a plain difference in z, which fits a camera looking along that axis.
  return camera != nullptr ? _startingPosition.z - camera->transform()->position().z : _startingPosition.z;
}

Vector3 ShootableLiquidObject::FingerAtDepth(const STTouch& touch) const { return touch.ScreenPositionAtDepth(_depth); }

void ShootableLiquidObject::StartTouch(STTouch& touch) {
  if (_introductionState != IntroductionState::Idle) return;
  _touch.Hold(&touch);
  touch.Used = true;
  _hangPosition = _startingPosition;
  _trajectoryPositionStart = _startingPosition;
  _timeOnStartTouch = engine::Time::time();
  _initTouchPos = _prevTouchPos = _currentTouchPos = touch.Position;
  _depth = ScreenDepth();
  _initTouchWorldPosition = FingerAtDepth(touch);
  _initTouchWorldPosition.z += 0.1f;
  // The hand starts at least one ball width above the resting place, which leaves room for the
  // balloon to hang below it.
  _initTouchWorldPosition.y = std::max(_initTouchWorldPosition.y, _startingPosition.y + BallWidth());
  _touchPosAtDepth = Vector2(_initTouchWorldPosition.x, _initTouchWorldPosition.y);
  _touchWorldRepositionSmoothed = Vector3::Zero();
  _touchRepositionVelocity = Vector3::Zero();
  _handPosition = _initTouchWorldPosition;
  if (JiggleBone* bone = jiggleBoneRef.Get()) {
    // Put at the hand and reset before it is enabled, so that no swing from an earlier drag
    // carries over.
    bone->transform()->SetPosition(_initTouchWorldPosition);
    bone->ResetJiggleValues();
    bone->SetEnabled(true, Vector3::One());
  }
  const ShootablePool* pool = poolRef.Get();
  if (MonsterShootTarget* target = pool != nullptr ? pool->monsterShootTarget.Get() : nullptr) {
    // Each grab picks a new body part. EndTouch later asks only for the position, so the part
    // stays the same while its movement is still followed.
    target->SetNextRandomTarget();
    _monsterTargetPosition = target->GetTargetPosition();
  }
  PlayLabEffect(&LabAudioHub::balloonPickUp, "balloonPickUp");
}

void ShootableLiquidObject::UpdateTouch(STTouch& touch) {
  if (!_touch.Is(&touch)) return;
  _shootState = ShootState::Dragging;
  _prevTouchPos = touch.PrevPosition;
  _currentTouchPos = touch.Position;
  const Vector2 movement(_currentTouchPos.x - _prevTouchPos.x, _currentTouchPos.y - _prevTouchPos.y);
  const float m = movement.Magnitude();
  _touchDeltaMagnitude = m;
  // A movement of 50 pixels in the frame gives 1.1, and 100 or more gives 1.2. Each update
  // overwrites it, so the last movement before release sets the speed of the throw.
  _trajectorySpeedMultiplier = 1.0f + 0.2f * std::min(1.0f, m / 100.0f);
  const Vector3 finger = FingerAtDepth(touch);
  Vector2 point(finger.x, finger.y);
  if (const ShootablePool* pool = poolRef.Get()) point = pool->ClampFromHeldShootables(this, point);
  // Exaggerates sideways reach: nothing is added at the middle of the screen and 0.15 at the right
  // edge.
  point.x += (touch.Position.x / ScreenWidth() - 0.5f) * 0.3f;
  _touchPosAtDepth = point;
  RepositionBallOnAim();
  _shootType = ChooseShootType(m);
}

// Judges by the last movement and the finger's height. At or above the resting place, a move more
// than 45 degrees away from straight down is a flick once it exceeds 6 pixels, so 10 pixels
// straight up counts. Anywhere below the resting place it is a slingshot. A finger that is still
// has angle 0 and cannot flick.
ShootableLiquidObject::ShootType ShootableLiquidObject::ChooseShootType(float movement) const {
  const Vector2 delta(_currentTouchPos.x - _prevTouchPos.x, _currentTouchPos.y - _prevTouchPos.y);
  const float angle = movement > 0.0f ? Vector2::Angle(delta, Vector2::Down()) : 0.0f;
  if (angle > 45.0f && _touchPosAtDepth.y >= _startingPosition.y) return movement > 6.0f ? ShootType::Flick : ShootType::None;
  if (_touchPosAtDepth.y < _startingPosition.y) return ShootType::Slingshot;
  return ShootType::None;
}

void ShootableLiquidObject::RepositionBallOnAim() {
  const float dt = engine::Time::deltaTime();
  const float w = BallWidth();
  const Vector3 I = _initTouchWorldPosition;
  const Vector2 P = _touchPosAtDepth;
  const Vector3 R = _startingPosition;
  // Smooths the finger's offset from the start of the touch and not its position, so the balloon
  // does not leap to the finger when grabbed.
  _touchWorldRepositionSmoothed = Vector3::Lerp(_touchWorldRepositionSmoothed, Vector3(P.x - I.x, P.y - I.y, 0), Approach(dt * 14.0f));
  const Vector3 S = _touchWorldRepositionSmoothed;
  // The hand stays a ball width above the resting place. The second height may come down to the
  // resting place itself and serves only the stretch below.
  const float y1 = std::max(I.y + S.y, R.y + w);
  const float y2 = std::max(I.y + S.y, R.y);
  const Vector3 J(I.x + S.x, y1, I.z + S.z);
  _handPosition = J;
  // The bone swings behind the hand; without one the balloon hangs straight.
  JiggleBone* bone = jiggleBoneRef.Get();
  if (bone != nullptr) bone->transform()->SetPosition(J);
  const engine::Quaternion q = bone != nullptr ? bone->transform()->localRotation() : engine::Quaternion::Identity();
  Vector3 V = _touchRepositionVelocity;
  V.x += std::fabs(_currentTouchPos.x - _prevTouchPos.x) * 0.01f;
  V.y += std::fabs(_currentTouchPos.y - _prevTouchPos.y) * 0.01f;
  V = Vector3::Lerp(V, Vector3::Zero(), Approach(dt));
  // Swing fades as the finger drops below its starting height: 0.4 below leaves 0.6 of it, and 1
  // below leaves none.
  V = Vector3::ClampMagnitude(V, 3.0f) * std::min(1.0f, std::max(0.0f, (P.y - I.y) + 1.0f));
  _touchRepositionVelocity = V;
  // The x and y parts of the bone's rotation serve as a measure of its swing, and without swing
  // the balloon aims for two thirds of its width below the hand.
  const Vector3 hangTarget(J.x + q.y * V.x, y1 - (q.x * V.y + w / 1.5f), J.z);
  _hangPosition = Vector3::Lerp(_hangPosition, hangTarget, Approach(dt * 12.0f));
  _hangPosition.y = std::max(_hangPosition.y, R.y);
  // Smoothing can leave the balloon behind a fast hand, so it is pulled back to within one ball
  // width.
  if (Vector3::Distance(_hangPosition, J) > w) _hangPosition = J + (_hangPosition - J).Normalized() * w;
  // The throw starts from where the balloon hangs, so the flight begins without a jump.
  _trajectoryPositionStart = _hangPosition;
  _targetPosition = _hangPosition;
  const Vector3 top(J.x, y2, J.z);
  // With a width of 0.05 and the balloon straight below by 0.05, the first factor is 0.1 and the
  // amount is 0.005.
  const float amount = std::min(1.0f, std::fabs(y2 - _hangPosition.y) * 2.0f) * std::min(w, Vector3::Distance(_hangPosition, top));
  const engine::Transform* visual = rotationTransform.Get();
  // Given in the visual's own space, because the visual may be turned in any direction after
  // rolling.
  const Vector3 local = visual != nullptr ? visual->InverseTransformPoint(top) : top;
  const float k = Approach(dt * 10.0f);
  _smoothDeformPosition = Vector3::Lerp(_smoothDeformPosition, local, k);
  _smoothDeformAmount = engine::Mathf::Lerp(_smoothDeformAmount, amount, k);
  if (LiquidBalloon* balloon = _liquidBalloon.Get()) balloon->SetDeform(_smoothDeformPosition, _smoothDeformAmount);
  // Pulling 0.5 below the resting place asks for a squash of 0.15, and from 1 downwards it stays
  // at 0.3.
  _squashTarget = P.y < R.y ? 0.3f * std::min(1.0f, R.y - P.y) : 0.0f;
  _source = KeepLabLoop(&LabAudioHub::balloonMovingLoop, _source, 0.0f, Vector2(q.y, q.x).Magnitude(), AudioManager::kLoopOwnPitch);
}

void ShootableLiquidObject::EndTouch(STTouch& touch) {
  if (!_touch.Is(&touch)) return;
  const ShootablePool* pool = poolRef.Get();
  const bool tap = engine::Time::time() - _timeOnStartTouch < STTouch::timeForTap;
  const bool stroke = _shootType == ShootType::Slingshot || _shootType == ShootType::Flick;
  const float threshold = pool != nullptr ? pool->shootOverViewportThreshold : 0.6f;
  const bool high = touch.Position.y / ScreenHeight() >= threshold;
  // A throw needs the throwing screen and one of three signs: a quick tap, a stroke, or a finger
  // released high enough. With a threshold of 0.6, height 700 of 1000 is enough. Anything else
  // drops the balloon back.
  if (!OnThrowingScreen() || !(tap || stroke || high)) {
    EndTouch();
    return;
  }
  if (MonsterShootTarget* target = pool != nullptr ? pool->monsterShootTarget.Get() : nullptr) {
    _monsterTargetPosition = target->GetTargetPosition();
  }
  // Aims by the whole way from the first contact to the last position, and must run before the
  // flight, which reads the bending set here.
  UpdateAim(Vector2(_currentTouchPos.x - _initTouchPos.x, _currentTouchPos.y - _initTouchPos.y));
  StartShooting();
  StopJiggling();
  _touch.Reset();
}

void ShootableLiquidObject::StopJiggling() const {
  if (JiggleBone* bone = jiggleBoneRef.Get()) bone->SetEnabled(false, Vector3::One());
}

void ShootableLiquidObject::EndTouch() {
  _shootState = ShootState::Idle;
  StopJiggling();
  // Sends Place through DropBack, which needs the time and the starting point set below.
  _cameFromDragging = true;
  _dragDropTime = 0.0f;
  _positionOnDropStart = transform()->position();
  _touch.Reset();
}

// Lets go without a throw and without the drop animation, so Place simply eases the balloon back
// to rest.
void ShootableLiquidObject::ForgetTouch() {
  _touch.Reset();
  StopJiggling();
  if (_shootState == ShootState::Dragging) _shootState = ShootState::Idle;
}

void ShootableLiquidObject::UpdateAim(Vector2 delta) {
  Vector2 b(delta.x / ScreenWidth(), delta.y / ScreenHeight());
  b = Vector2::ClampMagnitude(b, 0.2f);
  _touchBending = b;
  // A drag of 100 pixels right and 200 up on a screen of 1000 by 2000 gives (0.1, 0.1). At
  // multiplier 1 that bends the path by (-1, 1.6), and at 1.2 by about (-1.2, 1.43), so a faster
  // throw flies flatter.
  _trajectoryBending = Vector3(b.x * (-10.0f * _trajectorySpeedMultiplier), 1.0f / _trajectorySpeedMultiplier + b.y * 5.0f + 0.1f, 0.0f);
}

void ShootableLiquidObject::StartShooting() {
  _shootState = ShootState::Shooting;
  trailRef.RestoreInitTime();
  ShootablePool* pool = poolRef.Get();
  if (pool != nullptr) pool->OnShoot(this);
  Laboratory* lab = Laboratory::Current();
  LabMixingController* mixing = lab != nullptr ? lab->mixingController.Get() : nullptr;
  // The animation set is applied at the throw, while the result of the mix waits for the hit in
  // EndShooting.
  if (mixing != nullptr && GetLabMix() != nullptr) mixing->ApplyAnimationSetOnMonster(*GetLabMix());
  PlayLabEffect(&LabAudioHub::balloonThrow, "balloonThrow");
}

Vector3 ShootableLiquidObject::TrajectoryPosition(float t) const {
  const Vector3 end = _monsterTargetPosition + Vector3(-_touchBending.x, _touchBending.y, 0.0f);
  t = engine::Mathf::Clamp01(t);
  // A straight line plus a sine bow. The bow is 0 at both ends, so it does not move the start or
  // the hit point, and it is full halfway: a bending of (-1, 1.6) shifts the middle by just that.
  return _trajectoryPositionStart + (end - _trajectoryPositionStart) * t +
         _trajectoryBending * std::sin(std::numbers::pi_v<float> * t);
}

void ShootableLiquidObject::Fly(float dt) {
  const ShootablePool* pool = poolRef.Get();
  const float time = pool != nullptr && pool->shootingTime > 0.0f ? pool->shootingTime : 0.8f;
  const float before = _trajectoryProgress;
  // With the fallback of 0.8 s, a multiplier of 1.2 shortens the flight to about 0.67 s.
  _trajectoryProgress += dt * _trajectorySpeedMultiplier / time;
  // Comparing the progress before and after the step makes this happen once per flight, whatever
  // the frame length.
  if (before < kShadowFloorProgress && _trajectoryProgress >= kShadowFloorProgress) ShadowToTheFloor();
  _targetPosition = TrajectoryPosition(_trajectoryProgress);
  const engine::Transform* visual = rotationTransform.Get();
  const Vector3 local = visual != nullptr ? visual->InverseTransformPoint(_targetPosition) : _targetPosition;
  _smoothDeformPosition = Vector3::Lerp(_smoothDeformPosition, local, Approach(dt * 12.0f));
  _smoothDeformAmount = std::min(0.1f, _smoothDeformAmount + dt);
  if (LiquidBalloon* balloon = _liquidBalloon.Get()) balloon->SetDeform(_smoothDeformPosition, _smoothDeformAmount);
  if (_trajectoryProgress >= 1.0f) EndShooting();
}

void ShootableLiquidObject::EndShooting() {
  Laboratory* lab = Laboratory::Current();
  const LiquidBalloon* balloon = _liquidBalloon.Get();
  // Copied before the balloon is recycled, because the mix is still needed afterwards and the
  // balloon may be reused by then.
  const LabMix mix = balloon != nullptr ? balloon->labMix : LabMix();
  const engine::Material* inside = balloon != nullptr ? balloon->GetLiquidMaterial() : nullptr;
  const int colorSet = inside != nullptr ? inside->GetInt("_ActColorSet") : -1;
  const LabMonsterColorSetController* sets = lab != nullptr ? lab->labMonsterColorSetController.Get() : nullptr;
  std::string hitColor = "none";
  ShootablePool* pool = poolRef.Get();
  ParticleEffectPooled* splash = pool != nullptr ? pool->PotionHitEffect() : nullptr;
  // Without a matching colour set the splash keeps the colour it has, and the log says none.
  if (sets != nullptr && !sets->ColorSetToColors(colorSet).empty()) {
    const engine::Color first = sets->ColorSetToColors(colorSet).front();
    hitColor = ColorText(first);
    if (engine::Material* m = splash != nullptr ? splash->GetMaterial() : nullptr) m->SetColor("_ColorSet1", first);
  }
  // Must play before recycling, while the transform still stands at the place of the hit.
  if (splash != nullptr) splash->Play(transform()->position());
  engine::Debug::Log("laboratory: the balloon [" + mix.ToString() + "] hits the monster (hit colour " + hitColor + ")");
  // Set before the object goes back to the pool, so that it does not return there in the middle of
  // a flight.
  _shootState = ShootState::Idle;
  if (pool != nullptr) pool->RecycleShootable(this);
  if (LabMixingController* mixing = lab != nullptr ? lab->mixingController.Get() : nullptr) mixing->PrepareMixResultOnMonster(mix);
  PlayLabEffect(&LabAudioHub::balloonHitMonster, "balloonHitMonster");
}

}  // namespace zanthe
