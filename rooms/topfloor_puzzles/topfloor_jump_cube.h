/*
 * Declares a puzzle whose progress is a single number, the remaining hit points, which IsCompleted
 * tests directly instead of keeping a separate solved flag. Designer data (curves, pivots, sounds,
 * particles) is exposed through Visit, while the motion, touch and timing state at the end of the
 * class stays private and is not visited. The base class supplies the puzzle lifecycle that the
 * overrides plug into. Touches are kept in four separate lists, so several fingers can act on the
 * cube at once in different roles.
 */
#pragma once
// The second cube puzzle: a cube bounces under the player's fingers. A tap on the resting cube
// hops it, a press squeezes and launches it higher, a tap in the air hangs it and kicks it up,
// and a finger under it holds it up. Every landing costs hit points by its impact speed; when
// they are gone the cube bursts and the puzzle is solved.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"
#include "engine/render/renderer.h"
#include "framework/util/vector_animation_curve.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_loop.h"
#include "rooms/topfloor_puzzles/topfloor_cube_puzzle_base.h"

namespace zanthe {

// Pairs a transform with an activation value so that a vector of them can be visited as one field
// of the puzzle. The handle refers to a transform owned elsewhere.
struct ParticlePosition {
  engine::Handle<engine::Transform> transform;
  float activation = 0.0f;
  template <class V>
  void Visit(V& v) {
    v("transform", transform);
    v("activation", activation);
  }
};

class TopFloorJumpCube : public TopFloorCubePuzzleBase {
  ENGINE_OBJECT(TopFloorJumpCube, TopFloorCubePuzzleBase)

 public:
  // These constants are fixed at compile time and are not passed to Visit, so changing one means a
  // rebuild, unlike the curves below.
  static constexpr float START_HEIGHT = 2.0f;
  static constexpr float START_SPEED = 20.0f;
  static constexpr float SPEED_BASE = 20.0f;
  static constexpr float JUMP_VELOCITY = 20.0f;
  static constexpr float PUSH_UP_SPEED = 30.0f;
  static constexpr float GRAVITY = 9.81f;
  static constexpr float TABLE_HEIGHT = 0.47f;
  static constexpr float TABLE_WIDTH = 4.6f;
  static constexpr float TOUCH_DISTANCE = 1.0f;
  static constexpr float HIT_ANGLE = 30.0f;
  static constexpr float TAPP_HOLD_DOWN_PERCENT = 0.8f;
  static constexpr float TAPP_JUMP_RESET_TIME = 0.4f;
  static constexpr float PUSH_PAUSE = 0.2f;

  // The configured amount. The running amount is _currentHitPoint, a separate member, so taking
  // damage need not overwrite this setting.
  float hitPoints = 200.0f;
  bool crackOnFrirstLand = true;
  engine::AnimationCurve damageCurve;
  engine::Handle<engine::Transform> topPivot, centerPivot, bottomPivot;
  Vector3AnimationCurve compressScale;
  engine::AnimationCurve holdDownScale, holdDownToTaps, holdDownSpeed, holdDownReturnCurve;
  engine::AnimationCurve tappScale, tappReturnCurve, tappSpeedUp;
  engine::AnimationCurve gravityAcceleration, decceleration, acceleration, bounceSpeedUp;
  engine::Handle<SALoop> holDownLoop, jumpLoop, pinnedLoop;
  engine::Handle<SAEffect> jumpEffect, pinnedRealeaseEffect, crashEffect, tappEffect;
  engine::AnimationCurve holdDownPitch, holdDownVolume, jumpPitch, pinnedLoopPitch, crachVolume, bouncePitch, tappPitch;
  engine::AnimationCurve crashScreenShakeRadius, crashScreenShakeDuration;
  engine::Handle<engine::Renderer> targetRenderer;
  engine::AnimationCurve crackProgressCurve;
  engine::Handle<engine::ParticleSystem> crashGlowParticleCube, crashGlowParticleCone;
  std::vector<ParticlePosition> crashParticlePositions;
  engine::Handle<engine::TrailRenderer> trail;
  engine::Handle<engine::Transform> insideBall;
  engine::AnimationCurve insideBallOffset;
  Vector3AnimationCurve insideBallLandingScaler;

  template <class V>
  void Visit(V& v) {
    // The base fields are visited through the same visitor; without this call they would be left
    // out for this class.
    TopFloorCubePuzzleBase::Visit(v);
    v("hitPoints", hitPoints);
    // The key strings repeat the member names letter by letter, odd spellings included. A visitor
    // that looks values up by key finds them only under these exact strings, so renaming a member
    // does not mean its key may change too.
    v("crackOnFrirstLand", crackOnFrirstLand);
    v("damageCurve", damageCurve);
    v("topPivot", topPivot);
    v("centerPivot", centerPivot);
    v("bottomPivot", bottomPivot);
    v("compressScale", compressScale);
    v("holdDownScale", holdDownScale);
    v("holdDownToTaps", holdDownToTaps);
    v("holdDownSpeed", holdDownSpeed);
    v("holdDownReturnCurve", holdDownReturnCurve);
    v("tappScale", tappScale);
    v("tappReturnCurve", tappReturnCurve);
    v("tappSpeedUp", tappSpeedUp);
    v("gravityAcceleration", gravityAcceleration);
    v("decceleration", decceleration);
    v("acceleration", acceleration);
    v("bounceSpeedUp", bounceSpeedUp);
    v("holDownLoop", holDownLoop);
    v("jumpEffect", jumpEffect);
    v("jumpLoop", jumpLoop);
    v("pinnedLoop", pinnedLoop);
    v("pinnedRealeaseEffect", pinnedRealeaseEffect);
    v("crashEffect", crashEffect);
    v("tappEffect", tappEffect);
    v("holdDownPitch", holdDownPitch);
    v("holdDownVolume", holdDownVolume);
    v("jumpPitch", jumpPitch);
    v("pinnedLoopPitch", pinnedLoopPitch);
    v("crachVolume", crachVolume);
    v("bouncePitch", bouncePitch);
    v("tappPitch", tappPitch);
    v("crashScreenShakeRadius", crashScreenShakeRadius);
    v("crashScreenShakeDuration", crashScreenShakeDuration);
    v("targetRenderer", targetRenderer);
    v("crackProgressCurve", crackProgressCurve);
    v("crashGlowParticleCube", crashGlowParticleCube);
    v("crashGlowParticleCone", crashGlowParticleCone);
    v("crashParticlePositions", crashParticlePositions);
    v("trail", trail);
    v("insideBall", insideBall);
    v("insideBallOffset", insideBallOffset);
    v("insideBallLandingScaler", insideBallLandingScaler);
  }

  void Setup() override;
  void Tick() override;
  void OnActivated() override;
  void ActiveTick() override;
  void OnCompleted() override;
  void OnReset() override;
  // Zero counts as completed, and so does an overshoot: 5 points left and a hit of 8 gives -3,
  // which still passes.
  bool IsCompleted() override { return _currentHitPoint <= 0.0f; }
  void OnTouchStart(STTouch& touch) override;
  void OnTouchEnd(STTouch& touch) override;
  virtual void StopShake();
  virtual void DoShake(float duration, float intensity, float radius);

  // Heights and x are the puzzle's local position under its parent, the table's frame.
  bool IsInAir() const;
  bool IsPinned() const;
  bool IsHoldOnGround() const;
  void Jump(float speed, float touchResetTime);
  void Tapp();
  void Shake(float duration, float maxDeltaAnglePerFrame, float radius);
  void PlayJumpSound();
  void PlayCrashParticles();

  float currentHitPoint() const { return _currentHitPoint; }
  const engine::Vector3& velocity() const { return _currentVelocity; }
  int bounceCount() const { return _bounceCount; }

 private:
  // Const, like Pitch below: both compute a value and leave the puzzle's state as it was.
  engine::Vector3 TouchPoint(const STTouch& touch) const;
  float Pitch(float t) const;
  // Both targets are non-const references, so the call may change the caller's vectors; pass
  // variables that are meant to receive the result.
  void SpeedTick(float dt, engine::Vector3& bottomTarget, engine::Vector3& centerTarget);
  void PinnedTick(float dt);
  void Gravity(float dt);
  void Land();
  // The position and vertical speed from earlier in the step are passed in, since the members no
  // longer hold them once the cube has moved.
  void AfterMoveTick(float dt, const engine::Vector3& before, bool landed, float startSpeedY);
  void ShakeTick(float dt);
  void InsideBallTick(float dt);
  static bool Remove(std::vector<STTouch*>& list, const STTouch* touch);

  // Raw, non-owning pointers: a touch has to leave every list holding it before it is destroyed,
  // or the entry dangles.
  std::vector<STTouch*> _holdDownTouches, _pinnTouches, _aboveTouches, _onTouches;
  bool _firstHit = false;
  // Starts at the same 200 as the hitPoints default. A different visited value does not reach this
  // member by itself.
  float _currentHitPoint = 200.0f;
  engine::Vector3 _currentVelocity;
  float _touchReset = 0.0f;
  bool _pinned = false;
  int _bounceCount = 0;
  // The clocks that begin at -1 lie outside the range of a clock counting up from 0, so "not
  // started" and "just started" can be told apart.
  float _holdDownTime = 0.0f, _holdownReleaseTime = -1.0f, _tappTime = -1.0f;
  int _tappNumber = 0, _holdDownTappNumber = 0;
  float _crackProgress = 0.0f;
  bool _makeTrail = false;
  float _insideBallAnimationTime = -1.0f, _insideBallAnimationDuration = 0.0f;
  engine::Vector3 _centerPivotRestingPosition;
  // Borrowed and null until assigned, so it needs a null check before use.
  engine::Material* _material = nullptr;
  // Starts below zero, so no shake is pending on a new cube.
  float _shakeRemaining = -1.0f, _shakeTotal = 0.0f, _shakeAngle = 0.0f, _shakeIntensity = 0.0f, _shakeRadius = 0.0f;
  SASourceHandle _holdDownLoopSource, _jumpLoopSource, _pinnedLoopSource;
};

}  // namespace zanthe
