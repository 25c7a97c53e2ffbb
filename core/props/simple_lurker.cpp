/*
 * Moves a lurker between a shown and a hidden place through a cycle of states: idle shown,
 * disappearing, idle hidden, appearing. Setup records the rest poses and copies the manager's
 * curves, and has to run before Tick does anything. Each tick measures how long the lurker has
 * been in view, may start a hide, moves the body, steps the state and then updates antennas and
 * eyes. Poses are always rebuilt from the recorded rest values, so the motion does not drift.
 */
#include "core/props/simple_lurker.h"

#include <cmath>

#include "core/props/simple_lurker_manager.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/object/transform.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "kits/interactibles/timed_step.h"

namespace zanthe {
namespace {

std::optional<engine::AnimationCurve> Copy(const engine::AnimationCurve* curve) {
  return curve != nullptr ? std::optional<engine::AnimationCurve>(*curve) : std::nullopt;
}

// The fallback decides what a missing curve means: angles pass 0 and stay still, while the
// lurker's moves pass t itself and so run at an even pace.
float At(const std::optional<engine::AnimationCurve>& curve, float t, float otherwise) {
  return curve ? curve->Evaluate(t) : otherwise;
}

// Keeps the fraction, for negative input too: 1.25 gives 0.25 and -0.25 gives 0.75.
float Wrap01(float t) { return t - std::floor(t); }

float RandomIn(const engine::Vector2& range) { return engine::Random::Range(range.x, range.y); }

}  // namespace

// ---- antenna ----

void LurkerAntenna::Initialize(SimpleLurkerManager& manager, float runTime) {
  if (engine::Transform* t = antennaTransform.Get()) {
    _initAntennaRot = t->localRotation();
    _initAntennaScale = t->localScale();
  }
  _antennaMovementCurve = Copy(manager.GetAntennaCurve());
  _antennaRunCurve = Copy(manager.GetRunCycleCurve());
  _runTime = runTime;
  _antennaState = AntennaState::IdleShowing;
}

void LurkerAntenna::AntennaHide() {
  if (!scaleOnAppear) return;
  _antennaHideT = 0.0f;
  _antennaState = AntennaState::Hiding;
}

void LurkerAntenna::AntennaAppear() {
  if (!scaleOnAppear) return;
  // Progress below 0 has to climb to 0 first, and each antenna draws its own start, so they do not
  // all grow in step.
  _antennaAppearT = engine::Random::Range(-0.3f, 0.0f);  // a random delay
  _antennaState = AntennaState::Appearing;
}

void LurkerAntenna::AntennaRun() {
  if (!runOnAppear) return;
  _antennaRunT = 0.0f;
  _antennaState = AntennaState::Running;
}

void LurkerAntenna::Update(const SimpleLurkerManager& manager, float dt) {
  engine::Transform* t = antennaTransform.Get();
  if (t == nullptr) return;
  _currentAntennaMoveTime = Wrap01(_currentAntennaMoveTime + dt);
  const engine::Quaternion wobble = idle ? engine::Quaternion::AngleAxis(At(_antennaMovementCurve, _currentAntennaMoveTime, 0.0f), antennaAxis)
                                         : engine::Quaternion::Identity();
  // The run rotation is the one worked out in the previous update, since the state is stepped
  // further down.
  t->SetLocalRotation(_initAntennaRot * wobble * _currentRunRot);
  // The scale is full in every state but the hidden one, unless a case below takes it from a
  // curve.
  float e = _antennaState == AntennaState::IdleHidden ? 0.0f : 1.0f;
  switch (_antennaState) {
    case AntennaState::Hiding:
      _antennaHideT += TimedStep(dt, disappearTime);
      if (_antennaHideT > 1.0f) {
        _antennaHideT = 1.0f;
        _antennaState = AntennaState::IdleHidden;
      }
      if (scaleOnAppear) e = manager.antennaDisappearScaleCurve.Evaluate(_antennaHideT);
      break;
    case AntennaState::Appearing:
      _antennaAppearT += TimedStep(dt, appearTime);
      if (_antennaAppearT > 1.0f) {
        _antennaAppearT = 1.0f;
        _antennaState = AntennaState::IdleShowing;
      }
      if (scaleOnAppear) e = manager.antennaAppearScaleCurve.Evaluate(_antennaAppearT);
      break;
    case AntennaState::Running:
      _antennaRunT += TimedStep(dt, _runTime);
      _currentRunRot = engine::Quaternion::AngleAxis(At(_antennaRunCurve, _antennaRunT, 0.0f), antennaAxis);
      if (_antennaRunT > 1.0f) {
        _antennaRunT = 1.0f;
        _antennaState = AntennaState::IdleShowing;
        // Clears the last run angle, which would otherwise stay on as a tilt.
        _currentRunRot = engine::Quaternion::Identity();
      }
      break;
    default:
      break;
  }
  t->SetLocalScale(_initAntennaScale * e);
}

// ---- eye ----

void LurkerEye::Initialize() {
  // Smoothing starts from the rest position, so the pupil does not slide in from the origin.
  if (engine::Transform* t = pupilTransform.Get()) _initPos = _pupilSmoothPos = t->localPosition();
}

void LurkerEye::Update(const engine::Vector3& target, const engine::Transform& lurker, bool invert, float dt) {
  engine::Transform* pupil = pupilTransform.Get();
  if (pupil == nullptr) return;
  // Takes a point close to the lurker on the line to the target. With 0.97 and a target 10 units
  // away it lies 0.3 units from the lurker, which at a scale of 1 is cut to the 0.18 limit if it
  // is all sideways; at 2 units it is 0.06 and the pupil moves less.
  const engine::Vector3 q = target + (lurker.position() - target) * engine::Mathf::Clamp01(pupilLookDist);
  const engine::Vector3 l = lurker.InverseTransformPoint(q);
  const engine::Vector3 v = engine::Vector3::ClampMagnitude({invert ? -l.x : l.x, l.y, 0.0f}, pupilMoveMax);
  // The factor is clamped so that a long frame cannot overshoot: at speed 10, 0.05 s covers half
  // the way and 0.1 s or more all of it.
  _pupilSmoothPos = engine::Vector3::Lerp(_pupilSmoothPos, _initPos + v, engine::Mathf::Clamp01(pupilSpeed * dt));
  pupil->SetLocalPosition(_pupilSmoothPos);
}

// ---- lurker ----

void SimpleLurker::Setup() {
  SimpleLurkerManager* manager = SimpleLurkerManager::Instance();
  // Without a manager manager_ stays empty, and Tick and Refresh then return at once.
  if (manager == nullptr) return;
  manager_ = manager;
  manager->AssignSimpleLurker(this);
  // Both ends are fixed in world space from the pose as placed, so they must be read before
  // anything moves the lurker. A later move of its parent is not followed.
  _showingPosition = transform()->position();
  _hiddenPosition = transform()->TransformPoint(hiddenPosition);
  // The antenna run gets 90% of the appear time, 0.9 s for 1 s, to be over before the body arrives
  // and AntennaAppear takes the antennas on.
  for (LurkerAntenna& a : antennas) a.Initialize(*manager, appearTime * 0.9f);
  for (LurkerEye& e : eyes) e.Initialize();
  _shakeCurve = manager->shakeCurve;
  _bodyAngleCurve = manager->bodyAngleCurve;
  if (engine::Transform* body = bodyTransform.Get()) {
    if (shake) _shakeInitPosition = body->localPosition();
    if (rotateBody) _shakeInitRotation = body->localRotation();
  }
  Refresh();
  // Has to come after Refresh, which leaves the state at hidden.
  _lurkerState = LurkerState::IdlingShow;  // it starts out shown
}

void SimpleLurker::Refresh() {
  SimpleLurkerManager* manager = manager_.Get();
  if (manager == nullptr) return;
  const bool spider = lurkerType == LurkerType::Spider;
  _appearCurve = Copy(spider ? manager->GetSpiderAppearCurve() : manager->GetAppearCurve());
  _disappearCurve = Copy(spider ? manager->GetSpiderDisappearCurve() : manager->GetDisappearCurve());
  _timeUntilHide = RandomIn(manager->hideWaitTime);
  _timeUntilShow = RandomIn(manager->showWaitTime);
  _appearT = _disappearT = _currentHiddenT = 0.0f;
  _lurkerState = LurkerState::IdlingHide;
  PickLookPosition();
}

void SimpleLurker::PickLookPosition() {
  const SimpleLurkerManager* manager = manager_.Get();
  if (manager == nullptr) return;
  _lookAroundPos = manager->GetCameraPosition() + engine::Random::insideUnitSphere() * 1.5f;
  _nextLookPositionTimer = RandomIn(manager->nextLookAtPositionTime);
}

void SimpleLurker::Hide() {
  // Stands before the state check on purpose of the rule that a call on a hidden lurker still
  // makes it wait anew.
  _currentHiddenT = 0.0f;
  if (_lurkerState != LurkerState::IdlingShow) return;
  _lurkerState = LurkerState::Disappearing;
  for (LurkerAntenna& a : antennas) {
    a.AntennaHide();
    // An antenna has one state, so where runOnAppear is set the run replaces the shrink begun
    // above.
    a.AntennaRun();
  }
  if (SimpleAnimationInteractible* prop = sendTouchToInteractible.Get()) prop->OnTouchStart(nullptr);
  const SimpleLurkerManager* manager = manager_.Get();
  const AudioHub* general = AudioHub::generalHub.Get();
  if (lurkerType == LurkerType::Spider && manager != nullptr && general != nullptr &&
      manager->IsWithinPlayerViewWorldPos(transform()->position(), 0.2f)) {
    AudioManager::PlayEffect(general->lurkerSpiderHide.Get(), transform()->position(), soundEffectVolume, AudioManager::kAssetPitch);
  }
}

void SimpleLurker::Tick() {
  SimpleLurkerManager* manager = manager_.Get();
  if (manager == nullptr) return;
  const float dt = engine::Time::deltaTime();
  const engine::Vector3 v = manager->GetPositionInView(transform()->position());
  // Only the middle 80% of the width counts: a lurker at x 0.05 is treated as out of view, and its
  // timer starts over.
  const bool inView = v.y > 0.0f && v.x > 0.1f && v.x < 0.9f && v.y < 1.0f && v.z > 0.0f;
  if (inView) {
    _playerViewTimer += dt;
    // The timer also runs while the player stands still, so after a long look the first movement
    // can trigger the hide at once.
    if (_playerViewTimer > _timeUntilHide && manager->PlayerMovementIsDetected()) Hide();
  } else {
    _playerViewTimer = 0.0f;
  }
  MoveBody(dt);
  // A hide that has just finished has already been reset by Refresh; antennas and eyes resume with
  // the next tick.
  if (!StepState(dt, inView)) return;
  for (LurkerAntenna& a : antennas) a.Update(*manager, dt);
  if (manager->PlayerMovementIsDetected()) {
    _lookAroundPos = manager->GetCameraPosition();
  } else {
    _nextLookPositionTimer -= dt;
    if (_nextLookPositionTimer < 0.0f) PickLookPosition();
  }
  for (LurkerEye& e : eyes) e.Update(_lookAroundPos, *transform(), invertEyeMovement, dt);
}

// Offsets are added to the rest pose from Setup, which is recorded only for the flags set at that
// time. Turning on shake or rotateBody later would work from a zero position or an identity
// rotation.
void SimpleLurker::MoveBody(float dt) {
  engine::Transform* body = bodyTransform.Get();
  if (body == nullptr) return;
  if (shake) {
    _shakeT = Wrap01(_shakeT + TimedStep(dt, shakeTime));
    const engine::Vector2 s = _shakeCurve.Evaluate(_shakeT, 1.0f) * shakeMultiplier;
    body->SetLocalPosition(_shakeInitPosition + engine::Vector3{s.x, s.y, 0.0f});
  }
  if (rotateBody) {
    _bodyRotateT = Wrap01(_bodyRotateT + TimedStep(dt, bodyRotateTime));
    body->SetLocalRotation(_shakeInitRotation *
                           engine::Quaternion::AngleAxis(_bodyAngleCurve.Evaluate(_bodyRotateT) * bodyRotateMultiplier, {0.0f, 0.0f, 1.0f}));
  }
}

bool SimpleLurker::StepState(float dt, bool inView) {
  const SimpleLurkerManager* manager = manager_.Get();
  engine::Transform* self = transform();
  switch (_lurkerState) {
    case LurkerState::Appearing:
      _appearT += TimedStep(dt, appearTime);
      if (_appearT > 1.0f) {
        _appearT = 1.0f;
        for (LurkerAntenna& a : antennas) a.AntennaAppear();
        _lurkerState = LurkerState::IdlingShow;
      }
      // The blend is not clamped here: a curve value of 1.2 carries the lurker 20% past its shown
      // place, and 1 lands on it.
      self->SetPosition(_hiddenPosition + (_showingPosition - _hiddenPosition) * At(_appearCurve, _appearT, _appearT));
      KeepRunLoop(inView);
      break;
    case LurkerState::Disappearing:
      _disappearT += TimedStep(dt, disappearTime);
      if (_disappearT > 1.0f) {
        _disappearT = 1.0f;
        _lurkerState = LurkerState::IdlingHide;
        // Draws the waits for the next round and zeroes the progress values; the hidden position
        // itself is written by the next tick.
        Refresh();
        return false;
      }
      self->SetPosition(_showingPosition + (_hiddenPosition - _showingPosition) * At(_disappearCurve, _disappearT, _disappearT));
      KeepRunLoop(inView);
      break;
    case LurkerState::IdlingShow:
      self->SetPosition(_showingPosition);
      break;
    case LurkerState::IdlingHide:
      _currentHiddenT += dt;
      // A moving player who has the spot in view keeps the lurker in: the full wait must pass
      // without that.
      if (inView && manager != nullptr && manager->PlayerMovementIsDetected()) _currentHiddenT = 0.0f;
      if (_currentHiddenT > _timeUntilShow) {
        _currentHiddenT = 0.0f;
        _lurkerState = LurkerState::Appearing;
        for (LurkerAntenna& a : antennas) a.AntennaRun();
      }
      self->SetPosition(_hiddenPosition);
      break;
    case LurkerState::None:
      break;
  }
  return true;
}

void SimpleLurker::KeepRunLoop(bool inView) {
  const AudioHub* general = AudioHub::generalHub.Get();
  const SimpleLurkerManager* manager = manager_.Get();
  if (!inView || general == nullptr || manager == nullptr) return;
  // Turns the view position into stereo pan around the centre: x 0.5 gives 0 and x 0.9 gives 0.4.
  const float pan = engine::Mathf::Clamp(manager->GetPositionInView(transform()->position()).x - 0.5f, -0.8f, 0.8f);
  // The handle from the last call is passed back in and replaced by the result, so the next tick
  // refers to the current loop.
  _runLoopSource = AudioManager::PlayLoop(general->lurkerRun.Get(), _runLoopSource, pan, soundEffectVolume, 1.0f);
}

}  // namespace zanthe
