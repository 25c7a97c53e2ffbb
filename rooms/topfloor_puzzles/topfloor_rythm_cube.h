/*
 * Holds the shared data and the calls that link a chain of beat cubes to the puzzle that runs it.
 * The puzzle takes one of its sequences as the chain in use, and a beat reaches the rest through
 * its handles to the puzzle and to the following beat. Tuning values, curves and the ending clocks
 * sit on the puzzle, while a beat keeps its own state, animation clocks and resting pose. Visit
 * lists the fields open to a visitor, so whatever is left out of it has to be filled in at run
 * time.
 */
#pragma once
// The fourth cube puzzle, played like a telephone chain: pressing a visible beat cube throws its
// ball up and the next cube pops up; it must be pressed before it has finished appearing, or it
// vanishes and the balls come back down. When the last ball reaches the first cube the chain is
// closed, the cubes hop into one another and the last one shakes its way to the table's middle.
#include <cstdint>
#include <vector>

#include "engine/base/text.h"
#include "engine/math/animation_curve.h"
#include "framework/util/vector_animation_curve.h"
#include "rooms/topfloor_puzzles/topfloor_cube_audio_hub.h"
#include "rooms/topfloor_puzzles/topfloor_cube_puzzle_base.h"

namespace zanthe {

// Declared ahead because a beat stores a handle to the puzzle and takes a pointer to it in Set,
// while the puzzle's own definition needs the beat type first.
class TopFloorRythmCube;

enum class TopFloorRythmCubeBeatState : std::int32_t {
  None = 0, Appearing = 1, Idle = 2, Tapped = 3, BallGoingUp = 4, WaitingForNextCube = 5, BallGoingDown = 6,
  Closing = 7, Disappearing = 8
};
// The names are paired with the values by hand, so a state added to the enum needs an entry here
// too.
ENGINE_ENUM_NAMES(TopFloorRythmCubeBeatState, {TopFloorRythmCubeBeatState::None, "None"},
                  {TopFloorRythmCubeBeatState::Appearing, "Appearing"}, {TopFloorRythmCubeBeatState::Idle, "Idle"},
                  {TopFloorRythmCubeBeatState::Tapped, "Tapped"}, {TopFloorRythmCubeBeatState::BallGoingUp, "BallGoingUp"},
                  {TopFloorRythmCubeBeatState::WaitingForNextCube, "WaitingForNextCube"},
                  {TopFloorRythmCubeBeatState::BallGoingDown, "BallGoingDown"},
                  {TopFloorRythmCubeBeatState::Closing, "Closing"}, {TopFloorRythmCubeBeatState::Disappearing, "Disappearing"})

// One beat cube of a chain; its puzzle drives it.
class TopFloorRythmCubeBeat : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorRythmCubeBeat, MasterBehaviour)

 public:
  using State = TopFloorRythmCubeBeatState;

  engine::Handle<engine::Transform> graphicsPivot, particlesPivot, insideBallPivot, appearAnimationPivot, shadowPivot;
  std::vector<engine::Handle<engine::Transform>> topFacesTransforms, sideFacesTransforms;

  template <class V>
  void Visit(V& v) {
    // The string is the key the visitor receives, separate from the C++ name: renaming the member
    // alone leaves the key as it was, while changing the string changes what the visitor sees.
    v("graphicsPivot", graphicsPivot);
    v("particlesPivot", particlesPivot);
    v("insideBallPivot", insideBallPivot);
    v("appearAnimationPivot", appearAnimationPivot);
    v("shadowPivot", shadowPivot);
    v("topFacesTransforms", topFacesTransforms);
    v("sideFacesTransforms", sideFacesTransforms);
  }

  // The index and the two handles below are not visited, so they depend on Set, which has to run
  // before anything follows the chain.
  int beatIndex = 0;
  engine::Handle<TopFloorRythmCube> rythmCube;
  engine::Handle<TopFloorRythmCubeBeat> nextBeat;

  // Chain data and the resting poses; the beat hides until its puzzle activates it.
  void Set(TopFloorRythmCube* puzzle, TopFloorRythmCubeBeat* next, int index);
  void OnActivated();
  bool Appear(bool animate);
  void OnCompleted();
  void OnReset();
  void OnTouchStart(STTouch& touch);
  void OnTouchEnd(STTouch& touch);
  // The time step comes in as an argument, as in ToneTick and EndShakesTick, so the caller decides
  // the pace and the order of the ticks.
  void BeatTick(float dt);
  void CheckStateChange();
  void ToneTick(float dt);
  void EndShakesTick(float dt);
  void GoDown();
  void ResetAllVars();
  // At the beat's own pan.
  void PlayEffect(CubeEffectSlot effect, const char* name, int note);

  State state() const { return _state; }
  bool IsVisible() const;
  // Tests the pointer alone, so a beat counts as held until _touch is cleared, whatever has become
  // of the touch itself.
  bool HoldsTouch() const { return _touch != nullptr; }
  bool isCompleted() const { return _isCompleted; }
  float insideBallHeight() const;
  bool IsLast() const;
  bool EndsWalk() const;
  int pendingHangTones() const { return _pendingHangTones; }

 private:
  void SetState(State s);
  void EnterTapped();
  void OpenTick(float dt);
  void EndingTick();
  void BallTick(float dt);
  void ScaleTick(float dt);
  float EndingOffset() const;
  void SetClampedScale(engine::Transform* target, engine::Vector3 scale);
  void SetClampedMainScale(engine::Vector3 scale);
  void SetBallShown(bool shown);

  State _state = State::None;
  // Borrowed, not owned: touches arrive by reference in OnTouchStart and OnTouchEnd.
  STTouch* _touch = nullptr;
  bool _stateEntered = false;
  // The resting scale starts at one, so multiplying by it before a pose is recorded changes
  // nothing.
  engine::Vector3 _restingPosition, _restingScale{1, 1, 1}, _toCenterPivotOffset, _ballRestingLocal, _insideBallTargetPosition;
  engine::Quaternion _restingRotation;
  // The clocks from here to _hangAnimationTime start at -1, which no elapsed time can equal; that
  // leaves 0 free to mean the first moment of a running animation.
  float _openAnimationTime = -1.0f, _closeAnimationTime = -1.0f, _goignDownAnimationTime = -1.0f;
  float _appearAnimationTime = -1.0f, _disappearAnimationTime = -1.0f, _appearFromPrevPuzzleAnimationTime = -1.0f;
  float _openSideFacesAnimationTime = -1.0f, _prevOpenSideFacesAnimationTime = -1.0f;
  float _preEndingShakeAnimationTime = -1.0f, _hangAnimationTime = -1.0f;
  float _openDirection = 1.0f, _goingDownSpeedFactor = 1.0f;
  bool _hasAppearAnimation = true;
  int _pendingHangTones = 0;
  float _nextHangToneTimer = -1.0f;
  bool _hasCancelledTone = false, _isCompleted = false, _isDoingTransitionToNextPuzzle = false, _finishedCubeAnimation = false;
  float _boxEndScaleFactor = 0.0f, _soundPan = 0.0f;
  ShadowManager::Shadow* _shadow = nullptr;
  // Kept beside the raw _shadow pointer, which cannot tell whether its target still exists; the
  // handle can be checked for null before the shadow is used.
  engine::Handle<ShadowManager> _shadowOwner;
};

struct CubeBeatSequence {
  engine::Handle<engine::Transform> sequencePivot;
  // Left out of Visit, which passes on the pivot alone, so these raw pointers have to be gathered
  // at run time.
  std::vector<TopFloorRythmCubeBeat*> cubeBeats;
  template <class V>
  void Visit(V& v) {
    v("sequencePivot", sequencePivot);
  }
};

class TopFloorRythmCube : public TopFloorCubePuzzleBase {
  ENGINE_OBJECT(TopFloorRythmCube, TopFloorCubePuzzleBase)

 public:
  std::vector<CubeBeatSequence> sequences;
  engine::Handle<engine::Transform> centerPositionPivot, endPositionPivot;
  // These defaults hold unless a visitor writes other values through the keys below.
  float touchDownLimit = 0.3f, nextBeatAppearTimeEvent = 0.8f, endNextBeatAppearTimeEvent = 0.6f, endMoveSoundFxTrigger = 0.3f;
  Vector2AnimationCurve firstBeatAppearScaleCurve, openScaleCurve, closeScaleCurve, appearScaleCurve, disappearScaleCurve;
  Vector2AnimationCurve hangScaleCurve, preEndingStartScaleCurve, preEndingShakeScaleCurve, endShakeScaleCurve;
  engine::AnimationCurve jumpOffCurve, jumpDownCurve, endJumpOffCurve, preEndShakeTimeSpeedCurve, preEndShakeScaleWeightCurve;
  Vector3AnimationCurve endShakeOffsetCurve;
  engine::AnimationCurve endShakeTimeSpeedCurve, endShakeTimeScaleCurve;
  engine::AnimationCurve endTransitionGoToCenterOffsetCurve, endTransitionGoDownOffsetCurve;

  template <class V>
  void Visit(V& v) {
    // The base class goes first, so its fields reach the visitor ahead of this class's; without
    // this call they would be skipped.
    TopFloorCubePuzzleBase::Visit(v);
    v("sequences", sequences);
    v("centerPositionPivot", centerPositionPivot);
    v("endPositionPivot", endPositionPivot);
    v("touchDownLimit", touchDownLimit);
    v("nextBeatAppearTimeEvent", nextBeatAppearTimeEvent);
    v("endNextBeatAppearTimeEvent", endNextBeatAppearTimeEvent);
    v("endMoveSoundFxTrigger", endMoveSoundFxTrigger);
    v("firstBeatAppearScaleCurve", firstBeatAppearScaleCurve);
    v("openScaleCurve", openScaleCurve);
    // The order departs from the declarations here: the jump curves are interleaved with the scale
    // curves. A visitor that depends on order sees this sequence, so keep it when tidying.
    v("jumpOffCurve", jumpOffCurve);
    v("closeScaleCurve", closeScaleCurve);
    v("jumpDownCurve", jumpDownCurve);
    v("appearScaleCurve", appearScaleCurve);
    v("disappearScaleCurve", disappearScaleCurve);
    v("hangScaleCurve", hangScaleCurve);
    v("endJumpOffCurve", endJumpOffCurve);
    v("preEndingStartScaleCurve", preEndingStartScaleCurve);
    v("preEndingShakeScaleCurve", preEndingShakeScaleCurve);
    v("preEndShakeTimeSpeedCurve", preEndShakeTimeSpeedCurve);
    v("preEndShakeScaleWeightCurve", preEndShakeScaleWeightCurve);
    v("endShakeOffsetCurve", endShakeOffsetCurve);
    v("endShakeScaleCurve", endShakeScaleCurve);
    v("endShakeTimeSpeedCurve", endShakeTimeSpeedCurve);
    v("endShakeTimeScaleCurve", endShakeTimeScaleCurve);
    v("endTransitionGoToCenterOffsetCurve", endTransitionGoToCenterOffsetCurve);
    v("endTransitionGoDownOffsetCurve", endTransitionGoDownOffsetCurve);
  }

  // The chain in use: the chosen sequence's beats.
  std::vector<TopFloorRythmCubeBeat*> cubeBeats;
  int maxBeatCount = 0;
  // Both clocks rest at -1 and are started by being set to 0, in PlayCompleted and
  // PlayFinalTransition.
  float shakeAnimationTime = -1.0f, endTransitionAnimationTime = -1.0f;
  // Not visited and zero at first, so they need real values before any progress is worked out by
  // dividing by them.
  float endTransitionGoToCenterDuration = 0.0f, endTransitionAnimationDuration = 0.0f;

  void Init() override;
  void OnActivated() override;
  void ActiveTick() override;
  void OnCompleted() override;
  void OnReset() override;
  bool IsCompleted() override { return _isCompleted; }
  void OnTouchStart(STTouch& touch) override;
  void OnTouchEnd(STTouch& touch) override;

  // Chooses the chain whose first beat lies horizontally farthest from `position`.
  engine::Vector3 GetStartingPositionFarthestTo(const engine::Vector3& position);
  // Adds one without comparing the result to the size of cubeBeats, so 2 becomes 3 even in a chain
  // of two; keeping the count in range is up to the caller.
  void IncreaseBeat() { ++maxBeatCount; }
  int ResetBeats();
  // Moves the clock from -1 to 0 and leaves _isCompleted alone. A second call during the shake
  // rewinds it to the start.
  void PlayCompleted() { shakeAnimationTime = 0.0f; }
  void PlayFinalTransition() { endTransitionAnimationTime = 0.0f; }

 private:
  void CollectBeats();
  bool _isCompleted = false;
  // A member rather than a local, so a sound started in one call can still be reached from a later
  // one.
  SASourceHandle _modemLoopSource;
};

}  // namespace zanthe
