/*
 * Moves a cube by its own velocity between the table and the air, with touches turned into holds,
 * taps and pins. Touch handlers just sort fingers into lists and count taps; ActiveTick then lets
 * SpeedTick choose the velocity and squash, moves the cube, handles a landing, and finishes with
 * sounds, trail, cracks, particles and shake. Landings take the hit points, by the speed of the
 * impact. Most timers use a negative value for not running. Both the first landing and the pause
 * after a jump hold touches back.
 */
#include "rooms/topfloor_puzzles/topfloor_jump_cube.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/topfloor/topfloor_sounds.h"
#include "rooms/topfloor_puzzles/topfloor_cube_audio_hub.h"
#include "rooms/topfloor_puzzles/topfloor_cube_room.h"

namespace zanthe {

namespace {
// Scale change per second: in a frame of 0.02 s a pivot moves at most 0.4 towards its target,
// which softens sudden changes of squash.
constexpr float kScaleSpeed = 20.0f;
constexpr float kCrackEase = 40.0f;
constexpr int kConeParticles = 10;
const engine::Vector3 kOne{1.0f, 1.0f, 1.0f};

float Duration(const engine::AnimationCurve& c) { return AnimationCurveExtensions::Duration(c); }
// Half to even, as the engine's rounding.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

// The result tells whether the touch was in the list, so OnTouchEnd can react to the one role the
// finger had.
bool TopFloorJumpCube::Remove(std::vector<STTouch*>& list, const STTouch* touch) {
  auto it = std::find(list.begin(), list.end(), touch);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void TopFloorJumpCube::Setup() {
  // Shakes are offsets from this position and return to it, so it must be read before the first
  // one.
  if (centerPivot) _centerPivotRestingPosition = centerPivot->localPosition();
  _currentVelocity = engine::Vector3::Zero();
  _currentHitPoint = hitPoints;
  // While this is set touches are ignored and the next landing does no damage; crackOnFrirstLand
  // turns both off from the start.
  _firstHit = !crackOnFrirstLand;
  if (targetRenderer) _material = targetRenderer->material();
  engine::Vector3 p = transform()->localPosition();
  transform()->SetLocalPosition({0.0f, p.y, 0.0f});
  // The longer of the two curves, so neither the ball's path nor the landing squash is cut short.
  _insideBallAnimationDuration = std::max(Duration(insideBallOffset), insideBallLandingScaler.Duration());
}

// Goes on below zero, which just means that touches are accepted again.
void TopFloorJumpCube::Tick() { _touchReset -= engine::Time::deltaTime(); }

void TopFloorJumpCube::OnActivated() {
  engine::Vector3 p = transform()->localPosition();
  transform()->SetLocalPosition({p.x, START_HEIGHT, p.z});
  _currentHitPoint = hitPoints;
  _touchReset = TAPP_JUMP_RESET_TIME;
  _holdDownTime = 0.0f;
  _bounceCount = 0;
  _firstHit = !crackOnFrirstLand;
  _currentVelocity = {0.0f, START_SPEED, 0.0f};
  // Zero starts the inside ball's animation; -1 is its stopped state.
  _insideBallAnimationTime = 0.0f;
  if (insideBall) insideBall->gameObject()->SetActive(true);
}

// A landing sets the height to exactly TABLE_HEIGHT, so the strict comparison counts a resting
// cube as grounded.
bool TopFloorJumpCube::IsInAir() const { return transform()->localPosition().y > TABLE_HEIGHT; }
// The list is checked as well as the flag because callers go on to read its first finger.
bool TopFloorJumpCube::IsPinned() const { return _pinned && !_pinnTouches.empty(); }
// A single tap counts as a hold even with the finger gone, so it squashes the cube until SpeedTick
// releases it. A release under way ends the state.
bool TopFloorJumpCube::IsHoldOnGround() const {
  return !IsInAir() && (!_holdDownTouches.empty() || _tappNumber == 1) && _holdownReleaseTime < 0.0f;
}

float TopFloorJumpCube::Pitch(float t) const { return engine::Mathf::Lerp(NotePitch(-8), NotePitch(8), t); }

// The common exit of holds and taps: it clears both so that nothing carries over, and raises the
// bounce count before the sound, whose pitch depends on it.
void TopFloorJumpCube::Jump(float speed, float touchResetTime) {
  _currentVelocity.y = speed;
  _tappTime = -1.0f;
  _tappNumber = 0;
  _holdDownTappNumber = 0;
  ++_bounceCount;
  _holdDownTime = 0.0f;
  _holdownReleaseTime = -1.0f;
  _touchReset = touchResetTime;
  PlayJumpSound();
}

void TopFloorJumpCube::PlayJumpSound() {
  PlayNamedEffect(jumpEffect.Get(), "jumpEffect", 0.0f, AudioManager::kDefaultVolume,
                  Pitch(bouncePitch.Evaluate(static_cast<float>(_bounceCount))));
}

// Restarts the return animation and cancels a release, so quick taps add up. The jump comes when
// no further tap arrives before the animation ends.
void TopFloorJumpCube::Tapp() {
  _tappTime = 0.0f;
  ++_tappNumber;
  _holdownReleaseTime = -1.0f;
  PlayNamedEffect(tappEffect.Get(), "tappEffect", 0.0f, AudioManager::kDefaultVolume,
                  Pitch(tappPitch.Evaluate(static_cast<float>(_tappNumber))));
}

engine::Vector3 TopFloorJumpCube::TouchPoint(const STTouch& touch) const {
  const engine::Transform* pivot = centerPivot ? centerPivot.Get() : transform();
  return touch.ScreenPositionAtDepthOnPlane(pivot->position().z);
}

void TopFloorJumpCube::OnTouchStart(STTouch& touch) {
  if (_firstHit || _touchReset > 0.0f) return;
  const engine::Transform* pivot = centerPivot ? centerPivot.Get() : transform();
  const engine::Vector3 offset = TouchPoint(touch) - pivot->position();
  const bool air = IsInAir();
  // A finger on the cube holds it down when grounded and pins it in the air; _onTouches lists it
  // in both cases.
  if (offset.Magnitude() <= TOUCH_DISTANCE) {
    _onTouches.push_back(&touch);
    if (!air) {
      _holdDownTouches.push_back(&touch);
    } else {
      _pinned = true;
      _pinnTouches.push_back(&touch);
    }
  } else if (air && engine::Vector3::Angle(offset, engine::Vector3::Down()) < HIT_ANGLE) {
    // A finger in the cone below a flying cube catches it just as one on the cube does.
    _pinned = true;
    _pinnTouches.push_back(&touch);
  } else if (air && engine::Vector3::Angle(offset, engine::Vector3::Up()) < HIT_ANGLE) {
    // A finger above has no effect while held; it counts when it ends as a tap with the cube still
    // in the air.
    _aboveTouches.push_back(&touch);
  }
}

void TopFloorJumpCube::OnTouchEnd(STTouch& touch) {
  if (_firstHit) return;
  const bool air = IsInAir();
  // Remove stands first so that the finger leaves the list whatever the other conditions say. The
  // last finger to lift counts as a tap if it was short, else it starts the release.
  if (Remove(_holdDownTouches, &touch) && _holdDownTouches.empty() && !air && !_pinned) {
    if (touch.Tapped()) {
      Tapp();
    } else {
      _holdownReleaseTime = 0.0f;
    }
  }
  // Grounded taps were counted above and this needs the air, so a tap on the cube counts once. A
  // finger above the cube is never in this list.
  if (Remove(_onTouches, &touch) && air && touch.Tapped()) Tapp();
  if (Remove(_pinnTouches, &touch) && _pinnTouches.empty()) _pinned = false;
  if (Remove(_aboveTouches, &touch) && air && touch.Tapped()) Tapp();
}

void TopFloorJumpCube::ActiveTick() {
  const float dt = engine::Time::deltaTime();
  // The speed before this frame's change, kept for the averaged move below and for spotting the
  // turn at a pin.
  const engine::Vector3 u = _currentVelocity;
  const engine::Vector3 before = transform()->localPosition();
  engine::Vector3 bottomTarget = kOne, centerTarget = kOne;
  SpeedTick(dt, bottomTarget, centerTarget);

  if (topPivot) topPivot->SetLocalScale(engine::Vector3::MoveTowards(topPivot->localScale(), kOne, kScaleSpeed * dt));
  if (centerPivot) {
    centerPivot->SetLocalScale(engine::Vector3::MoveTowards(centerPivot->localScale(), centerTarget, kScaleSpeed * dt));
  }
  if (bottomPivot) {
    bottomPivot->SetLocalScale(engine::Vector3::MoveTowards(bottomPivot->localScale(), bottomTarget, kScaleSpeed * dt));
  }

  // Moves by the mean of old and new speed: from 0 to -2 in 0.1 s the cube drops 0.1. This keeps
  // the path less dependent on the frame rate.
  engine::Vector3 p = before + (u + _currentVelocity) * 0.5f * dt;
  // At the table's side the cube is set back on the edge and its sideways speed is mirrored.
  if (std::fabs(p.x) > TABLE_WIDTH) {
    p.x = std::copysign(TABLE_WIDTH, p.x);
    _currentVelocity.x = -_currentVelocity.x;
  }
  // Strictly below, so a cube resting at table height does not land again each frame.
  const bool landed = p.y < TABLE_HEIGHT;
  if (landed) {
    // Has to run before AfterMoveTick, which reads the velocity and the hit points that Land
    // changes.
    Land();
    p.y = TABLE_HEIGHT;
  }
  transform()->SetLocalPosition(p);
  AfterMoveTick(dt, before, landed, u.y);
}

// Picks one state per frame, and the first match wins: hold, release, taps on the ground, taps in
// the air, pin, free fall. The squash targets keep their value of one unless a branch sets them.
void TopFloorJumpCube::SpeedTick(float dt, engine::Vector3& bottomTarget, engine::Vector3& centerTarget) {
  const bool air = IsInAir();
  const float bounce = bounceSpeedUp.Evaluate(static_cast<float>(_bounceCount));
  if (IsHoldOnGround()) {
    _holdDownTime += dt;
    const float full = Duration(holdDownScale);
    // A lone tap plays as a short hold that lets itself go after this share of the hold curve.
    if (_tappNumber == 1 && _holdDownTime >= TAPP_HOLD_DOWN_PERCENT * full) _holdownReleaseTime = 0.0f;
    bottomTarget = compressScale.Evaluate(holdDownScale.Evaluate(_holdDownTime), 1.0f);
    // Turns the held time into a number of taps, so that tapping after a hold starts from a
    // matching squash.
    _holdDownTappNumber = RoundHalfEven(holdDownToTaps.Evaluate(_holdDownTime));
    _tappTime = 0.0f;
    const float f = full > 0.0f ? _holdDownTime / full : 1.0f;
    if (SALoop* loop = holDownLoop.Get()) {
      _holdDownLoopSource = AudioManager::PlayLoop(loop, _holdDownLoopSource, 0.0f, holdDownVolume.Evaluate(f), holdDownPitch.Evaluate(f));
    }
  } else if (_holdownReleaseTime >= 0.0f) {
    _holdownReleaseTime += dt;
    bottomTarget = engine::Vector3::Lerp(compressScale.Evaluate(holdDownScale.Evaluate(_holdDownTime), 1.0f), kOne,
                                         holdDownReturnCurve.Evaluate(_holdownReleaseTime));
    // The speed is worked out from the held time before Jump sets that time back to zero.
    if (_holdownReleaseTime > Duration(holdDownReturnCurve)) Jump(holdDownSpeed.Evaluate(_holdDownTime) * SPEED_BASE, PUSH_PAUSE);
  } else if (!air && _tappTime >= 0.0f && _tappNumber >= 2) {
    _tappTime += dt;
    // The larger number sets the squash alone: two taps after a hold worth four squash like four
    // but jump like two.
    const int n = std::max(_tappNumber, _holdDownTappNumber);
    bottomTarget = engine::Vector3::Lerp(compressScale.Evaluate(tappScale.Evaluate(static_cast<float>(n)), 1.0f), kOne,
                                         tappReturnCurve.Evaluate(_tappTime));
    if (_tappTime > Duration(tappReturnCurve)) {
      // The factors multiply: a bounce of 1.2 and a tap factor of 1.5 give 1.8 times SPEED_BASE.
      Jump(bounce * SPEED_BASE * tappSpeedUp.Evaluate(static_cast<float>(_tappNumber)), TAPP_JUMP_RESET_TIME);
    }
  } else if (air && _tappTime >= 0.0f) {
    _tappTime += dt;
    // The cube hangs still in the air while taps gather, and the jump then replaces its speed.
    _currentVelocity = engine::Vector3::Zero();
    centerTarget = engine::Vector3::Lerp(compressScale.Evaluate(tappScale.Evaluate(static_cast<float>(_tappNumber)), 1.0f),
                                         kOne, tappReturnCurve.Evaluate(_tappTime));
    if (_tappTime > Duration(tappReturnCurve)) {
      Jump(bounce * SPEED_BASE * tappSpeedUp.Evaluate(static_cast<float>(_tappNumber)), TAPP_JUMP_RESET_TIME);
    }
  } else if (IsPinned()) {
    PinnedTick(dt);
  } else if (air) {
    Gravity(dt);
  }
}

void TopFloorJumpCube::PinnedTick(float dt) {
  const engine::Transform* parent = transform()->parent();
  engine::Vector3 finger = TouchPoint(*_pinnTouches.front());
  // The cube's height is local, so the finger must be brought into the parent's space before the
  // two are compared.
  if (parent != nullptr) finger = parent->InverseTransformPoint(finger);
  const float y = transform()->localPosition().y;
  // Above the finger the cube falls freely; the pin takes hold once it is level with the finger or
  // below.
  if (y > finger.y) {
    Gravity(dt);
    return;
  }
  const float speed = _currentVelocity.Magnitude();
  const float bounce = bounceSpeedUp.Evaluate(static_cast<float>(_bounceCount));
  // The fall is braked first. When the speed is no longer downward, the other branch pushes the
  // cube up, to PUSH_UP_SPEED at most.
  if (_currentVelocity.y < 0.0f) {
    _currentVelocity.y += decceleration.Evaluate(speed) * GRAVITY * bounce * dt;
    if (SALoop* loop = pinnedLoop.Get()) {
      _pinnedLoopSource = AudioManager::PlayLoop(loop, _pinnedLoopSource, 0.0f, 1.0f,
                                                 pinnedLoopPitch.Evaluate(std::fabs(finger.y - y)));
    }
  } else {
    _currentVelocity.y += acceleration.Evaluate(speed) * GRAVITY * bounce * dt;
    _currentVelocity = engine::Vector3::ClampMagnitude(_currentVelocity, PUSH_UP_SPEED);
  }
}

void TopFloorJumpCube::Gravity(float dt) {
  // The curve is read at speed in units of SPEED_BASE, so the pull can differ between a fast rise
  // and the slow top of a jump.
  const float factor = gravityAcceleration.Evaluate(_currentVelocity.Magnitude() / SPEED_BASE);
  _currentVelocity.y -= factor * GRAVITY * bounceSpeedUp.Evaluate(static_cast<float>(_bounceCount)) * dt;
}

void TopFloorJumpCube::Land() {
  // Read before the velocity is cleared; damage, shake and crash volume all depend on it.
  const float impact = _currentVelocity.Magnitude();
  _bounceCount = 0;
  _pinned = false;
  _currentVelocity = engine::Vector3::Zero();
  // A finger still down after a landing no longer holds or pins; it has to touch again.
  _holdDownTouches.clear();
  _aboveTouches.clear();
  _pinnTouches.clear();
  if (_firstHit) {
    _firstHit = false;
  } else {
    // The bounce count was just reset: damage depends on the impact alone.
    _currentHitPoint -= damageCurve.Evaluate(impact) * bounceSpeedUp.Evaluate(0.0f);
  }
  if (_currentHitPoint <= 0.0f) PlayConfettiAt(transform()->position());
  const float duration = crashScreenShakeDuration.Evaluate(impact);
  const float radius = crashScreenShakeRadius.Evaluate(impact);
  // The camera and the cube shake with the same duration and radius, but each by its own means.
  ShakeRoomCamera(duration, 100.0f, radius);
  Shake(duration, 100.0f, radius);
  PlayNamedEffect(crashEffect.Get(), "crashEffect", 0.0f, crachVolume.Evaluate(impact));
}

void TopFloorJumpCube::AfterMoveTick(float dt, const engine::Vector3& before, bool landed, float startSpeedY) {
  const engine::Vector3 p = transform()->localPosition();
  if (IsInAir()) {
    if (SALoop* loop = jumpLoop.Get()) {
      // Volume follows speed, 0.5 at SPEED_BASE, and pitch follows height: 0.5 at zero and 1.0 at
      // a height of 2.
      _jumpLoopSource = AudioManager::PlayLoop(loop, _jumpLoopSource, 0.0f,
                                               _currentVelocity.Magnitude() / SPEED_BASE * 0.5f, 0.5f + p.y * 0.25f);
    }
  }
  if (IsPinned()) {
    // True in the one frame where a pinned cube turns from falling to rising, which counts as a
    // bounce and raises the pitch of its sound.
    if (startSpeedY <= 0.0f && _currentVelocity.y > 0.0f) {
      ++_bounceCount;
      PlayNamedEffect(pinnedRealeaseEffect.Get(), "pinnedRealeaseEffect", 0.0f, AudioManager::kDefaultVolume,
                      Pitch(bouncePitch.Evaluate(static_cast<float>(_bounceCount))));
    }
    const engine::Transform* parent = transform()->parent();
    engine::Vector3 finger = TouchPoint(*_pinnTouches.front());
    if (parent != nullptr) finger = parent->InverseTransformPoint(finger);
    // Rising through the finger's height lets the cube go, so it flies on freely from the next
    // frame.
    if (before.y <= finger.y && p.y > finger.y) {
      _pinned = false;
      _pinnTouches.clear();
    }
  }
  if (trail) {
    // The trail starts at JUMP_VELOCITY but ends only when the cube stops rising, so it doesn't
    // flicker as the jump slows.
    if (!_makeTrail && _currentVelocity.y >= JUMP_VELOCITY) _makeTrail = true;
    if (_makeTrail && _currentVelocity.y <= 0.0f) _makeTrail = false;
    trail->emitting = _makeTrail;
    if (_makeTrail) trail->transform()->SetPosition(transform()->position());
  }
  // With 4 of 10 hit points left this is 0.6. Points below zero count as zero, which caps it at 1.
  const float damage = 1.0f - std::max(0.0f, hitPoints > 0.0f ? _currentHitPoint / hitPoints : 0.0f);
  _crackProgress = engine::Mathf::Lerp(_crackProgress, damage, kCrackEase * dt);
  if (_material != nullptr) _material->SetFloat("_CrackOffset", crackProgressCurve.Evaluate(_crackProgress));
  if (landed) PlayCrashParticles();
  ShakeTick(dt);
  InsideBallTick(dt);
}

void TopFloorJumpCube::PlayCrashParticles() {
  // Uses the damage itself, not the eased crack progress, so the particles show this landing's hit
  // at once.
  const float damage = 1.0f - std::max(0.0f, hitPoints > 0.0f ? _currentHitPoint / hitPoints : 0.0f);
  const float c = crackProgressCurve.Evaluate(damage);
  if (engine::ParticleSystem* cone = crashGlowParticleCone.Get()) {
    for (const ParticlePosition& at : crashParticlePositions) {
      // A position with an activation of 0.5 joins in when the crack value has reached 0.5;
      // inactive objects are passed over.
      if (!at.transform || at.activation > c || !at.transform->gameObject()->activeInHierarchy()) continue;
      cone->transform()->SetPositionAndRotation(at.transform->position(), at.transform->rotation());
      cone->Emit(kConeParticles);
    }
  }
  // A crack value of 0.5 emits 35 particles.
  if (engine::ParticleSystem* glow = crashGlowParticleCube.Get()) glow->Emit(RoundHalfEven(engine::Mathf::Lerp(20.0f, 50.0f, c)));
}

void TopFloorJumpCube::Shake(float duration, float maxDeltaAnglePerFrame, float radius) {
  StopShake();
  DoShake(duration, maxDeltaAnglePerFrame, radius);
}

void TopFloorJumpCube::StopShake() {
  // A shake still running has moved the pivot, so it goes back to rest before the next one begins.
  if (_shakeRemaining >= 0.0f && centerPivot) centerPivot->SetLocalPosition(_centerPivotRestingPosition);
  _shakeRemaining = -1.0f;
}

void TopFloorJumpCube::DoShake(float duration, float intensity, float radius) {
  _shakeTotal = duration;
  _shakeRemaining = duration;
  _shakeIntensity = intensity;
  _shakeRadius = radius;
  _shakeAngle = engine::Random::Range(0.0f, 360.0f);
}

void TopFloorJumpCube::ShakeTick(float dt) {
  if (_shakeRemaining < 0.0f || !centerPivot) return;
  _shakeRemaining -= dt;
  // The last step restores the exact resting position, and a shake of no length leaves here before
  // the division below.
  if (_shakeRemaining < 0.0f || _shakeTotal <= 0.0f) {
    centerPivot->SetLocalPosition(_centerPivotRestingPosition);
    _shakeRemaining = -1.0f;
    return;
  }
  // The angle advances by zero to twice the intensity: at 100, between 0 and 200 degrees per
  // frame.
  _shakeAngle += _shakeIntensity + engine::Random::Range(-_shakeIntensity, _shakeIntensity);
  const float a = _shakeAngle * engine::Mathf::Deg2Rad;
  // The radius shrinks evenly with the time left, so at half time the offset is half as wide.
  const float r = _shakeRadius * _shakeRemaining / _shakeTotal;
  centerPivot->SetLocalPosition(_centerPivotRestingPosition + engine::Vector3{std::sin(a), 0.0f, std::cos(a)} * r);
}

void TopFloorJumpCube::InsideBallTick(float dt) {
  if (_insideBallAnimationTime < 0.0f) return;
  _insideBallAnimationTime += dt;
  if (insideBall) {
    engine::Vector3 p = insideBall->position();
    // The curve gives the ball's height in world space, while its sideways place is kept.
    insideBall->SetPosition({p.x, insideBallOffset.Evaluate(_insideBallAnimationTime), p.z});
  }
  // Runs after the eased pivot scaling of the same frame and so replaces it while the ball's
  // animation lasts.
  if (bottomPivot) bottomPivot->SetLocalScale(insideBallLandingScaler.Evaluate(_insideBallAnimationTime, 1.0f));
  if (_insideBallAnimationTime > _insideBallAnimationDuration) {
    _insideBallAnimationTime = -1.0f;
    if (insideBall) insideBall->gameObject()->SetActive(false);
  }
}

void TopFloorJumpCube::OnCompleted() { gameObject()->SetActive(false); }

void TopFloorJumpCube::OnReset() {
  _currentVelocity = engine::Vector3::Zero();
  _holdDownTime = 0.0f;
  // Blocks touches until the next activation, which sets the flag again from crackOnFrirstLand.
  _firstHit = true;
  _currentHitPoint = hitPoints;
  _bounceCount = 0;
  _holdDownTouches.clear();
  _pinnTouches.clear();
  _aboveTouches.clear();
  _onTouches.clear();
  _crackProgress = 0.0f;
  _insideBallAnimationTime = -1.0f;
  _pinned = false;
}

}  // namespace zanthe
