/*
 * Holds the state of the rolling cube and its three helpers: the faces, the nested cubes and the
 * closing throw. The puzzle owns the helpers and passes itself to them, and they read its pivots,
 * curves and plate heights back through the public accessors. Visit() names the tunable fields,
 * while those starting with an underscore are working state filled by Init(), Setup() and play.
 * Several timers share one convention: a negative value means not running.
 */
#pragma once
// The third cube puzzle: a cube of loose faces rolls one cell over its bottom edge per touch,
// leaving the face that was underneath on the table. Rolling back onto a face left behind
// covers it again. With all faces but one open, a 2-second countdown runs; if nothing changes,
// the last face flips up and throws the innermost cube across the table to where the rhythm
// puzzle starts, and the puzzle is solved.
#include <memory>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/physics3d/collider.h"
#include "engine/render/material.h"
#include "framework/util/vector_animation_curve.h"
#include "rooms/topfloor/topfloor_plate_object.h"
#include "rooms/topfloor_puzzles/topfloor_cube_puzzle_base.h"

namespace zanthe {

// A raised zone around one plate: full height up to the radius, then a fade to zero over distLerp.
// Faces get these values through their material, nested cubes through GetPlateOffsetAt().
struct PlateOffsetInfo {
  TopFloorPlateTarget plateTarget = TopFloorPlateTarget::None;
  float radius = 1.3f;
  float heightOffset = 0.28f;
  float distLerp = 0.3f;
  // Not visited; SetFaceMaterialValues() fills it from the plate's transform.
  engine::Vector3 platePosition;
  template <class V>
  void Visit(V& v) {
    v("plateTarget", plateTarget);
    v("radius", radius);
    v("heightOffset", heightOffset);
    v("distLerp", distLerp);
  }
};

class TopFloorUnfoldCube;

struct CubeFace {
  engine::Handle<engine::Transform> transform;
  engine::Handle<engine::Collider> _collider;
  engine::Handle<engine::Transform> _originalParent;
  engine::Handle<engine::Transform> _shadowPivot;
  engine::Vector3 _restingLocalPosition;
  engine::Quaternion _restingLocalRotation;
  // Stays true while the cube stands on a face it has rolled back onto, so it does not by itself
  // mean the face is uncovered.
  bool isDropped = false;
  // Not owned: the shadow manager made it, and _shadowOwner tells whether that manager still
  // lives.
  ShadowManager::Shadow* _shadow = nullptr;
  engine::Handle<ShadowManager> _shadowOwner;

  void Setup(engine::Transform* face, engine::Material* material);
  void DropFace(TopFloorUnfoldCube& puzzle);
  void StickFace();
  void Reset();
};

// A cube inside the cube, hung on a spring from a fixed point in its parent.
struct InsideCube {
  engine::Handle<engine::Transform> transform;
  int cubeLevel = 0;
  engine::Handle<engine::Transform> _parent;
  // _position is the spring's own world position without the plate height, so it can differ from
  // the transform's.
  engine::Vector3 _position, _velocity, _localPosition, _originalLocalScale;
  engine::Quaternion _originalRotation;

  void Setup(engine::Transform* cube, int level);
  void Tick(const TopFloorUnfoldCube& puzzle, float dt, float endingTime);
};

// Throws the first nested cube to its target while the last face flips up, and remembers both
// starting poses so that OnCompleted() can restore them.
struct TransitionToNextPuzzle {
  engine::AnimationCurve bottomFaceRotationCurve;
  Vector2AnimationCurve insideBallOffsetCurve;
  template <class V>
  void Visit(V& v) {
    v("bottomFaceRotationCurve", bottomFaceRotationCurve);
    v("insideBallOffsetCurve", insideBallOffsetCurve);
  }

  float _transitionAnimationTime = -1.0f, _transitionAnimationDuration = 0.0f;
  engine::Vector3 _startingPosition, _targetPosition;
  engine::Handle<engine::Transform> _bottomFace, _insideBall;
  engine::Vector3 _bottomFacePosition;
  engine::Quaternion _bottomFaceRotation;
  float _prevAngle = 0.0f;

  void StartTransition(TopFloorUnfoldCube& puzzle);
  void Tick(const TopFloorUnfoldCube& puzzle, float dt);
  bool IsTransitioning() const { return _transitionAnimationTime >= 0.0f; }
  // Turns true when the time runs out and stays so until the time is set back to -1, which leaves
  // the puzzle frames in which to see it.
  bool IsFinished() const { return IsTransitioning() && _transitionAnimationTime >= _transitionAnimationDuration; }
  void OnCompleted();
  // Stops the movement without restoring any pose; OnCompleted() does both.
  void Reset() { _transitionAnimationTime = -1.0f; }
};

class TopFloorUnfoldCube : public TopFloorCubePuzzleBase {
  ENGINE_OBJECT(TopFloorUnfoldCube, TopFloorCubePuzzleBase)

 public:
  enum class Direction { LeftUp = 0, RightUp = 1, LeftDown = 2, RightDown = 3 };

  engine::Handle<engine::Transform> graphicsPivot, particlesPivot;
  std::vector<engine::Handle<engine::Transform>> cubeLevels;
  std::vector<engine::Handle<engine::Transform>> facesTransform;
  engine::Handle<engine::Material> faceMaterial;
  std::vector<PlateOffsetInfo> plateOffsetInfos;
  engine::AnimationCurve moveRotationCurve, incorrectMoveRotationCurve, endingScaleLoopCurve;
  TransitionToNextPuzzle transitionToNextPuzzle;
  // Seconds the countdown must last without a change; also scales the pulse of the nested cubes.
  float _endingAnimationDuration = 2.0f;

  template <class V>
  void Visit(V& v) {
    TopFloorCubePuzzleBase::Visit(v);
    v("graphicsPivot", graphicsPivot);
    v("particlesPivot", particlesPivot);
    v("cubeLevels", cubeLevels);
    v("facesTransform", facesTransform);
    v("faceMaterial", faceMaterial);
    v("plateOffsetInfos", plateOffsetInfos);
    v("moveRotationCurve", moveRotationCurve);
    v("incorrectMoveRotationCurve", incorrectMoveRotationCurve);
    v("endingScaleLoopCurve", endingScaleLoopCurve);
    v("transitionToNextPuzzle", transitionToNextPuzzle);
  }

  void Init() override;
  void Setup() override;
  void Tick() override;
  void OnActivated() override;
  void ActiveTick() override;
  void OnCompleted() override;
  bool IsCompleted() override { return _isCompleted; }
  void OnTouchStart(STTouch& touch) override;
  void OnTouchEnd(STTouch& touch) override;

  // Besides answering whether the roll is allowed, this moves faces and changes the dropped count,
  // so call it once per attempted roll.
  bool DropBaseFace(const engine::Vector3& currentPosition, const engine::Vector3& nextPosition);
  bool CanFaceBeDropped(const CubeFace& face, const engine::Vector3& position, const engine::Vector3& movementDirection) const;
  engine::Transform* GetBottomFaceTransform() const;
  float GetPlateOffsetAt(const engine::Vector3& position) const;
  void SetFaceMaterialValues();

  int droppedFaceCount() const { return _droppedFaceCount; }
  // Counts only the assigned entries, since Init() skips empty ones; the countdown condition
  // relies on that.
  int faceCount() const { return static_cast<int>(_faces.size()); }
  float endingAnimationTime() const { return _endingAnimationTime; }
  bool isRolling() const { return _moveAnimationTime >= 0.0f; }
  const std::vector<InsideCube>& insideCubes() const { return _insideCubes; }
  // Belongs to the last allowed roll; refused ones leave it alone.
  const engine::Vector3& lastValidMovementPivot() const { return _lastValidMovementPivot; }
  const engine::Vector3& lastValidMovementAxis() const { return _lastValidMovementAxis; }

 private:
  engine::Vector3 ChooseAxis(const STTouch& touch, const engine::Vector3& p);
  void RollTick(float dt);
  void EndingTick(float dt);
  int FaceAt(const engine::Vector3& p, float sqr, bool horizontal, int dropped) const;

  std::vector<InsideCube> _insideCubes;
  std::vector<CubeFace> _faces;
  // The faces' renderers are given this material as a plain pointer, so it has to live as long as
  // they use it.
  std::unique_ptr<engine::Material> _faceMaterialCopy;
  // The touch now held, not owned. While it is set no other touch can start a roll, even after the
  // roll has ended.
  STTouch* _touch = nullptr;
  bool _isCompleted = false, _confettiPlayed = false;
  engine::Vector3 _touchStartPosition, _movementPivot, _movementAxis, _lastValidMovementPivot, _lastValidMovementAxis;
  float _prevAngle = 0.0f;
  // Points to one of this object's two roll curves, so it is not owned; null until the first roll.
  const engine::AnimationCurve* _movementCurve = nullptr;
  float _movementCurveDuration = 0.0f, _moveAnimationTime = -1.0f, _moveAnimationDuration = 0.0f;
  float _incorrectMoveAnimationDuration = 0.0f;
  engine::Vector3 _originalPosition;
  engine::Quaternion _originalRotation;
  float _endingAnimationTime = -1.0f;
  // Fallen faces other than the one under the cube: up by one on a roll to a fresh cell, down by
  // one on a roll back onto a fallen face.
  int _droppedFaceCount = 0;
  // Table height, used for the rolling edge and for finding faces on the table.
  float _floorLevel = 0.0f;
  SASourceHandle _endingLoopSource;
};

}  // namespace zanthe
