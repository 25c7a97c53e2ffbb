/*
 * Rolls a cube over a table cell by cell and tracks which faces have been left behind. A touch
 * picks an axis and edge, DropBaseFace() decides whether the roll is allowed and updates the
 * faces, and RollTick() plays either the full roll or the refused one. The nested cubes trail the
 * rolling body on springs. EndingTick() compares the dropped count with the face count, runs the
 * countdown and hands over to the transition, whose end marks the puzzle as completed.
 * OnCompleted() then puts every moved piece back, so the puzzle can be activated again.
 */
#include "rooms/topfloor_puzzles/topfloor_unfold_cube.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/physics3d/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/layer_mask.h"
#include "framework/util/animation_curve_extensions.h"
#include "framework/util/utils.h"
#include "rooms/topfloor/topfloor_monster.h"
#include "rooms/topfloor/topfloor_plate.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor/topfloor_sounds.h"
#include "rooms/topfloor_puzzles/topfloor_cube.h"
#include "rooms/topfloor_puzzles/topfloor_cube_audio_hub.h"
#include "rooms/topfloor_puzzles/topfloor_cube_room.h"
#include "rooms/topfloor_puzzles/topfloor_rythm_cube.h"

namespace zanthe {

namespace {
// World units around the cube, measured on the plane at the cube's depth.
constexpr float kTouchRadius = 5.0f;
constexpr float kRayLength = 100.0f;
// A hit normal with a smaller vertical part than this belongs to an upright side.
constexpr float kSideNormal = 0.1f;
// Equals a distance of about 0.22, well under the half cell between a cell's centre and its edge.
constexpr float kSameCell = 0.05f;     // squared distance
constexpr float kNeighbourCell = 0.02f;  // squared distance
constexpr float kMaxInsideSpeed = 1000.0f;

float Duration(const engine::AnimationCurve& c) { return AnimationCurveExtensions::Duration(c); }
engine::Vector3 Flat(const engine::Vector3& v) { return {v.x, 0.0f, v.z}; }
float FlatSqr(const engine::Vector3& a, const engine::Vector3& b) { return Flat(a - b).SqrMagnitude(); }
// Cuts toward zero, so -0.7 becomes 0 and not -1.
int Whole(float v) { return static_cast<int>(std::trunc(v)); }
}  // namespace

// ---- faces ----

void CubeFace::Setup(engine::Transform* face, engine::Material* material) {
  // The resting pose is taken from the face as it stands now, so this must run while the cube is
  // still closed. Child 0 carries the mesh and an optional child 1 the shadow pivot.
  transform = face;
  _collider = face->gameObject()->GetComponent<engine::Collider>();
  _originalParent = face->parent();
  _restingLocalPosition = face->localPosition();
  _restingLocalRotation = face->localRotation();
  _shadowPivot = face->childCount() > 1 ? face->GetChild(1) : nullptr;
  if (face->childCount() > 0 && material != nullptr) {
    if (auto* r = face->GetChild(0)->gameObject()->GetComponent<engine::Renderer>()) r->SetSharedMaterial(material);
  }
}

void CubeFace::DropFace(TopFloorUnfoldCube& puzzle) {
  // Keeps the world pose, so the face stays on the table while the cube rolls away from it.
  transform->SetParent(nullptr, true);
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(false);
  isDropped = true;
  // A face can be dropped, picked up and dropped again; its earlier shadow is reused as long as
  // the manager that made it still exists.
  if (_shadow == nullptr || !_shadowOwner) {
    _shadow = puzzle.DoShadowFor(_shadowPivot ? _shadowPivot.Get() : transform.Get());
    _shadowOwner = _shadow != nullptr ? ShadowManager::Instance() : nullptr;
  }
}

void CubeFace::StickFace() {
  // The world pose is kept here as well: the face joins the cube exactly where it lies, which is
  // right only while the cube stands on it.
  transform->SetParent(_originalParent.Get(), true);
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(true);
  isDropped = false;
}

void CubeFace::Reset() {
  // Unlike StickFace(), this drops the world pose, because the saved local pose is set straight
  // after.
  transform->SetParent(_originalParent.Get(), false);
  transform->SetLocalPositionAndRotation(_restingLocalPosition, _restingLocalRotation);
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(true);
  isDropped = false;
  // The shadow is a plain pointer, so it is touched only while the handle shows its manager is
  // alive.
  if (_shadow != nullptr && _shadowOwner) _shadow->DestroyWithAnimation();
  _shadow = nullptr;
  _shadowOwner = nullptr;
}

// ---- nested cubes ----

void InsideCube::Setup(engine::Transform* cube, int level) {
  transform = cube;
  cubeLevel = level;
  _parent = cube->parent();
  _localPosition = cube->localPosition();
  // The spring works in world space, while the local position above serves as the anchor that
  // moves with the parent.
  _position = cube->position();
  _originalLocalScale = cube->localScale();
  _originalRotation = cube->rotation();
}

void InsideCube::Tick(const TopFloorUnfoldCube& puzzle, float dt, float endingTime) {
  if (!transform) return;
  const engine::Vector3 anchor = _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
  // Long frames are cut to 1/15 second to keep the spring from overshooting wildly.
  const float step = std::min(1.0f / 15.0f, dt);
  const float k = (cubeLevel == 0 ? 300.0f : 600.0f) * step;
  // Pulls toward the anchor and damps the old speed. At 1/60 second the outer factor for level 0
  // is 5 and two thirds of the old velocity survive; from 1/20 second upward none does.
  _velocity = (anchor - _position) * k + _velocity * (1.0f - std::min(1.0f, 20.0f * step));
  _velocity = engine::Vector3::ClampMagnitude(_velocity, kMaxInsideSpeed);
  const engine::Vector3 offset = _position + _velocity * step - anchor;
  const engine::Vector2 limits{-42.0f, cubeLevel == 0 ? 0.25f : 0.1f};
  // A length cannot be negative, so only the upper limit holds the cube back: about 0.25 from the
  // anchor for level 0 and 0.1 for the others.
  const float length = Utils::SoftClampPositional(offset.Magnitude(), limits, cubeLevel == 0 ? 0.2f : 0.1f);
  const engine::Vector3 next = anchor + offset.Normalized() * length;
  // Takes the speed from the move really made, so the clamp also slows the spring. A paused frame
  // keeps the old speed and avoids dividing by zero.
  if (dt > 0.0f) _velocity = (next - _position) / dt;
  _position = next;
  // The plate height is added only to what is shown; _position stays free of it, so it never feeds
  // back into the spring. The fixed rotation keeps the cube upright while its parent rolls.
  transform->SetPositionAndRotation(next + engine::Vector3{0.0f, puzzle.GetPlateOffsetAt(next), 0.0f}, _originalRotation);
  float t = 0.0f;
  if (endingTime >= 0.0f) {
    const float n = endingTime / puzzle._endingAnimationDuration;
    // Makes the pulse speed up: with a duration of 2, one second in gives 1 * 2.5 = 2.5 on the
    // curve, and the end gives 2 * 4 = 8.
    t = endingTime * engine::Mathf::Lerp(2.0f, 4.0f, n * n);
  }
  // Each level runs a quarter unit ahead of the one before, so the cubes do not swell together.
  const float extra = puzzle.endingScaleLoopCurve.Evaluate(t + 0.25f * static_cast<float>(cubeLevel));
  transform->SetLocalScale(_originalLocalScale + engine::Vector3{extra, extra, extra});
}

// ---- transition ----

void TransitionToNextPuzzle::StartTransition(TopFloorUnfoldCube& puzzle) {
  // EndingTick() calls this every frame after the countdown, so only the first call may set things
  // up.
  if (IsTransitioning()) return;
  const auto& cubes = puzzle.insideCubes();
  _insideBall = cubes.empty() ? nullptr : cubes.front().transform;
  _startingPosition = _insideBall ? _insideBall->position() : puzzle.transform()->position();
  _bottomFace = puzzle.GetBottomFaceTransform();
  if (_bottomFace) {
    _bottomFacePosition = _bottomFace->position();
    _bottomFaceRotation = _bottomFace->rotation();
  }
  // Without a rhythm cube the target stays at the start, and the ball only rises and falls.
  _targetPosition = _startingPosition;
  TopFloorCube* cube = puzzle.sequence != nullptr ? puzzle.sequence->cube.Get() : nullptr;
  if (auto* rythm = cube != nullptr ? dynamic_cast<TopFloorRythmCube*>(cube->rythmCube.puzzleBase.Get()) : nullptr) {
    _targetPosition = rythm->GetStartingPositionFarthestTo(_bottomFace ? _bottomFacePosition : _startingPosition);
  }
  _transitionAnimationDuration = AnimationCurveExtensions::Duration(insideBallOffsetCurve.x);
  _transitionAnimationTime = 0.0f;
  _prevAngle = 0.0f;
  const float pan = AudioManager::GetPan(_startingPosition, engine::Camera::main());
  PlayCubeEffect(&TopFloorCubeAudioHub::unfoldCube_spitOutBallEffect, "unfoldCube_spitOutBallEffect", pan);
  PlayCubeEffect(&TopFloorCubeAudioHub::unfoldCube_spitOutBallSwooshEffect, "unfoldCube_spitOutBallSwooshEffect", pan);
}

void TransitionToNextPuzzle::Tick(const TopFloorUnfoldCube& puzzle, float dt) {
  if (!IsTransitioning()) return;
  _transitionAnimationTime += dt;
  const float t = _transitionAnimationTime;
  if (engine::Transform* ball = _insideBall.Get()) {
    // The x curve is read in seconds and gives the share of the way, but the y curve is read in
    // normalized time. With a duration of 0.8, the moment 0.4 reads x at 0.4 and y at 0.5.
    const float share = engine::Mathf::Clamp01(insideBallOffsetCurve.x.Evaluate(t));
    const float n = _transitionAnimationDuration > 0.0f ? t / _transitionAnimationDuration : 1.0f;
    engine::Vector3 p = engine::Vector3::Lerp(_startingPosition, _targetPosition, share);
    // Keeps the ball from dipping below the height of its target.
    p.y = std::max(_targetPosition.y, _startingPosition.y + insideBallOffsetCurve.y.Evaluate(n));
    ball->SetPosition(p);
  }
  if (engine::Transform* face = _bottomFace.Get()) {
    // The minus sign turns the face opposite to the last roll around the same edge, so a positive
    // curve lifts it off the table.
    const float angle = -bottomFaceRotationCurve.Evaluate(t);
    face->RotateAround(puzzle.lastValidMovementPivot(), puzzle.lastValidMovementAxis(), engine::Mathf::DeltaAngle(_prevAngle, angle));
    _prevAngle = angle;
  }
}

void TransitionToNextPuzzle::OnCompleted() {
  // Both handles are empty if no transition ever started, in which case only the time is reset.
  if (engine::Transform* face = _bottomFace.Get()) face->SetPositionAndRotation(_bottomFacePosition, _bottomFaceRotation);
  if (engine::Transform* ball = _insideBall.Get()) ball->SetPosition(_startingPosition);
  _transitionAnimationTime = -1.0f;
}

// ---- puzzle ----

void TopFloorUnfoldCube::Init() {
  _insideCubes.clear();
  for (std::size_t i = 0; i < cubeLevels.size(); ++i) {
    // Empty slots are skipped, yet the slot number stays the level, so stiffness and pulse phase
    // do not shift.
    if (!cubeLevels[i]) continue;
    _insideCubes.emplace_back();
    _insideCubes.back().Setup(cubeLevels[i].Get(), static_cast<int>(i));
  }
  _floorLevel = CubeTableHeight();
  // The plate values go into a private copy, leaving the assigned material unchanged. The copy has
  // to exist before the values are set and before the faces receive it.
  if (faceMaterial) _faceMaterialCopy = std::make_unique<engine::Material>(*faceMaterial.Get());
  SetFaceMaterialValues();
  _faces.clear();
  for (const auto& face : facesTransform) {
    if (!face) continue;
    _faces.emplace_back();
    _faces.back().Setup(face.Get(), _faceMaterialCopy.get());
  }
}

void TopFloorUnfoldCube::SetFaceMaterialValues() {
  TopFloor* room = CubeRoom();
  auto* plates = dynamic_cast<TopFloorPlateManager*>(room != nullptr ? room->plateManager.Get() : nullptr);
  for (std::size_t i = 0; i < plateOffsetInfos.size(); ++i) {
    PlateOffsetInfo& info = plateOffsetInfos[i];
    // If the plate is not found, the position already held is used.
    if (TopFloorPlate* plate = plates != nullptr ? plates->GetPlate(info.plateTarget) : nullptr) {
      info.platePosition = plate->transform()->position();
    }
    if (_faceMaterialCopy == nullptr) continue;
    const std::string index = std::to_string(i);
    const engine::Vector3& p = info.platePosition;
    _faceMaterialCopy->SetVector("_PlatePosition" + index, engine::Vector4{p.x, p.y, p.z, 0.0f});
    _faceMaterialCopy->SetVector("_PlateOffsetInfo" + index, engine::Vector4{info.radius, info.distLerp, info.heightOffset, 0.0f});
  }
}

void TopFloorUnfoldCube::Setup() {
  _moveAnimationDuration = Duration(moveRotationCurve);
  _incorrectMoveAnimationDuration = Duration(incorrectMoveRotationCurve);
  _originalPosition = transform()->position();
  _originalRotation = transform()->rotation();
}

// Only the nearest plate counts, so close plates do not add up. With the default sizes the lift is
// 0.28 at distance 1.3, 0.14 at 1.45 and 0 at 1.6. A zero fade width gives a hard edge instead of
// a division by zero.
float TopFloorUnfoldCube::GetPlateOffsetAt(const engine::Vector3& position) const {
  const PlateOffsetInfo* nearest = nullptr;
  float best = 0.0f;
  for (const PlateOffsetInfo& info : plateOffsetInfos) {
    const float d = Utils::XZDistance(position, info.platePosition);
    if (nearest == nullptr || d < best) {
      nearest = &info;
      best = d;
    }
  }
  if (nearest == nullptr) return 0.0f;
  const float t = nearest->distLerp > 0.0f ? (best - nearest->radius) / nearest->distLerp : (best > nearest->radius ? 1.0f : 0.0f);
  return engine::Mathf::Lerp(nearest->heightOffset, 0.0f, t);
}

void TopFloorUnfoldCube::OnActivated() {
  if (graphicsPivot) graphicsPivot->gameObject()->SetActive(true);
  _isCompleted = false;
  _confettiPlayed = false;
  if (TopFloorMonsterManager* travellers = CubeTravellers()) travellers->SetIdleLow(true);
  for (InsideCube& c : _insideCubes) {
    // Starts the spring where the cube now stands, so it does not swing in from an old position.
    if (c.transform) c._position = c.transform->position();
  }
}

engine::Vector3 TopFloorUnfoldCube::ChooseAxis(const STTouch& touch, const engine::Vector3& p) {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(touch.ToRay(), hit, kRayLength, engine::LayerMask::GetMask({"Stairs"}))) {
    const engine::Vector3 n = hit.normal.Normalized();
    // Gives an axis that rolls the cube away from the touched side: a normal of (0, 0, -1) gives
    // the axis (1, 0, 0) and a roll toward +z.
    if (std::fabs(n.y) < kSideNormal) return {-n.z, 0.0f, n.x};
  }
  _touchStartPosition = touch.ScreenPositionAtDepthOnPlane(p.z);
  // With no side hit, the touch position chooses a diagonal. Touching on the right rolls toward
  // -x, on the left toward +x; above the pivot the roll goes toward +z, otherwise toward -z.
  const float s = _touchStartPosition.x < transform()->position().x ? -1.0f : 1.0f;
  engine::Vector3 axis = engine::Vector3{-1.0f, 0.0f, s}.Normalized();
  if (_touchStartPosition.y > _movementPivot.y) axis = {s * axis.z, 0.0f, -s * axis.x};
  return axis;
}

void TopFloorUnfoldCube::OnTouchStart(STTouch& touch) {
  if (_touch != nullptr || _moveAnimationTime >= 0.0f || transitionToNextPuzzle.IsTransitioning() || !graphicsPivot) return;
  const engine::Vector3 p = graphicsPivot->position();
  if (engine::Vector3::Distance(touch.ScreenPositionAtDepthOnPlane(p.z), p) >= kTouchRadius) return;
  _touch = &touch;
  touch.Used = true;
  // Kept so that a refused touch can be undone further down.
  const engine::Vector3 oldPivot = _movementPivot, oldAxis = _movementAxis;
  // ChooseAxis() still compares against the previous roll's pivot, so it must run before
  // _movementPivot is replaced.
  _movementAxis = ChooseAxis(touch, p);
  // The axis crossed with up, which is where the top of the cube moves under a positive angle. It
  // has unit length, so the next cell lies one unit away and the edge half a unit.
  const engine::Vector3 d{-_movementAxis.z, 0.0f, _movementAxis.x};
  const engine::Vector3 c{p.x, _floorLevel, p.z};
  _movementPivot = c + d * 0.5f;
  _moveAnimationTime = 0.0f;
  _prevAngle = 0.0f;
  const engine::Vector3 next = c + d;
  const bool valid = DropBaseFace(c, next);
  if (valid) {
    _movementCurve = &moveRotationCurve;
    _movementCurveDuration = _moveAnimationDuration;
    // Saved only for allowed rolls, because the final flip hinges on the edge the cube last really
    // crossed.
    _lastValidMovementPivot = _movementPivot;
    _lastValidMovementAxis = _movementAxis;
  } else if (_endingAnimationTime >= _endingAnimationDuration) {
    _touch = nullptr;
    _movementPivot = oldPivot;
    _movementAxis = oldAxis;
    _moveAnimationTime = -1.0f;
    return;
  } else {
    _movementCurve = &incorrectMoveRotationCurve;
    _movementCurveDuration = _incorrectMoveAnimationDuration;
  }
  // DropBaseFace() has already changed the count. Moving to x 1, z 2 with two faces open gives 1 +
  // 3 + 2 - 3 = 3; a refused move sounds at twice the pitch.
  const float note = static_cast<float>(Whole(next.x) + Whole(1.5f * next.z) + _droppedFaceCount - 3);
  const float pitch = NotePitch(static_cast<int>(note)) * (valid ? 1.0f : 2.0f);
  PlayCubeEffect(&TopFloorCubeAudioHub::unfoldCube_movementEffect, "unfoldCube_movementEffect",
                 AudioManager::GetPan(c, engine::Camera::main()), AudioManager::kDefaultVolume, pitch);
}

void TopFloorUnfoldCube::OnTouchEnd(STTouch& touch) {
  if (_touch == &touch) _touch = nullptr;
}

// The argument dropped is 1 for fallen faces, 0 for attached ones and -1 for both. The limit is a
// squared distance, the horizontal form ignores height, the last match wins, and -1 means none.
int TopFloorUnfoldCube::FaceAt(const engine::Vector3& p, float sqr, bool horizontal, int dropped) const {
  int found = -1;
  for (std::size_t i = 0; i < _faces.size(); ++i) {
    const CubeFace& f = _faces[i];
    if (dropped == 1 && !f.isDropped) continue;
    if (dropped == 0 && f.isDropped) continue;
    const engine::Vector3 q = f.transform->position();
    const float d = horizontal ? FlatSqr(q, p) : (q - p).SqrMagnitude();
    if (d < sqr) found = static_cast<int>(i);
  }
  return found;
}

// Decides the roll from cell c to cell n and changes nothing when it returns false. It needs
// either a fallen face to land on or an attached face on the leading side to become the new base.
bool TopFloorUnfoldCube::DropBaseFace(const engine::Vector3& c, const engine::Vector3& n) {
  const int under = FaceAt(c, kSameCell, false, -1);
  const int landing = FaceAt(n, kSameCell, false, 1);
  const int front = FaceAt((c + n) * 0.5f, kSameCell, true, 0);
  if (under < 0 || (landing < 0 && front < 0)) return false;
  CubeFace& u = _faces[static_cast<std::size_t>(under)];
  // Going back covers a fallen face, which keeps its dropped flag while the cube stands on it.
  // Leaving that cell for another fallen face picks it up; leaving for an empty cell leaves it
  // there, already dropped.
  if (landing >= 0) {
    if (u.isDropped) u.StickFace();
    --_droppedFaceCount;
    return true;
  }
  if (!u.isDropped) {
    if (!CanFaceBeDropped(u, c, n - c)) return false;
    u.DropFace(*this);
  }
  ++_droppedFaceCount;
  return true;
}

// Refuses to drop a base that is the only link between the front and back walls. If a top or a
// side wall remains, the two are still joined through it.
bool TopFloorUnfoldCube::CanFaceBeDropped(const CubeFace& face, const engine::Vector3& p, const engine::Vector3& m) const {
  const engine::Vector3 h = m * 0.5f;
  auto has = [&](const engine::Vector3& at) {
    for (const CubeFace& f : _faces) {
      if (&f == &face || f.isDropped) continue;
      if (FlatSqr(f.transform->position(), at) < kNeighbourCell) return true;
    }
    return false;
  };
  // Heights are ignored and the base itself is left out, so a face found at p can only be the top.
  const bool back = has(p - h), front = has(p + h), top = has(p);
  const bool side = has({p.x - h.z, 0.0f, p.z + h.x}) || has({p.x + h.z, 0.0f, p.z - h.x});
  return !(front && back && !top && !side);
}

// Takes the first attached face, which is the bottom one only when a single face is left, as at
// the end of the countdown.
engine::Transform* TopFloorUnfoldCube::GetBottomFaceTransform() const {
  for (const CubeFace& f : _faces) {
    if (!f.isDropped) return f.transform.Get();
  }
  return nullptr;
}

void TopFloorUnfoldCube::Tick() {
  const float dt = engine::Time::deltaTime();
  // The order matters: the roll moves the anchors the springs follow, and the transition comes
  // last because it overrides the position the spring has just given the thrown cube.
  RollTick(dt);
  for (InsideCube& c : _insideCubes) c.Tick(*this, dt, _endingAnimationTime);
  transitionToNextPuzzle.Tick(*this, dt);
}

void TopFloorUnfoldCube::RollTick(float dt) {
  if (_moveAnimationTime < 0.0f || _movementCurve == nullptr) return;
  _moveAnimationTime += dt;
  const float a = _movementCurve->Evaluate(_moveAnimationTime);
  // Turns by the change since the last frame: from 30 to 48 degrees adds 18.
  transform()->RotateAround(_movementPivot, _movementAxis, engine::Mathf::DeltaAngle(_prevAngle, a));
  _prevAngle = a;
  if (_moveAnimationTime > _movementCurveDuration) _moveAnimationTime = -1.0f;
}

void TopFloorUnfoldCube::ActiveTick() { EndingTick(engine::Time::deltaTime()); }

void TopFloorUnfoldCube::EndingTick(float dt) {
  // Six faces need a count of five. Rolling back lowers the count and cancels the countdown.
  if (faceCount() != _droppedFaceCount + 1) {
    if (_endingAnimationTime > 0.0f) {
      PlayCubeEffect(&TopFloorCubeAudioHub::unfoldCube_endingCancelEffect, "unfoldCube_endingCancelEffect");
    }
    _endingAnimationTime = -1.0f;
    return;
  }
  if (_endingAnimationTime < 0.0f) {
    _endingAnimationTime = 0.0f;
    PlayCubeEffect(&TopFloorCubeAudioHub::unfoldCube_endingStartEffect, "unfoldCube_endingStartEffect");
    if (TopFloorMonsterManager* travellers = CubeTravellers()) travellers->ReactionObject();
  }
  _endingAnimationTime += dt;
  const float t = _endingAnimationTime;
  if (t < _endingAnimationDuration) {
    const float f = t / _endingAnimationDuration;
    PlayCubeLoop(&TopFloorCubeAudioHub::unfoldCube_endingLoop, _endingLoopSource, engine::Mathf::Lerp(0.5f, 2.0f, f),
                 engine::Mathf::Lerp(NotePitch(-1), NotePitch(2), f));
    return;
  }
  transitionToNextPuzzle.StartTransition(*this);
  // The transition counts as running until OnCompleted() ends it, so this line may be passed on
  // several frames; the flag below limits the confetti to one burst.
  if (!transitionToNextPuzzle.IsFinished()) return;
  if (!_confettiPlayed) {
    _confettiPlayed = true;
    PlayConfettiAt(particlesPivot ? particlesPivot->position() : transform()->position());
  }
  _isCompleted = true;
}

void TopFloorUnfoldCube::OnCompleted() {
  // Must come first: it puts the flipped face back in world space, and the Reset() calls then give
  // each face its parent and resting pose.
  transitionToNextPuzzle.OnCompleted();
  for (CubeFace& f : _faces) f.Reset();
  transform()->SetPositionAndRotation(_originalPosition, _originalRotation);
  if (graphicsPivot) graphicsPivot->gameObject()->SetActive(false);
  _touch = nullptr;
  _isCompleted = true;
  _endingAnimationTime = -1.0f;
  _droppedFaceCount = 0;
  _moveAnimationTime = -1.0f;
  // ChooseAxis() reads this on the next first touch, so no pivot from the finished round may
  // remain.
  _movementPivot = engine::Vector3::Zero();
  if (TopFloorMonsterManager* travellers = CubeTravellers()) travellers->SetIdleLow(false);
}

}  // namespace zanthe
