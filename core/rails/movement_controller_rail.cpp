/*
 * Turns finger drags into motion along the rails and eases the player's transform after the
 * result. Touch callbacks only keep the list of held fingers and the release glide; the work
 * happens in Tick, which sums first step, drag and glide in pixels, scales them to world units and
 * lets the rail manager resolve a new rail pose. Bob, stairs and offsets are then updated and
 * combined in EasePose, which writes the transform. Setup must succeed first: until it finds a
 * corridor and a rail, idle_ keeps Tick from moving anything.
 */
#include "core/rails/movement_controller_rail.h"

#include <algorithm>
#include <cmath>

#include "core/game/corridor.h"
#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "core/rails/rail.h"
#include "core/rails/rail_manager.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/physics3d/physics.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "framework/util/animation_curve_extensions.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/simply_audio.h"

namespace zanthe {
namespace {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float kGlideCap = 30.0f;       // pixels
constexpr float kMovementCap = 100.0f;   // pixels per frame
constexpr float kMaxMagnitude = 5.0f;
constexpr float kPlaneDistance = 5.0f;   // world units in front of the camera

// Both sizes are held at 1 or more because they are used as divisors.
float ScreenWidth() { return static_cast<float>(std::max(engine::Screen::width(), 1)); }
float ScreenHeight() { return static_cast<float>(std::max(engine::Screen::height(), 1)); }

}  // namespace

// Either instance may still be null here; Setup looks again for one that is.
void MovementControllerRail::Init() {
  _railManager = RailManager::Instance();
  _levelManager = LevelManager::Instance();
}

FerrowSpline* MovementControllerRail::GetPlayerSpline() const {
  const Rail* rail = _railMovementInfo.rail.Get();
  return rail != nullptr ? rail->GetSpline() : nullptr;
}

bool MovementControllerRail::FindsCorridorAndRail() {
  Game* game = Game::Instance();
  const auto* corridor = game != nullptr ? dynamic_cast<Corridor*>(game->currentRoom.Get()) : nullptr;
  if (corridor == nullptr) {
    engine::Debug::LogWarning("The rail walk needs a corridor as the current room; the player will not move.");
    return false;
  }
  // Copied into the movement info here, so that it is in place before the first rail resolve in
  // Tick.
  _railMovementInfo.railProgressionIsHorizontalPositive = corridor->railProgressionIsHorizontalPositive;
  if (_railManager == nullptr) _railManager = RailManager::Instance();
  // Only a probe for the presence of a rail: the one found is not stored, and Tick's resolve fills
  // in the rail.
  if (_railManager == nullptr || _railManager->ClosestRailToPosition(trans->position()) == nullptr) {
    engine::Debug::LogWarning("The rail walk finds no rail in the scene; the player will not move.");
    return false;
  }
  return true;
}

void MovementControllerRail::Setup() {
  MovementController::Setup();
  if (_levelManager == nullptr) _levelManager = LevelManager::Instance();
  _railMovementInfo.position = trans->position();
  idle_ = !FindsCorridorAndRail();
  if (idle_) return;
  // Joined only after the idle check, so an idle controller receives no touches from this call.
  registration_.Join(engine::Bind<&MovementControllerRail::OnTouch>(this), STTouchPriority::PLAYER);
  ComputeBaseMovementSpeed();
  _posOnNotHeadbob = trans->position();
  previousPosition = _railMovementInfo.position;
}

void MovementControllerRail::Unsetup() {
  registration_.Leave();
  _activeTouches.clear();
}

// World units per pixel of horizontal drag, measured 5 units in front of the main camera.
void MovementControllerRail::ComputeBaseMovementSpeed() {
  // Stays 0 on each early return, which makes the scale in Tick 0. Otherwise the centre ray is met
  // with an upright plane facing the camera, and a second point one unit up and, for a level
  // camera, one unit sideways is projected beside the hit. If they lie 200 pixels apart on x, a
  // sensibility of 1 gives 0.005 units per pixel. It is measured in Setup only, so a later change
  // of screen size does not alter it.
  _baseMovementSpeed = 0.0f;
  const engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) {
    engine::Debug::LogWarning("The rail walk finds no main camera; drags will not move the player.");
    return;
  }
  const Vector3 f = cam->transform()->forward();
  const Vector3 normal(-f.x, 0.0f, -f.z);
  const engine::Ray ray = cam->ScreenPointToRay(Vector3(ScreenWidth() * 0.5f, ScreenHeight() * 0.5f, 0.0f));
  const engine::Plane plane(normal, cam->transform()->position() + f * kPlaneDistance);
  float enter = 0.0f;
  // A camera looking straight up or down leaves a zero normal and no usable plane; the length test
  // skips the raycast then.
  const bool hits = normal.SqrMagnitude() > 0.0f && plane.Raycast(ray, enter);
  const Vector3 p = ray.GetPoint(enter);
  const float x1 = cam->WorldToScreenPoint(p).x;
  const float x2 = cam->WorldToScreenPoint(p + Vector3::Up() + Vector3::Cross(normal, Vector3::Up())).x;
  const float pixels = std::fabs(x1 - x2);
  // Written as a negated comparison so that a pixel distance that is not a number is refused along
  // with zero.
  if (!hits || !(pixels > 0.0f) || !std::isfinite(pixels)) {
    engine::Debug::LogWarning("The rail walk cannot measure the screen scale; drags will not move the player.");
    return;
  }
  _baseMovementSpeed = movementSensibility / pixels;
}

// Replaces only time and pose; the rail and its flags stay. The transform is not moved here but
// eases to the new pose in the following ticks.
void MovementControllerRail::SetRailMovementInfo(float time, const Vector3& position, const Quaternion& rotation) {
  _railMovementInfo.time = time;
  _railMovementInfo.position = position;
  _railMovementInfo.rotation = rotation;
}

// Resetting the clock lets a new step play from its start, even if one was still running.
void MovementControllerRail::SetFirstStepMovement(FirstStepMoveDirection direction) {
  _firstStepMoveDirection = direction;
  _firstStepCurrentTime = 0.0f;
}

std::vector<STTouch*> MovementControllerRail::activeTouches() const {
  std::vector<STTouch*> live;
  for (const HeldTouch& held : _activeTouches) {
    if (STTouch* t = held.Get()) live.push_back(t);
  }
  return live;
}

// Must run before a loop that uses Get() without a null check, as OnTouch and ReadTouches do.
void MovementControllerRail::DropLapsedTouches() {
  std::erase_if(_activeTouches, [](const HeldTouch& held) { return !held; });
}

void MovementControllerRail::StartTouchFromElsewhere(STTouch* touch) {
  if (Room::movePlayerAutomatically || touch == nullptr || idle_) return;
  DropLapsedTouches();
  const auto same = [touch](const HeldTouch& held) { return held.Is(touch); };
  // A finger listed twice would push the offsets twice per frame in ReadTouches.
  if (std::none_of(_activeTouches.begin(), _activeTouches.end(), same)) _activeTouches.emplace_back(touch);
  sfxSplitCurrentPosition = 0.0f;
}

void MovementControllerRail::OnTouch(SimplyTouch::TouchList& touches) {
  if (Room::movePlayerAutomatically) return;
  DropLapsedTouches();
  if (STTouch* fresh = SimplyTouch::FilterTouch(touches, STTouchState::Press, false)) {
    fresh->Used = true;
    _activeTouches.emplace_back(fresh);
    OnTouchStart(fresh);
  }
  // Walks backwards, so erasing an entry does not shift those still to be visited.
  for (std::size_t i = _activeTouches.size(); i-- > 0;) {
    STTouch* t = _activeTouches[i].Get();
    if (t->State != STTouchState::Release) continue;
    OnTouchEnd(t);
    _activeTouches.erase(_activeTouches.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void MovementControllerRail::OnTouchStart(STTouch*) { sfxSplitCurrentPosition = 0.0f; }

void MovementControllerRail::OnTouchEnd(STTouch* touch) {
  // The last frame's drag becomes the glide, with the same sign as in ReadTouches. A 90 pixel
  // flick is cut to 30.
  _lastTouchDelta = Vector2::ClampMagnitude(touch->PrevPosition - touch->Position, kGlideCap);
}

// The step's clock is a fraction of `firstStepMovementTime`; it ends when it passes 1.
Vector2 MovementControllerRail::FirstStep() {
  Vector2 fs;
  const bool loading = _levelManager != nullptr && _levelManager->IsLoadingScene();
  // While a scene loads the clock stands still, so the step is not used up before the player can
  // see it.
  if (_firstStepMoveDirection == FirstStepMoveDirection::None || loading || _firstStepCurrentTime >= 1.0f) return fs;
  // Copied because the field may be cleared just below, while the last frame still needs its
  // direction.
  const FirstStepMoveDirection direction = _firstStepMoveDirection;
  const float duration = firstStepMovementTime;
  // A frame of 0.02 s in a 0.5 s step adds 0.04. A duration of zero jumps to 2, which ends the
  // step at once with the curve read at 1.
  _firstStepCurrentTime = duration > 0.0f ? _firstStepCurrentTime + engine::Time::deltaTime() / duration : 2.0f;
  if (_firstStepCurrentTime > 1.0f) {
    _firstStepMoveDirection = FirstStepMoveDirection::None;
    _firstStepCurrentTime = 1.0f;
  }
  const float sign = direction == FirstStepMoveDirection::Right ? 1.0f
                     : direction == FirstStepMoveDirection::Left ? -1.0f
                                                                 : 0.0f;
  fs.x = firstStepMovementCurve.Evaluate(_firstStepCurrentTime) * sign;
  return fs;
}

// The frame's drag: the last listed finger drives; every finger pushes the offsets.
Vector2 MovementControllerRail::ReadTouches(bool atEnd) {
  DropLapsedTouches();
  // With no finger down both targets return to 0, and EaseOffsets brings the view back.
  if (_activeTouches.empty()) {
    _verticalPositionOffsetTarget = 0.0f;
    _horizontalPositionOffsetTarget = 0.0f;
    return {};
  }
  const float dt = engine::Time::deltaTime();
  const float w = ScreenWidth();
  const float h = ScreenHeight();
  Vector2 drag;
  for (const HeldTouch& held : _activeTouches) {
    const STTouch* t = held.Get();
    // Previous minus current: a finger moving left gives a positive x.
    Vector2 d = t->PrevPosition - t->Position;
    // A finger more than a tenth of the screen width from its start takes over from the scripted
    // step, for example past 100 pixels on a 1000 pixel screen.
    if (_firstStepMoveDirection != FirstStepMoveDirection::None && std::fabs(t->Position.x - t->StartPosition.x) > 0.1f * w) {
      _firstStepMoveDirection = FirstStepMoveDirection::None;
    }
    // Turns steep drags into movement along the rail. A slope up to 0.5 changes nothing (k = 0),
    // and from 1 upwards k is 1 and the vertical part is used up: (10, 10) becomes (-10, 0), and
    // (10, -10) becomes (40, 0). Only 0/0 gives a ratio that is not a number, hence the test.
    if (topFloorCorridorTest && _railMovementInfo.time > 0.2f) {
      const float ratio = d.y / d.x;
      const float k = std::isnan(ratio) ? 1.0f : Mathf::Clamp01((std::fabs(ratio) - 0.5f) * 2.0f);
      d.x += 2.0f * d.y * (-k) * (1.0f + 0.5f * Mathf::Clamp01(-d.y));
      d.y *= (1.0f - k);
    }
    // A finger whose y grows by 100 on a 1000 pixel high screen adds 0.2. Positive values lower
    // the view in EasePose and slow the walk as a crouch; negative ones raise it.
    _verticalPositionOffsetTarget = Mathf::Clamp(_verticalPositionOffsetTarget - 2.0f * d.y / h, -0.4f, 1.7f);
    // At a rail end each drag adds to the sideways offset. Elsewhere drags count only while the
    // target is below 0.01, so it stops growing after the first nudge.
    if (std::fabs(_horizontalPositionOffsetTarget) < 0.01f || atEnd) {
      _horizontalPositionOffsetTarget = Mathf::Clamp(_horizontalPositionOffsetTarget - d.x / w, -1.0f, 1.0f);
    }
    // A 40 pixel drag in a 0.02 s frame adds 0.4; Tick drains the value again.
    if (std::fabs(d.x) > 1.0f) _movementMagnitude = std::min(_movementMagnitude + std::fabs(d.x) * dt * 0.5f, kMaxMagnitude);
    // Away from the ends, a resting or reversing finger stops the run and cancels the glide, so
    // old momentum does not carry on against the new direction.
    const bool reversed = (d.x > 0.0f && _previousMovement.x < 0.0f) || (d.x < 0.0f && _previousMovement.x > 0.0f);
    if (!atEnd && (Mathf::Approximately(d.x, 0.0f) || reversed)) {
      _movementMagnitude = 0.0f;
      _lastTouchDelta = Vector2::Zero();
    }
    drag = d;
  }
  _previousMovement = drag;
  return drag;
}

void MovementControllerRail::HeadBob() {
  const float dt = engine::Time::deltaTime();
  const float h = 0.5f * _verticalPositionOffset;
  // Bobs only while crouched, beyond a vertical offset of 0.02. The roll swings between -1.5h and
  // 1.5h degrees and takes one unit of distance from one extreme to the other, whatever h is.
  // Distance is measured in a straight line from the last upright position, which is why the other
  // branch keeps storing it.
  if (h > 0.01f) {
    const float s = Vector3::Distance(trans->position(), _posOnNotHeadbob);
    _headBobAngle = Mathf::Lerp(_headBobAngle, Mathf::PingPong(3.0f * h * s, 3.0f * h) - 1.5f * h, dt * 4.0f);
  } else {
    _posOnNotHeadbob = trans->position();
    _headBobAngle = Mathf::Lerp(_headBobAngle, 0.0f, dt * 8.0f);
  }
  roll_ = Quaternion::AngleAxis(_headBobAngle, Vector3::Forward());
}

// A curve without duration would divide by zero: it walks at the plain speed.
float MovementControllerRail::RunFactor() const {
  const float duration = AnimationCurveExtensions::Duration(movementMagnitudeCurve);
  if (!(duration > 0.0f)) return 1.0f;
  // The curve's input reaches 1 at a magnitude of 2; higher values up to 5 change the speed no
  // further.
  return movementMagnitudeCurve.Evaluate(Mathf::Clamp01(_movementMagnitude * 0.5f)) / duration;
}

void MovementControllerRail::Stairs() {
  const float dt = engine::Time::deltaTime();
  const Vector3 railPosition = _railMovementInfo.position;
  float target = 0.0f;
  if (_walkingStairsValue > 0.0f) {
    engine::RaycastHit hit;
    // The ray starts one unit above the rail point and reaches 9 below it. With the rail at height
    // 2.0 and a step at 1.5 the target is 0.2, and EasePose lowers the view by that much. A miss
    // leaves the target at 0.
    if (engine::Physics::Raycast(engine::Ray(railPosition + Vector3::Up(), Vector3::Down()), hit, 10.0f, stairsLayer)) {
      target = (railPosition.y - hit.point.y) - 0.3f;
    }
    deltaStairsLength += std::fabs(railPosition.x - previousPosition.x);
    // The threshold is drawn anew each frame, so a creak comes at an irregular distance: not
    // before 7 units along x, and at the latest once 10 are passed.
    if (deltaStairsLength > engine::Random::Range(7.0f, 10.0f)) {
      PlayStairsCreak();
      deltaStairsLength = 0.0f;
    }
  }
  // Stored off the stairs as well, so that the first frame on them does not count distance walked
  // before.
  previousPosition = railPosition;
  // Moves at 5 units per second when still and up to 15 at the top magnitude of 5.
  _verticalOffsetOnStairs = Mathf::MoveTowards(_verticalOffsetOnStairs, target, dt * (2.0f * _movementMagnitude + 5.0f));
  // While the height is more than 0.1 from its target the bounce is held at 1.6 degrees either
  // way; after that it decays, and the smoothed copy follows to avoid a jerk.
  if (std::fabs(_verticalOffsetOnStairs - target) > 0.1f) {
    _headBounceAngleOnStairs = _verticalOffsetOnStairs < target ? -1.6f : 1.6f;
  }
  _headBounceAngleOnStairsSmoothed = Mathf::Lerp(_headBounceAngleOnStairsSmoothed, _headBounceAngleOnStairs, dt * 12.0f);
  _headBounceAngleOnStairs = Mathf::Lerp(_headBounceAngleOnStairs, 0.0f, dt * (_movementMagnitude + 1.0f) * 10.0f);
  stairPitch_ = Quaternion::AngleAxis(_headBounceAngleOnStairsSmoothed, Vector3::Right());
}

void MovementControllerRail::EaseOffsets() {
  const float dt = engine::Time::deltaTime();
  // Under a finger the offset closes a share of the gap each frame; after release it returns at
  // constant speed, so a full crouch of 1.7 is gone in about 0.34 s.
  if (!_activeTouches.empty()) {
    _verticalPositionOffset = Mathf::Lerp(_verticalPositionOffset, _verticalPositionOffsetTarget, dt * 14.0f);
  } else {
    const float speed = _verticalPositionOffset < 0.0f ? 4.0f : 5.0f;
    _verticalPositionOffset = Mathf::MoveTowards(_verticalPositionOffset, _verticalPositionOffsetTarget, speed * dt);
  }
  _horizontalPositionOffset = Mathf::Lerp(_horizontalPositionOffset, _horizontalPositionOffsetTarget, dt * 14.0f);
}

void MovementControllerRail::EasePose(bool preparing, const Vector3& doorPoint, float alpha) {
  const float dt = engine::Time::deltaTime();
  // The offsets are applied along the view's own axes, so sideways and down follow where the
  // player is looking now.
  const Quaternion look = Quaternion::LookRotation(trans->forward(), trans->up());
  const Vector3 offset(-_horizontalPositionOffset, -_verticalPositionOffset - _verticalOffsetOnStairs, 0.0f);
  const Vector3 target = _railMovementInfo.position + look * offset;
  Vector3 position = Vector3::Lerp(trans->position(), target, Mathf::Clamp01(dt * velocity));
  // Draws the player to the door by at most 5 percent of the remaining way per frame, reached when
  // alpha is 1.
  if (preparing) position = Vector3::Lerp(position, doorPoint, Mathf::Clamp01(alpha * 0.05f));
  trans->SetPosition(position);

  _horizontalLookRotationAngle = Mathf::Lerp(_horizontalLookRotationAngle, yawTarget_, dt * 10.0f);
  // Each factor turns in the frame left by those before it: rail pose, yaw, pitch from crouching,
  // bob roll, stair pitch. Changing the order changes the result.
  const Quaternion goal = _railMovementInfo.rotation * Quaternion::AngleAxis(-_horizontalLookRotationAngle, Vector3::Up()) *
                          Quaternion::AngleAxis(-2.0f * _verticalPositionOffset, Vector3::Right()) * roll_ * stairPitch_;
  trans->SetRotation(Quaternion::Slerp(trans->rotation(), goal, dt * velocity));
}

void MovementControllerRail::Tick() {
  MovementController::Tick();
  if (idle_) return;
  if (!canMove) {
    // Drops the glide, so that it does not resume when movement is allowed again.
    _lastTouchDelta = Vector2::Zero();
    return;
  }
  const float dt = engine::Time::deltaTime();
  Vector2 fs = FirstStep();
  const float time = _railMovementInfo.time;
  // Uses the time resolved in the previous tick. A loop has no open end, whatever its time.
  const bool atEnd = !_railMovementInfo.railIsLoop && (time < 0.01f || time > 0.99f);
  Vector2 drag = ReadTouches(atEnd);

  const bool transitioning = _levelManager != nullptr && _levelManager->IsTransitioning();
  const bool preparing = transitioning && _levelManager->IsPreparingToLoadLevel();
  if (preparing) {
    drag.x = 0.0f;
    fs.x = 0.0f;
  }
  // Defaults to the player's own position, so that without a target point there is no real pull.
  Vector3 doorPoint = trans->position();
  float alpha = 0.0f;
  if (transitioning) {
    if (_levelManager->ShouldUseTargetPosition()) doorPoint = _levelManager->GetTargetPosition();
    alpha = _levelManager->GetTransitionAmount();
  }

  HeadBob();
  Vector2 m = Vector2::ClampMagnitude(drag + _lastTouchDelta + fs, kMovementCap);
  // Decays after it was added to m, so the first frame uses the glide in full. At a dampening of
  // 4, a 0.02 s frame removes 8 percent.
  _lastTouchDelta = Vector2::Lerp(_lastTouchDelta, Vector2::Zero(), Mathf::Clamp01(runDampening * dt));
  // Moving 50 pixels on a 1000 pixel wide screen gives -2.5 degrees; 100 or more reach the limit
  // of 5.
  yawTarget_ = atEnd ? 0.0f : Mathf::Clamp(m.x / ScreenWidth() * -50.0f, -5.0f, 5.0f);

  _movementMagnitude = Mathf::Lerp(_movementMagnitude, 0.0f, dt * 2.0f);
  float run = RunFactor();
  // An offset of 1 halves the speed, and 1.7 is held at the floor of 0.2. Tiptoe slows only below
  // 0: -0.1 gives 0.8, and -0.2 already gives its floor of 0.6. At most one of the two is below 1
  // at a time.
  float crouch = Mathf::Clamp(1.0f - 0.5f * _verticalPositionOffset, 0.2f, 1.0f);
  float tiptoe = Mathf::Clamp(1.0f + 2.0f * _verticalPositionOffset, 0.6f, 1.0f);
  if (Room::movePlayerAutomatically) {
    // Added after the cap, so auto-walk is not limited by it: at speed 1 a 0.02 s frame adds 20
    // pixels.
    m.x += dt * 1000.0f * Room::movePlayerAutomaticallySpeed;
    run = crouch = tiptoe = 1.0f;
    _movementMagnitude = 1.0f;
    _horizontalPositionOffsetTarget = 0.0f;
  }
  lastMovement_ = m;
  if (_railManager != nullptr) {
    const float scale = run * crouch * tiptoe * _splineMovementSpeedValue * _baseMovementSpeed;
    const Rail* before = _railMovementInfo.rail.Get();
    // Takes over the whole resolved state, rail and time included. Stairs and EasePose read its
    // pose, so they must come after it.
    _railMovementInfo = _railManager->ResolveRailMovement(_railMovementInfo, m * scale, trans->forward());
    // The journal shows which walkway the player is on.
    const Rail* after = _railMovementInfo.rail.Get();
    if (after != before && after != nullptr) {
      engine::Debug::Log("rail walk: on rail '" + after->gameObject()->name() + "'");
    }
  }

  timeInterval += dt;
  // Each squeak raises the bar: with a split distance of 1, one at magnitude 1.5 means the next
  // needs 2.5, until a new touch resets it to 0. The time limit is drawn anew each frame.
  if (std::fabs(_movementMagnitude) >= std::fabs(sfxCurveSplitDistance + sfxSplitCurrentPosition) &&
      timeInterval > engine::Random::Range(2.5f, 6.0f)) {
    PlayFloorSqueak();
    timeInterval = 0.0f;
    sfxSplitCurrentPosition = std::fabs(_movementMagnitude);
  }
  // The order matters: EasePose uses the stair pitch and the offsets that the two calls before it
  // update.
  Stairs();
  EaseOffsets();
  EasePose(preparing, doorPoint, alpha);
}

namespace {

// From the general bank, centred, at the effect's own volume and pitch; silent in a scene
// without a bank or a sound engine.
void PlayGeneralEffect(engine::Handle<SAEffect> AudioHub::*slot) {
  AudioHub* bank = AudioHub::generalHub.Get();
  if (bank == nullptr || SimplyAudio::Instance() == nullptr) return;
  AudioManager::PlayEffect((bank->*slot).Get(), 0.0f, AudioManager::kDefaultVolume, AudioManager::kAssetPitch);
}

}  // namespace

// Passing the member instead of the effect lets the helper check the bank for null before reading
// from it.
void MovementControllerRail::PlayFloorSqueak() { PlayGeneralEffect(&AudioHub::floorSqueakGroup); }
void MovementControllerRail::PlayStairsCreak() { PlayGeneralEffect(&AudioHub::stairsCreakingGroup); }

}  // namespace zanthe
