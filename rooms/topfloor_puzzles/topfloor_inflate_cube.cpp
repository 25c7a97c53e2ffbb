/*
 * Runs the soft cube as four phases, of which ActiveTick picks one per frame: explosion,
 * inflation, dragging or deflation. A tap raises the level and starts the inflation clock; when
 * that has run out, a held finger drags, and a free cube waits and then shrinks. The phase works
 * on a copy of the scale, which the material step reads before it is written back. Inflation at
 * the top level gathers strain until Explode starts the last phase, whose end marks the puzzle
 * completed.
 */
#include "rooms/topfloor_puzzles/topfloor_inflate_cube.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/topfloor/topfloor_sounds.h"
#include "rooms/topfloor_puzzles/topfloor_cube_audio_hub.h"
#include "rooms/topfloor_puzzles/topfloor_cube_room.h"

namespace zanthe {

namespace {
constexpr float kTouchRadius = 5.0f;
constexpr float kDragReach = 4.0f;
constexpr float kDragSpeed = 3.0f;  // units per second
constexpr float kIdleBeforeDeflation = 0.5f;
constexpr float kColorEase = 10.0f;

// Spreads a curve's two values over three axes, x for width and depth and y for height: {1.2, 0.8}
// becomes {1.2, 0.8, 1.2}.
engine::Vector3 XYX(const engine::Vector2& v) { return {v.x, v.y, v.x}; }
// Drops the fraction toward zero, so 2.7 gives 2 and -2.7 gives -2, which keeps pitches on whole
// notes.
int WholeNote(float note) { return static_cast<int>(std::trunc(note)); }
}  // namespace

void TopFloorInflateCube::Setup() {
  _inflationAnimationDuration = inflateScaleCurve.Duration();
  _explosionAnimationDuration = explosionScaleCurve.Duration();
  _deflationAnimationDuration = deflateScaleCurve.Duration();
  // The resting scale must be read before the first inflation, since the later scales are built
  // from it and reset returns to it.
  if (graphicsPivot) _originalScale = graphicsPivot->localScale();
  if (graphicsRenderer) _material = graphicsRenderer->material();
  // MaterialTick divides the cube's growth by this value to get the input of the deform curve.
  _totalHorizontalScale = AnimationCurveExtensions::EndValue(overallScaleCurve);
}

// Level 2 of 5 gives 0.4. The result is not capped, so a sixth tap gives 1.2; with no levels at
// all it is 1, the top.
float TopFloorInflateCube::LevelFraction(int level) const {
  return totalInflationLevels > 0 ? static_cast<float>(level) / static_cast<float>(totalInflationLevels) : 1.0f;
}

void TopFloorInflateCube::OnActivated() {
  if (graphicsPivot) graphicsPivot->gameObject()->SetActive(true);
  _hasExploded = false;
  _isCompleted = false;
  _explosionAnimationTime = -1.0f;
}

engine::Vector3 TopFloorInflateCube::TouchToPosition(const STTouch& touch) const {
  return touch.ScreenPositionAtDepthOnPlane(transform()->position().z);
}

void TopFloorInflateCube::OnTouchStart(STTouch& touch) {
  // One finger at a time: while a touch is held, others are passed over and stay unmarked.
  if (_touch != nullptr || !graphicsPivot) return;
  // The plane through the cube's own depth: the room's table stands away from the world origin.
  const engine::Vector3 p = touch.ScreenPositionAtDepthOnPlane(graphicsPivot->position().z);
  if (engine::Vector3::Distance(p, graphicsPivot->position()) >= kTouchRadius) return;
  _touch = &touch;
  touch.Used = true;
  // Not capped at the top level, because taps there must keep restarting the inflation clock that
  // feeds the strain.
  ++_inflationLevel;
  _inflationAnimationTime = 0.0f;
  // Starting from the present scale lets a tap in the middle of an inflation or deflation carry on
  // without a jump.
  _inflateStartScale = graphicsPivot->localScale();
  _inflateEndScale = _originalScale * overallScaleCurve.Evaluate(LevelFraction(_inflationLevel));
  const float pitch = NotePitch(WholeNote(inflationLevelToInflatePitchCurve.Evaluate(LevelFraction(_inflationLevel))));
  PlayCubeEffect(&TopFloorCubeAudioHub::inflateCube_inflateEffect, "inflateCube_inflateEffect", 0.0f,
                 AudioManager::kDefaultVolume, pitch);
  PlayCubeEffect(&TopFloorCubeAudioHub::inflateCube_grabEffect, "inflateCube_grabEffect", 0.0f,
                 AudioManager::kDefaultVolume, pitch);
  _touchTarget = TouchToPosition(touch);
}

void TopFloorInflateCube::OnTouchEnd(STTouch& touch) {
  if (_touch == &touch) _touch = nullptr;
}

void TopFloorInflateCube::ActiveTick() {
  if (!graphicsPivot) return;
  const float dt = engine::Time::deltaTime();
  engine::Vector3 scale = graphicsPivot->localScale();
  // The order is the priority: a burst can't be interrupted by a tap, and a held finger keeps the
  // deflation branch from being reached.
  if (_explosionAnimationTime >= 0.0f) {
    ExplosionTick(dt, scale);
  } else if (_inflationAnimationTime >= 0.0f) {
    InflationTick(dt, scale);
  } else if (_touch != nullptr) {
    DragTick(dt);
  } else {
    DeflationTick(dt, scale);
  }
  MaterialTick(dt, scale);
  graphicsPivot->SetLocalScale(scale);
}

void TopFloorInflateCube::ExplosionTick(float dt, engine::Vector3& scale) {
  _explosionAnimationTime += dt;
  // Original plus growth is the scale at the last inflation frame, so the burst starts from the
  // strained shape.
  scale = engine::Vector3::Scale(_originalScale + _inflatedScale, XYX(explosionScaleCurve.Evaluate(_explosionAnimationTime, 1.0f)));
  if (_explosionAnimationTime > _explosionAnimationDuration) {
    ShakeRoomCamera(0.25f, 50.0f, 0.5f);
    _explosionAnimationTime = -1.0f;
    _isCompleted = true;
  }
}

void TopFloorInflateCube::InflationTick(float dt, engine::Vector3& scale) {
  _inflationAnimationTime += dt;
  const engine::Vector2 v = inflateScaleCurve.Evaluate(_inflationAnimationTime, 1.0f);
  scale = {engine::Mathf::LerpUnclamped(_inflateStartScale.x, _inflateEndScale.x, v.x),
           engine::Mathf::LerpUnclamped(_inflateStartScale.y, _inflateEndScale.y, v.y),
           engine::Mathf::LerpUnclamped(_inflateStartScale.z, _inflateEndScale.z, v.x)};
  if (_inflationLevel >= totalInflationLevels) {
    scale = scale + XYX(reachedEndScaleCurve.Evaluate(_inflationAnimationTime, 1.0f));
    // Strain grows just while the inflation animation runs at the top. With a 0.4 s animation and
    // a limit of 1.0, three taps that each play out give 1.2 and burst the cube, if no deflation
    // comes between them.
    _timeTappedAtMaxLevel += dt;
    if (_timeTappedAtMaxLevel > timeTappingAtMaxLevelToExplode) Explode();
  }
  // Kept as growth over the resting scale, which deflation later multiplies down towards rest.
  _inflatedScale = scale - _originalScale;
  if (_inflationAnimationTime > _inflationAnimationDuration) {
    _inflationAnimationTime = -1.0f;
    // Duration and pitch are fixed from the level reached here and stay the same although the
    // level falls during the deflation.
    _deflateDuration = inflationLevelToDeflationDurationCurve.Evaluate(LevelFraction(_inflationLevel));
    _deflatePitch = inflationLevelToDeflationPitchCurve.Evaluate(LevelFraction(_inflationLevel));
  }
  // Refilled in each inflation frame, so the half second of rest counts from the last one.
  // Dragging does not run it down either.
  _deflationTimer = kIdleBeforeDeflation;
}

void TopFloorInflateCube::DragTick(float dt) {
  const engine::Vector3 cube = graphicsPivot->position();
  const engine::Vector3 touch = TouchToPosition(*_touch);
  engine::Vector3 offset{touch.x - cube.x, touch.y - cube.y, 0.0f};
  // A finger 10 units to the right of the cube counts as 4 to the right, which bounds how far the
  // dragged point can go.
  offset = engine::Vector3::ClampMagnitude(offset, kDragReach);
  const engine::Vector3 drag{cube.x + offset.x, cube.y + offset.y, touch.z};
  // The point follows at a limited speed, at most 0.3 units in a frame of 0.1 s; the distance
  // still open sets the squeak's volume and part of its pitch.
  _touchTarget = engine::Vector3::MoveTowards(_touchTarget, drag, kDragSpeed * dt);
  const float d = engine::Vector3::Distance(_touchTarget, drag);
  if (d <= 0.0f) return;
  const float pitch = engine::Mathf::LerpUnclamped(NotePitch(-5), NotePitch(5), (_touchTarget.y - cube.y) * 0.25f) +
                      engine::Mathf::Lerp(-0.01f, 0.05f, d);
  PlayCubeLoop(&TopFloorCubeAudioHub::inflateCube_squeekLoop, _squeekLoopSource, engine::Mathf::Lerp(0.5f, 1.0f, d), pitch);
}

void TopFloorInflateCube::DeflationTick(float dt, engine::Vector3& scale) {
  if (_deflationTimer > 0.0f) {
    _deflationTimer -= dt;
    // The frame that takes the timer below zero starts the deflation from the beginning of its
    // curve.
    if (_deflationTimer < 0.0f) _deflateAnimationTime = 0.0f;
  }
  if (_deflationTimer >= 0.0f) return;  // exactly 0: resting, nothing changes
  // The clock runs at a rate set by the level's duration: 2 with a frame of 0.1 s advances it by
  // 0.05. A duration of zero jumps past the curve's end instead of dividing.
  _deflateAnimationTime += _deflateDuration > 0.0f ? dt / _deflateDuration : _deflationAnimationDuration + 1.0f;
  const engine::Vector2 v = deflateScaleCurve.Evaluate(_deflateAnimationTime, 1.0f);
  scale = _originalScale + engine::Vector3::Scale(_inflatedScale, XYX(v));
  if (_inflationLevel > 0 && _inflatedScale.x * v.x < overallScaleCurve.Evaluate(static_cast<float>(_inflationLevel))) {
    --_inflationLevel;
  }
  if (_deflateAnimationTime < _deflationAnimationDuration) {
    PlayCubeLoop(&TopFloorCubeAudioHub::inflateCube_deflateLoop, _deflateLoopSource, 1.0f,
                 NotePitch(WholeNote(_deflatePitch)));
  }
  // Any frame of deflation forgets the strain, so the tapping at the top has to start over.
  _timeTappedAtMaxLevel = 0.0f;
}

void TopFloorInflateCube::MaterialTick(float dt, const engine::Vector3& scale) {
  const float levels = static_cast<float>(totalInflationLevels - 1);
  // A single level reads the curve's start.
  const float colorTarget = scaleToColorTransitionCurve.Evaluate(levels > 0.0f ? _inflationLevel / levels : 0.0f);
  // Closes a share of the gap per frame, a fifth at 0.02 s, so the colour glides when the level
  // changes in steps.
  _colorTransition = engine::Mathf::Lerp(_colorTransition, colorTarget, kColorEase * dt);
  if (_material == nullptr) return;
  const float horizontal = _totalHorizontalScale != 0.0f ? (scale.x - _originalScale.x) / _totalHorizontalScale : 0.0f;
  _material->SetFloat("_DeformWeight", scaleToDeformWeightCurve.Evaluate(horizontal));
  _material->SetFloat("_ColorTransition", _colorTransition);
}

void TopFloorInflateCube::Explode() {
  // The flag stays set until the next activation, so a further call can't restart the animation,
  // the sound or the confetti.
  if (_hasExploded) return;
  _hasExploded = true;
  _explosionAnimationTime = 0.0f;
  PlayCubeEffect(&TopFloorCubeAudioHub::inflateCube_explodeEffect, "inflateCube_explodeEffect");
  PlayConfettiAt(particlesPivot ? particlesPivot->position() : transform()->position());
}

void TopFloorInflateCube::OnCompleted() {
  // Hides the graphics alone; the puzzle's own object stays active.
  if (graphicsPivot) graphicsPivot->gameObject()->SetActive(false);
  _touch = nullptr;
}

void TopFloorInflateCube::OnReset() {
  _deflationTimer = 0.0f;
  _timeTappedAtMaxLevel = 0.0f;
  _inflationLevel = 0;
  _explosionAnimationTime = -1.0f;
  _inflationAnimationTime = -1.0f;
  _inflatedScale = engine::Vector3::Zero();
  _colorTransition = 0.0f;
  ActiveTick();
  // Written after the tick, which has just set both values from the curves; the resting scale
  // follows for the same reason.
  if (_material != nullptr) {
    _material->SetFloat("_DeformWeight", 0.0f);
    _material->SetFloat("_ColorTransition", 0.0f);
  }
  if (graphicsPivot) graphicsPivot->SetLocalScale(_originalScale);
}

}  // namespace zanthe
