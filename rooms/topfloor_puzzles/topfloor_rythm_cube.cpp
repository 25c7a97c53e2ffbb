/*
 * Runs a chain of cubes: tapping one sends its ball up and brings out the next, which must be
 * tapped before its appearing animation ends. Touches enter at the first cube and pass over those
 * that are waiting, so one cube reacts at a time. A miss hides the newest cube, and the cubes
 * before it then fall back in turn. When the last ball reaches the first cube again, the ending
 * passes from cube to cube until the last one carries the final transition. In the beats' clocks a
 * negative value means not running, so zero is a real start.
 */
#include "rooms/topfloor_puzzles/topfloor_rythm_cube.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "framework/util/animation_curve_extensions.h"
#include "framework/util/utils.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor/topfloor_sounds.h"
#include "rooms/topfloor_puzzles/topfloor_cube_room.h"

namespace zanthe {

namespace {
constexpr int kLastIndex = 3;  // the walk of a touch stops at the fourth cube
constexpr float kFirstBeatDelay = 3.0f;
// A ball this close to its resting height counts as landed, so closing may begin shortly before
// the fall has fully ended.
constexpr float kBallHome = 0.2f;
constexpr float kHangToneGap = 0.5f;

float Duration(const engine::AnimationCurve& c) { return AnimationCurveExtensions::Duration(c); }
// Two-value curves give width and height, and the width serves for depth as well: (1.2, 0.8)
// becomes (1.2, 0.8, 1.2).
engine::Vector3 XYX(const engine::Vector2& v) { return {v.x, v.y, v.x}; }
engine::Vector3 Mul(const engine::Vector3& a, const engine::Vector3& b) { return engine::Vector3::Scale(a, b); }
// Whether t passed `at` between prev and now.
bool Crossed(float prev, float now, float at) { return prev < at && at <= now; }
}  // namespace

using State = TopFloorRythmCubeBeatState;

// ---- beat ----

void TopFloorRythmCubeBeat::Set(TopFloorRythmCube* puzzle, TopFloorRythmCubeBeat* next, int index) {
  rythmCube = puzzle;
  nextBeat = next;
  beatIndex = index;
  // The pose found here becomes the rest pose that the animations start from and OnCompleted
  // restores, so this has to run before anything has moved the cube.
  _restingPosition = transform()->position();
  _restingRotation = transform()->rotation();
  _restingScale = transform()->localScale();
  // The step from the visible pivot to the root. Added to another cube's pivot position, it gives
  // the root position that lays this cube's pivot on that one.
  if (graphicsPivot) _toCenterPivotOffset = _restingPosition - graphicsPivot->position();
  if (insideBallPivot) {
    _ballRestingLocal = insideBallPivot->localPosition();
    const engine::Transform* ballParent = insideBallPivot->parent();
    const engine::Transform* target = next != nullptr ? next->graphicsPivot.Get() : nullptr;
    // The next cube's pivot is converted to the space of the ball's parent, because BallTick sets
    // the ball's local position in that space.
    if (ballParent != nullptr && target != nullptr) _insideBallTargetPosition = ballParent->InverseTransformPoint(target->position());
  }
  // Doubling widens the stereo spread and the clamp keeps it in range: 0.3 becomes 0.6, while 0.7
  // would give 1.4 and is held at 1.
  _soundPan = std::clamp(2.0f * AudioManager::GetPan(_restingPosition, engine::Camera::main()), -1.0f, 1.0f);
  gameObject()->SetActive(false);
}

bool TopFloorRythmCubeBeat::IsLast() const {
  const TopFloorRythmCube* puzzle = rythmCube.Get();
  // Measured against the chain now chosen in the puzzle, so the answer makes sense only for beats
  // that belong to it.
  return puzzle != nullptr && beatIndex == static_cast<int>(puzzle->cubeBeats.size()) - 1;
}

bool TopFloorRythmCubeBeat::IsVisible() const {
  // The first cube is out from the start, and the last cube's nextBeat points back to it. Judged
  // by its state it would look visible too early, and the last cube would go into waiting before
  // its ball had arrived.
  if (beatIndex == 0) return _openSideFacesAnimationTime >= 0.0f;
  return _state != State::None;
}

void TopFloorRythmCubeBeat::PlayEffect(CubeEffectSlot effect, const char* name, int note) {
  PlayCubeEffect(effect, name, _soundPan, AudioManager::kDefaultVolume, NotePitch(note));
}

void TopFloorRythmCubeBeat::OnActivated() {
  gameObject()->SetActive(true);
  if (TopFloorRythmCube* puzzle = rythmCube.Get()) {
    if (shadowPivot) {
      _shadow = puzzle->DoShadowFor(shadowPivot.Get());
      // The shadow is a raw pointer, so the manager it came from is kept beside it and tested
      // before the shadow is used later.
      _shadowOwner = _shadow != nullptr ? ShadowManager::Instance() : nullptr;
    }
  }
  if (beatIndex == 0) {
    _appearFromPrevPuzzleAnimationTime = 0.0f;
    // A tick of zero length applies the start of the appearing curve at once, so the cube is not
    // left at its scene scale until the next tick.
    BeatTick(0.0f);
  }
}

// Called when a ball reaches this cube. From state None the cube starts to show and the answer is
// false. A cube that is already out means the chain has come round: it begins its ending and
// answers true, which tells OpenTick to hide the ball that sent the call.
bool TopFloorRythmCubeBeat::Appear(bool animate) {
  TopFloorRythmCube* puzzle = rythmCube.Get();
  if (_state == State::None) {
    if (animate) {
      _appearAnimationTime = 0.0f;
      if (puzzle != nullptr) puzzle->IncreaseBeat();
      PlayEffect(&TopFloorCubeAudioHub::rythmCube_cubeAppearEffect, "rythmCube_cubeAppearEffect", 2 * beatIndex);
    } else {
      // With the clock put at the end of the curve, CheckStateChange passes straight through
      // Appearing. As _hasAppearAnimation is false, the cube then stays in Idle instead of timing
      // out.
      _appearAnimationTime = puzzle != nullptr ? puzzle->appearScaleCurve.Duration() : 0.0f;
    }
    _hasAppearAnimation = animate;
    return false;
  }
  SetBallShown(false);
  // The flag makes this part run once. The last cube's ending calls Appear on the first cube
  // again, which must not restart its sounds or its shake.
  if (!_isCompleted && puzzle != nullptr) {
    _isCompleted = true;
    engine::Debug::Log("topfloor: rhythm cube " + std::to_string(beatIndex) + " closes the chain");
    if (beatIndex == 0) {
      PlayEffect(&TopFloorCubeAudioHub::rythmCube_prepareEndingEffect, "rythmCube_prepareEndingEffect", 0);
      _preEndingShakeAnimationTime = 0.0f;
    } else if (beatIndex == 1) {
      puzzle->PlayCompleted();
    }
    // Tested apart from the branches above because a beat can match both: in a chain of two, beat
    // 1 calls PlayCompleted and then PlayFinalTransition.
    if (IsLast()) {
      _isDoingTransitionToNextPuzzle = true;
      puzzle->PlayFinalTransition();
    }
  }
  if (_openSideFacesAnimationTime < 0.0f) {
    // Both clocks start equal, so the first frame spans no time and cannot set off a crossing from
    // the -1 that stood here before.
    _openSideFacesAnimationTime = 0.0f;
    _prevOpenSideFacesAnimationTime = 0.0f;
  }
  return true;
}

void TopFloorRythmCubeBeat::SetBallShown(bool shown) {
  if (insideBallPivot) insideBallPivot->gameObject()->SetActive(shown);
}

// The walks end at the fourth cube or at the chain's last, whichever comes first, and visit
// each beat once: in a shorter chain where every cube waits they would otherwise go round forever.
bool TopFloorRythmCubeBeat::EndsWalk() const { return beatIndex == kLastIndex || IsLast(); }

// The position of the touch plays no part: it goes to the first cube that is not waiting for its
// successor. With cubes 0 and 1 waiting, cube 2 gets it. If that cube already holds a touch, or
// the walk ends without a taker, the touch stays unused.
void TopFloorRythmCubeBeat::OnTouchStart(STTouch& touch) {
  const std::size_t count = rythmCube ? rythmCube->cubeBeats.size() : 1;
  TopFloorRythmCubeBeat* b = this;
  for (std::size_t visited = 0; b != nullptr && visited < count; ++visited, b = b->nextBeat.Get()) {
    if (b->_touch != nullptr) return;
    if (b->_state != State::WaitingForNextCube) {
      b->_touch = &touch;
      touch.Used = true;
      return;
    }
    if (b->EndsWalk()) return;
  }
}

void TopFloorRythmCubeBeat::OnTouchEnd(STTouch& touch) {
  const std::size_t count = rythmCube ? rythmCube->cubeBeats.size() : 1;
  TopFloorRythmCubeBeat* b = this;
  for (std::size_t visited = 0; b != nullptr && visited < count; ++visited, b = b->nextBeat.Get()) {
    if (b->_state != State::WaitingForNextCube) {
      // Only the touch that was taken releases the cube; another finger being lifted changes
      // nothing.
      if (b->_touch == &touch) b->_touch = nullptr;
      return;
    }
    if (b->EndsWalk()) return;
  }
}

void TopFloorRythmCubeBeat::SetState(State s) {
  _state = s;
  // Raised on every entry through here, but only Disappearing reads and clears it, to do its
  // first-frame work once.
  _stateEntered = true;
}

void TopFloorRythmCubeBeat::EnterTapped() {
  SetState(State::Tapped);
  // Zero also switches OpenTick on, which returns at once while this clock is negative.
  _openAnimationTime = 0.0f;
  _openDirection = 1.0f;
  _goingDownSpeedFactor = 1.0f;
  if (beatIndex == 0) {
    PlayEffect(&TopFloorCubeAudioHub::rythmCube_pickUpPhoneToneEffect, "rythmCube_pickUpPhoneToneEffect", 0);
  } else {
    PlayEffect(&TopFloorCubeAudioHub::rythmCube_touchPressEffect, "rythmCube_touchPressEffect", 0);
  }
}

void TopFloorRythmCubeBeat::GoDown() {
  TopFloorRythmCube* puzzle = rythmCube.Get();
  // A factor of 1 is an ordinary fall and stays silent. Otherwise the note is higher the nearer
  // the cube is to the start: with maxBeatCount at 3, beat 2 gives note 2 and beat 1 gives note 4.
  if (_goingDownSpeedFactor != 1.0f && puzzle != nullptr) {
    PlayEffect(&TopFloorCubeAudioHub::rythmCube_insideBallJumpEffect, "rythmCube_insideBallJumpEffect",
               2 * (puzzle->maxBeatCount - beatIndex));
  }
}

float TopFloorRythmCubeBeat::insideBallHeight() const {
  return insideBallPivot ? insideBallPivot->localPosition().y : 0.0f;
}

// How long the first cube holds back its closing jump, which leaves room for the shake that starts
// the ending. A jump curve of 0.8 seconds gives 3.8; the other beats get 0 and jump at once.
float TopFloorRythmCubeBeat::EndingOffset() const {
  const TopFloorRythmCube* puzzle = rythmCube.Get();
  if (beatIndex != 0 || puzzle == nullptr) return 0.0f;
  return Duration(puzzle->endJumpOffCurve) + kFirstBeatDelay;
}

// The order matters. EndingTick and BallTick look for crossings between the previous and the
// current ending clock, so both move on only after them. EndShakesTick follows ScaleTick because
// it replaces the scale written there and adds its offset to the position set by BallTick.
// ToneTick comes after the state change, so that the first hang tone can sound in the same frame.
void TopFloorRythmCubeBeat::BeatTick(float dt) {
  // The guard for all the helpers below, which use the puzzle without testing it.
  if (rythmCube.Get() == nullptr) return;
  OpenTick(dt);
  EndingTick();
  BallTick(dt);
  ScaleTick(dt);
  if (_openSideFacesAnimationTime >= 0.0f) {
    _prevOpenSideFacesAnimationTime = _openSideFacesAnimationTime;
    _openSideFacesAnimationTime += dt;
  }
  EndShakesTick(dt);
  CheckStateChange();
  ToneTick(dt);
}

void TopFloorRythmCubeBeat::OpenTick(float dt) {
  if (_openAnimationTime < 0.0f) return;
  TopFloorRythmCube& puzzle = *rythmCube.Get();
  const float prev = _openAnimationTime;
  const bool pressed = _state == State::Tapped && _touch != nullptr;
  // While the finger is down the clock stops at touchDownLimit, so the two marks just above it are
  // crossed only after release. With a limit of 0.2, a long press holds at 0.2, and letting go
  // carries the clock past 0.21 and then 0.3.
  _openAnimationTime = pressed ? std::min(prev + dt, puzzle.touchDownLimit) : prev + dt;
  const float now = _openAnimationTime;
  if (Crossed(prev, now, puzzle.touchDownLimit + 0.01f)) {
    TopFloor* room = CubeRoom();
    if (engine::ParticleSystem* ps = room != nullptr ? room->particlesHub.cube.rythmCubeParticles.Get() : nullptr) {
      const TopFloorRythmCubeBeat* next = nextBeat.Get();
      engine::Vector3 dir = next != nullptr ? (next->transform()->position() - transform()->position()).Normalized()
                                            : engine::Vector3::Forward();
      ps->transform()->SetPosition(transform()->position() + dir);
      // Two cubes at the same spot, or a lone cube that is its own successor, leave no direction
      // to face along.
      if (dir.SqrMagnitude() > 0.0f) ps->transform()->SetForward(dir);
      ps->Play();
    }
  }
  if (Crossed(prev, now, puzzle.touchDownLimit + 0.1f)) {
    PlayEffect(&TopFloorCubeAudioHub::rythmCube_touchPressReleaseEffect, "rythmCube_touchPressReleaseEffect", 0);
    // The pitch climbs by two notes for each cube: 0, 2, 4, 6 for the first four.
    PlayEffect(&TopFloorCubeAudioHub::rythmCube_beepEffect, "rythmCube_beepEffect", 2 * beatIndex);
  }
  const float event = IsLast() ? puzzle.endNextBeatAppearTimeEvent : puzzle.nextBeatAppearTimeEvent;
  if (_state == State::BallGoingUp && Crossed(prev, now, event)) {
    if (TopFloorRythmCubeBeat* next = nextBeat.Get()) {
      if (next->Appear(true)) SetBallShown(false);
    }
    // Drops the overshoot of this frame. Crossed needs prev to be below the mark, so the event
    // does not fire again: with a mark at 0.6, a step from 0.58 to 0.62 fires, and the next step
    // starts at 0.6 itself.
    _openAnimationTime = event;
  }
}

void TopFloorRythmCubeBeat::EndingTick() {
  if (_openSideFacesAnimationTime < 0.0f) return;
  const TopFloorRythmCube& puzzle = *rythmCube.Get();
  const float o = EndingOffset();
  // The value of this curve is used as a jump time. Here e plays the part that _openAnimationTime
  // plays in OpenTick, so the event is tested against e and not against the ending clock.
  const float e = puzzle.endJumpOffCurve.Evaluate(_openSideFacesAnimationTime - o);
  const float ePrev = puzzle.endJumpOffCurve.Evaluate(_prevOpenSideFacesAnimationTime - o);
  if (ePrev < puzzle.endNextBeatAppearTimeEvent && puzzle.endNextBeatAppearTimeEvent <= e) {
    if (TopFloorRythmCubeBeat* next = nextBeat.Get()) next->Appear(true);
    if (!IsLast()) {
      // Freezes both scale setters. Without it, ScaleTick would switch the graphics back on later
      // in this same tick.
      _finishedCubeAnimation = true;
      if (graphicsPivot) graphicsPivot->gameObject()->SetActive(false);
      if (_shadow != nullptr && _shadowOwner) _shadow->DestroyWithAnimation();
      _shadow = nullptr;
      _shadowOwner = nullptr;
    }
  }
}

void TopFloorRythmCubeBeat::BallTick(float dt) {
  if (!insideBallPivot) return;
  const TopFloorRythmCube& puzzle = *rythmCube.Get();
  const bool ending = _openSideFacesAnimationTime >= 0.0f;
  const float o = EndingOffset();
  const float e = ending ? puzzle.endJumpOffCurve.Evaluate(_openSideFacesAnimationTime - o) : 0.0f;
  const float a = ending ? e : _openAnimationTime;
  engine::Vector3 local = _ballRestingLocal;
  // The curve gives the share of the way to the next cube's height: from rest 0 to target 2, a
  // value of 0.5 puts the ball at 1. Only the height changes.
  local.y += puzzle.jumpOffCurve.Evaluate(a) * (_insideBallTargetPosition.y - _ballRestingLocal.y);
  if (ending && !IsLast()) {
    if (Crossed(_prevOpenSideFacesAnimationTime - o, _openSideFacesAnimationTime - o, puzzle.endMoveSoundFxTrigger)) {
      PlayEffect(&TopFloorCubeAudioHub::rythmCube_endingMoveEffect, "rythmCube_endingMoveEffect", 2 * beatIndex);
    }
    if (const TopFloorRythmCubeBeat* next = nextBeat.Get(); next != nullptr && next->graphicsPivot) {
      // In the ending the whole cube travels and its ball stays at rest inside it. The blend
      // starts from _restingPosition every frame, so the shake offset added later does not pile
      // up.
      const engine::Vector3 to = next->graphicsPivot->position() + _toCenterPivotOffset;
      transform()->SetPosition(engine::Vector3::Lerp(_restingPosition, to, engine::Mathf::Clamp01(puzzle.jumpOffCurve.Evaluate(e))));
    }
    local = _ballRestingLocal;
  }
  if (_goignDownAnimationTime >= 0.0f) {
    _goignDownAnimationTime += dt * _goingDownSpeedFactor;
    // The fall curve is added to the height from the jump, and the maximum keeps the ball from
    // sinking below its rest. A speed factor of 2 runs through the curve twice as fast.
    local.y = std::max(_ballRestingLocal.y, local.y + puzzle.jumpDownCurve.Evaluate(_goignDownAnimationTime));
  }
  insideBallPivot->SetLocalPosition(local);
}

void TopFloorRythmCubeBeat::ScaleTick(float dt) {
  const TopFloorRythmCube& puzzle = *rythmCube.Get();
  // A cube shown without animation keeps its appear clock parked at the end of the curve, so
  // neither clock may advance for it.
  if (_hasAppearAnimation) {
    if (_appearAnimationTime >= 0.0f) _appearAnimationTime += dt;
    if (_disappearAnimationTime >= 0.0f) _disappearAnimationTime += dt;
  }
  engine::Vector3 appear = Mul(XYX(puzzle.appearScaleCurve.Evaluate(_appearAnimationTime, 1.0f)),
                               XYX(puzzle.disappearScaleCurve.Evaluate(_disappearAnimationTime, 1.0f)));
  if (_openSideFacesAnimationTime >= 0.0f) {
    appear = Mul(appear, XYX(puzzle.preEndingStartScaleCurve.Evaluate(_openSideFacesAnimationTime, 1.0f)));
  }
  SetClampedScale(appearAnimationPivot.Get(), appear);

  engine::Vector3 scale = _restingScale;
  // The open, close and hang curves are added to the resting scale instead of multiplying it, so
  // they can overlap: -0.1 on a scale of 1 gives 0.9.
  if (_openAnimationTime >= 0.0f) scale = scale + XYX(puzzle.openScaleCurve.Evaluate(_openAnimationTime, 1.0f));
  if (_closeAnimationTime >= 0.0f) {
    _closeAnimationTime += dt;
    scale = scale + XYX(puzzle.closeScaleCurve.Evaluate(_closeAnimationTime, 1.0f));
  }
  if (_hangAnimationTime >= 0.0f) {
    _hangAnimationTime += dt;
    scale = scale + XYX(puzzle.hangScaleCurve.Evaluate(_hangAnimationTime, 1.0f));
  }
  if (_openSideFacesAnimationTime >= 0.0f && !IsLast()) {
    const float e = puzzle.endJumpOffCurve.Evaluate(_openSideFacesAnimationTime - EndingOffset());
    // Takes up to half a unit off the scale as the jump proceeds: e at 0.25 gives -0.25 and at 0.5
    // gives -0.5. It is only stored here; EndShakesTick adds it to the resting scale.
    _boxEndScaleFactor = engine::Mathf::Lerp(0.0f, -0.5f, 2.0f * e);
  }
  if (_appearFromPrevPuzzleAnimationTime >= 0.0f) {
    _appearFromPrevPuzzleAnimationTime += dt;
    scale = Mul(scale, XYX(puzzle.firstBeatAppearScaleCurve.Evaluate(_appearFromPrevPuzzleAnimationTime, 1.0f)));
    // Past its end the curve is dropped, and the scale is no longer multiplied by it.
    if (_appearFromPrevPuzzleAnimationTime > puzzle.firstBeatAppearScaleCurve.Duration()) _appearFromPrevPuzzleAnimationTime = -1.0f;
  }
  SetClampedMainScale(scale);
}

void TopFloorRythmCubeBeat::EndShakesTick(float dt) {
  TopFloorRythmCube& puzzle = *rythmCube.Get();
  const engine::Vector3 one{1.0f, 1.0f, 1.0f};
  if (_preEndingShakeAnimationTime >= 0.0f) {
    _preEndingShakeAnimationTime += dt;
    const float t = _preEndingShakeAnimationTime;
    // The time goes through two curves: one turns seconds into a place on the shake curve, so the
    // shake can speed up or slow down, and the weight curve below sets how strongly it shows.
    const engine::Vector3 shake = XYX(puzzle.preEndingShakeScaleCurve.Evaluate(puzzle.preEndShakeTimeSpeedCurve.Evaluate(t), 1.0f));
    SetClampedMainScale(one * _boxEndScaleFactor + _restingScale + shake * puzzle.preEndShakeScaleWeightCurve.Evaluate(t));
  }
  const bool ending = _openSideFacesAnimationTime >= 0.0f && !IsLast();
  // The clock belongs to the puzzle and not to the beat, so all cubes that are in the ending shake
  // in step.
  const float s = puzzle.shakeAnimationTime;
  if (s < 0.0f || !(ending || _isDoingTransitionToNextPuzzle)) return;
  const float a = puzzle.endShakeTimeSpeedCurve.Evaluate(s);
  const engine::Vector3 offset = puzzle.endShakeOffsetCurve.Evaluate(a, 1.0f);
  if (_isDoingTransitionToNextPuzzle && puzzle.centerPositionPivot) {
    const float t = std::max(0.0f, puzzle.endTransitionAnimationTime);
    const engine::Vector3 center = puzzle.centerPositionPivot->position() + _toCenterPivotOffset;
    // Worked out from the resting position each frame, so neither the path nor the shake builds on
    // the position of the frame before.
    engine::Vector3 base = engine::Vector3::Lerp(_restingPosition, center,
                                                 engine::Mathf::Clamp01(puzzle.endTransitionGoToCenterOffsetCurve.Evaluate(t)));
    if (t > puzzle.endTransitionGoToCenterDuration && puzzle.endPositionPivot) {
      // Here 1 keeps the centre height and 0 means the end height: with the centre at 5 and the
      // end at 1, a curve value of 0.5 gives 3. The curve's time starts from zero when the move to
      // the centre is over.
      base.y = engine::Mathf::LerpUnclamped(puzzle.endPositionPivot->position().y, base.y,
                                            puzzle.endTransitionGoDownOffsetCurve.Evaluate(t - puzzle.endTransitionGoToCenterDuration));
    }
    transform()->SetPosition(base + offset);
  }
  transform()->SetPosition(transform()->position() + offset);
  SetClampedMainScale(Mul(one * _boxEndScaleFactor + _restingScale + XYX(puzzle.endShakeScaleCurve.Evaluate(a, 1.0f)),
                          one * puzzle.endShakeTimeScaleCurve.Evaluate(s)));
}

// Makes at most one state change per call. Success and failure both come from the next cube: once
// it is visible this ball waits, and once it is gone this ball falls, which is how a miss travels
// back to the first cube.
void TopFloorRythmCubeBeat::CheckStateChange() {
  TopFloorRythmCube& puzzle = *rythmCube.Get();
  const TopFloorRythmCubeBeat* next = nextBeat.Get();
  const bool nextVisible = next != nullptr && next->IsVisible();
  switch (_state) {
    case State::None:
      if (_appearAnimationTime >= 0.0f) SetState(State::Appearing);
      break;
    case State::Appearing:
      // The touch is tested before the clock, so a tap in the very frame in which the animation
      // ends still counts.
      if (_touch != nullptr) {
        EnterTapped();
      } else if (_appearAnimationTime >= puzzle.appearScaleCurve.Duration()) {
        SetState(State::Idle);
      }
      break;
    case State::Idle:
      if (_touch != nullptr) {
        EnterTapped();
      } else if (_hasAppearAnimation) {
        SetState(State::Disappearing);  // too late
      }
      break;
    case State::Tapped:
      // The ball leaves on release, not on press.
      if (_touch == nullptr) SetState(State::BallGoingUp);
      break;
    case State::BallGoingUp:
      if (nextVisible) {
        SetState(State::WaitingForNextCube);
      } else if (_touch != nullptr) {
        SetState(State::BallGoingDown);
        _goingDownSpeedFactor = 2.0f;
        GoDown();
      }
      break;
    case State::WaitingForNextCube:
      if (!nextVisible) {
        SetState(State::BallGoingDown);
        _openDirection = -1.0f;
        _goignDownAnimationTime = 0.0f;
        const float nextFactor = next != nullptr ? next->_goingDownSpeedFactor : 1.0f;
        _goingDownSpeedFactor *= nextFactor == 1.0f ? 1.0f : 2.0f * nextFactor;
        GoDown();
      }
      break;
    case State::BallGoingDown:
      if (_openDirection > 0.0f) {
        // A ball knocked back just after release keeps rising until the open clock has passed 0.2;
        // only then does the fall curve start.
        if (_openAnimationTime > 0.2f) {
          _openDirection = -1.0f;
          _goignDownAnimationTime = 0.0f;
        }
      } else if (std::fabs(insideBallHeight() - _ballRestingLocal.y) <= kBallHome) {
        SetState(State::Closing);
        _closeAnimationTime = 0.0f;
        if (beatIndex > 0) {
          PlayEffect(&TopFloorCubeAudioHub::rythmCube_beepEffect, "rythmCube_beepEffect", -2 * beatIndex);
        } else {
          // The first cube's landing ends the whole attempt. The count is read and cleared in one
          // call, and there is one tone more than the count: 2 gives 3 tones.
          _pendingHangTones = puzzle.ResetBeats() + 1;
          // Zero counts as running. ToneTick comes later in this tick, takes the frame time off
          // and so sounds the first tone without a wait.
          _nextHangToneTimer = 0.0f;
          _hasCancelledTone = _goingDownSpeedFactor != 1.0f;
        }
      }
      break;
    case State::Closing:
      if (_closeAnimationTime > puzzle.closeScaleCurve.Duration()) {
        if (_hasAppearAnimation) {
          SetState(State::Disappearing);
        } else {
          // For the first cube the appear clock survives this, so the next ticks lead it through
          // Appearing to Idle, ready for another try.
          ResetAllVars();
        }
      }
      break;
    case State::Disappearing:
      // The clock starts on the first tick in this state, and its end is checked only from the
      // next one on.
      if (_stateEntered) {
        _stateEntered = false;
        _disappearAnimationTime = 0.0f;
        PlayEffect(&TopFloorCubeAudioHub::rythmCube_cubeAppearEffect, "rythmCube_cubeAppearEffect", -2 * beatIndex);
      } else if (_disappearAnimationTime > puzzle.disappearScaleCurve.Duration()) {
        ResetAllVars();
      }
      break;
  }
}

// Sounds one tone each time the timer drops below zero and restarts the hang wobble with it. Three
// pending tones come about 0, 0.5 and 1 second after the landing; after the last one the timer is
// left negative, which stops it.
void TopFloorRythmCubeBeat::ToneTick(float dt) {
  if (_nextHangToneTimer < 0.0f) return;
  _nextHangToneTimer -= dt;
  if (_nextHangToneTimer >= 0.0f) return;
  _hangAnimationTime = 0.0f;
  --_pendingHangTones;
  if (_hasCancelledTone) {
    PlayEffect(&TopFloorCubeAudioHub::rythmCube_cancelledCallBeepEffect, "rythmCube_cancelledCallBeepEffect", 0);
  } else {
    PlayEffect(&TopFloorCubeAudioHub::rythmCube_callNotAnsweredBeepEffect, "rythmCube_callNotAnsweredBeepEffect", 0);
  }
  if (_pendingHangTones > 0) _nextHangToneTimer = kHangToneGap;
}

// Ends one attempt for this cube. The pending hang tones are left alone, so those begun by the
// first cube's landing play on after it has been reset.
void TopFloorRythmCubeBeat::ResetAllVars() {
  _openAnimationTime = -1.0f;
  _closeAnimationTime = -1.0f;
  _goignDownAnimationTime = -1.0f;
  _openDirection = 1.0f;
  _goingDownSpeedFactor = 1.0f;
  // State None is what makes the cube invisible to the one before it, whose ball then starts to
  // fall.
  SetState(State::None);
  _preEndingShakeAnimationTime = -1.0f;
  _touch = nullptr;
  if (graphicsPivot) graphicsPivot->gameObject()->SetActive(true);
  if (_hasAppearAnimation) {
    _appearAnimationTime = -1.0f;
    _disappearAnimationTime = -1.0f;
  }
}

void TopFloorRythmCubeBeat::SetClampedScale(engine::Transform* target, engine::Vector3 scale) {
  if (_finishedCubeAnimation || target == nullptr) return;
  scale = Utils::ClampScale(scale);
  // The object is switched only when the scale goes from zero to non-zero or back, not on every
  // call.
  const bool wasShown = target->localScale().SqrMagnitude() > 0.0f;
  const bool shown = scale.SqrMagnitude() > 0.0f;
  target->SetLocalScale(scale);
  if (wasShown != shown) target->gameObject()->SetActive(shown);
}

void TopFloorRythmCubeBeat::SetClampedMainScale(engine::Vector3 scale) {
  if (_finishedCubeAnimation) return;
  scale = Utils::ClampScale(scale);
  transform()->SetLocalScale(scale);
  // Switches only the visible part, so the beat's own object stays active while its scale is zero.
  if (graphicsPivot) graphicsPivot->gameObject()->SetActive(scale.SqrMagnitude() > 0.0f);
}

void TopFloorRythmCubeBeat::OnCompleted() {
  transform()->SetPositionAndRotation(_restingPosition, _restingRotation);
  transform()->SetLocalScale(_restingScale);
  // Removed at once here, where EndingTick uses the animated removal.
  if (_shadow != nullptr && _shadowOwner) _shadow->Destroy();
  _shadow = nullptr;
  _shadowOwner = nullptr;
  gameObject()->SetActive(false);
}

void TopFloorRythmCubeBeat::OnReset() {
  _openAnimationTime = _closeAnimationTime = _goignDownAnimationTime = -1.0f;
  _appearAnimationTime = _disappearAnimationTime = _appearFromPrevPuzzleAnimationTime = -1.0f;
  _openSideFacesAnimationTime = _prevOpenSideFacesAnimationTime = _preEndingShakeAnimationTime = _hangAnimationTime = -1.0f;
  _openDirection = 1.0f;
  // True for every cube at first; the puzzle's Appear(false) turns it off for the first cube on
  // activation.
  _hasAppearAnimation = true;
  _goingDownSpeedFactor = 1.0f;
  if (insideBallPivot) insideBallPivot->SetLocalPosition(_ballRestingLocal);
  SetBallShown(true);
  _finishedCubeAnimation = false;
  if (graphicsPivot) graphicsPivot->gameObject()->SetActive(true);
  _pendingHangTones = 0;
  _nextHangToneTimer = -1.0f;
  _state = State::None;
  _touch = nullptr;
  _isCompleted = false;
  _isDoingTransitionToNextPuzzle = false;
  _boxEndScaleFactor = 0.0f;
}

// ---- puzzle ----

void TopFloorRythmCube::CollectBeats() {
  for (CubeBeatSequence& sequence : sequences) {
    sequence.cubeBeats.clear();
    if (!sequence.sequencePivot) continue;
    // Inactive children are asked for as well, since Set switches each beat's object off.
    sequence.cubeBeats = sequence.sequencePivot->gameObject()->GetComponentsInChildren<TopFloorRythmCubeBeat>(true);
    const std::size_t n = sequence.cubeBeats.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Links the beats into a ring: with four, 0 leads to 1, 2, 3 and back to 0, which is how the
      // last ball can return to the first cube. A lone beat becomes its own successor.
      sequence.cubeBeats[i]->Set(this, sequence.cubeBeats[(i + 1) % n], static_cast<int>(i));
    }
  }
  // Gives the puzzle a chain even if no starting position is ever asked for.
  if (cubeBeats.empty() && !sequences.empty()) cubeBeats = sequences.front().cubeBeats;
}

void TopFloorRythmCube::Init() {
  endTransitionGoToCenterDuration = Duration(endTransitionGoToCenterOffsetCurve);
  // The final move is two curves played back to back: 1.5 seconds to the centre and 1 second down
  // make 2.5. The first length is kept by itself because EndShakesTick needs it to know when the
  // descent starts.
  endTransitionAnimationDuration = endTransitionGoToCenterDuration + Duration(endTransitionGoDownOffsetCurve);
  CollectBeats();
}

// Does more than answer: it also makes the farthest sequence the current chain, so it belongs
// before activation. On equal distances the earlier sequence stays, and if no sequence has beats
// the chain is left as it was and the zero vector comes back.
engine::Vector3 TopFloorRythmCube::GetStartingPositionFarthestTo(const engine::Vector3& position) {
  const CubeBeatSequence* best = nullptr;
  // Below any real distance, so a sequence at distance 0 can still be chosen.
  float farthest = -1.0f;
  for (const CubeBeatSequence& sequence : sequences) {
    if (sequence.cubeBeats.empty()) continue;
    const float d = Utils::XZDistance(sequence.cubeBeats.front()->transform()->position(), position);
    if (d > farthest) {
      farthest = d;
      best = &sequence;
    }
  }
  if (best == nullptr) return engine::Vector3::Zero();
  cubeBeats = best->cubeBeats;
  return cubeBeats.front()->transform()->position();
}

int TopFloorRythmCube::ResetBeats() {
  // Read before it is cleared, because the caller turns the old count into hang tones.
  const int count = maxBeatCount;
  maxBeatCount = 0;
  return count;
}

void TopFloorRythmCube::OnActivated() {
  TopFloor* room = CubeRoom();
  if (engine::ParticleSystem* ps = room != nullptr ? room->particlesHub.cube.rythmCubeParticles.Get() : nullptr) {
    ps->gameObject()->SetActive(true);
  }
  _isCompleted = false;
  if (engine::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(true);
  for (TopFloorRythmCubeBeat* beat : cubeBeats) beat->OnActivated();
  // Only the first cube is put on show; the others stay in state None until a ball reaches them.
  if (!cubeBeats.empty()) cubeBeats.front()->Appear(false);
  ShakeRoomCamera(0.2f, 2.0f, 0.05f);
}

void TopFloorRythmCube::OnTouchStart(STTouch& touch) {
  if (!cubeBeats.empty()) cubeBeats.front()->OnTouchStart(touch);
}

void TopFloorRythmCube::OnTouchEnd(STTouch& touch) {
  if (!cubeBeats.empty()) cubeBeats.front()->OnTouchEnd(touch);
}

void TopFloorRythmCube::ActiveTick() {
  const float dt = engine::Time::deltaTime();
  // Runs in chain order, so a cube brought out by the one before it is ticked in the same frame.
  // The step from the last cube back to the first takes effect a frame later.
  for (TopFloorRythmCubeBeat* beat : cubeBeats) beat->BeatTick(dt);
  if (shakeAnimationTime >= 0.0f) {
    shakeAnimationTime += dt;
    PlayCubeLoop(&TopFloorCubeAudioHub::rythmCube_modemLoop, _modemLoopSource);
  }
  if (endTransitionAnimationTime < 0.0f) return;
  endTransitionAnimationTime += dt;
  // The clock runs on past the end, so the flag is what limits confetti and camera shake to one
  // time.
  if (endTransitionAnimationTime > endTransitionAnimationDuration && !_isCompleted) {
    const TopFloorRythmCubeBeat* last = cubeBeats.back();
    PlayConfettiAt(last->particlesPivot ? last->particlesPivot->position() : last->transform()->position());
    ShakeRoomCamera(0.15f, 25.0f, 0.25f);
    _isCompleted = true;
  }
}

void TopFloorRythmCube::OnCompleted() {
  for (TopFloorRythmCubeBeat* beat : cubeBeats) beat->OnCompleted();
  TopFloor* room = CubeRoom();
  if (engine::ParticleSystem* ps = room != nullptr ? room->particlesHub.cube.rythmCubeParticles.Get() : nullptr) {
    ps->gameObject()->SetActive(false);
  }
  // Stops the shared shake clock, and with it the repeated calls for the modem loop in ActiveTick.
  shakeAnimationTime = -1.0f;
  if (engine::Transform* parent = transform()->parent()) parent->gameObject()->SetActive(false);
}

void TopFloorRythmCube::OnReset() {
  // Goes through every sequence and not just the current chain, because another one may be chosen
  // for the next round.
  for (CubeBeatSequence& sequence : sequences) {
    for (TopFloorRythmCubeBeat* beat : sequence.cubeBeats) beat->OnReset();
  }
  shakeAnimationTime = -1.0f;
  endTransitionAnimationTime = -1.0f;
  maxBeatCount = 0;
}

}  // namespace zanthe
