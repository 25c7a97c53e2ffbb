/*
 * Handles the pull and release of four parts and the shape change that a poke sets off. Setup ties
 * each part to its brain segment; a part without one takes no touch. A claimed touch pulls its
 * part, and once the last finger has left, the part's own Tick runs a damped spring. Both write
 * the segment's extraOffset, which the brain adds to the pivot. The outer Tick then picks one held
 * part to drive the flow and the shape of the swallowed nodes.
 */
#include "rooms/kitchen/kitchen_big_monster_eyes.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "framework/util/utils.h"
#include "kits/touch/st_touch.h"
#include "rooms/kitchen/kitchen_big_monster.h"

namespace zanthe {

using engine::Vector2;
using engine::Vector3;
using Eye = KitchenBigMonsterEyes::KitchenBigMonsterEye;

namespace {
constexpr float kMaxReleaseSpeed = 30.0f;
// A long frame counts as 1/15 s at most, because the stiff spring in Tick would overshoot on
// larger steps.
float Step() { return std::min(1.0f / 15.0f, engine::Time::deltaTime()); }
}  // namespace

Eye::KitchenBigMonsterEye(KitchenBigMonsterEyes* eyes, KitchenBigMonsterBrain::Segment* segment, float pullFactor)
    : pullDampFactor(pullFactor), _eyes(eyes), _segment(segment) {
  if (segment != nullptr) _eyeTranform = segment->pivot;
}

bool Eye::IsTouchPartOfPoke(const STTouch& touch) const {
  return std::find(_pokeTouches.begin(), _pokeTouches.end(), &touch) != _pokeTouches.end();
}

bool Eye::CheckTouchOverlapping(Vector2 point) const {
  if (!_eyeTranform) return false;
  // Takes the pivot's present place, so the hit circle moves with a pulled eye. For a pivot at (1,
  // 2) a touch at (1.3, 2.3) is inside, 0.42 away, and one at (1.4, 2.4) is outside at 0.57.
  const Vector3 pivot = _eyeTranform->position();
  return (Vector2{pivot.x, pivot.y} - point).Magnitude() < EYE_RADIUS;
}

bool Eye::IsInterestedInTouch(const STTouch& touch) const {
  if (touch.Used) return false;
  const Vector3 at = touch.ScreenPositionAtZ(0.0f);
  return CheckTouchOverlapping({at.x, at.y});
}

void Eye::OnTouchStart(STTouch& touch) {
  if (!IsInterestedInTouch(touch)) return;
  // Claimed: the other parts refuse it, so one touch pokes one part.
  touch.Used = true;
  // Later calls recognise the finger by this address, so the touch object has to live and stay in
  // place until OnTouchEnd.
  _pokeTouches.push_back(&touch);
}

void Eye::OnTouchUpdate(STTouch& touch) {
  if (_segment == nullptr || !IsTouchPartOfPoke(touch)) return;
  const float dt = engine::Time::deltaTime();
  const Vector3 p = touch.ScreenPositionAtZ(_segment->originalPosition.z);
  const Vector3 d{p.x - _segment->position.x, p.y - _segment->position.y, 0.0f};
  const float dist = d.Magnitude();
  // The curve sets how far the part may follow a finger at this distance; the rest of the way is
  // cut off.
  const Vector3 c = Vector3::ClampMagnitude(d, _eyes->pullDampingCurve.Evaluate(dist) * pullDampFactor);
  _offset = _offset + (c - _offset) * engine::Mathf::Clamp01(10.0f * dt);
  const float s = _eyes->maxPullLoopSpeedDueToDistanceCurve.Evaluate(dist);
  // Beyond the last key of the damping curve the weight eases to 1 and the wobble fades in;
  // nearer, it fades out.
  _pullMaxReachWeight =
      engine::Mathf::Lerp(_pullMaxReachWeight, dist > _eyes->pullDampDuration ? 1.0f : 0.0f, 10.0f * dt);
  _pullMaxReachLoopTime += s * dt * _pullMaxReachWeight;
  const Vector3 n = dist > 0.0f ? d.Normalized() : Vector3{};
  // The wobble runs along the pull: a speed of 2, a weight of 1 and a curve value of 0.5 add 2 * 1
  // * 0.2 * 0.5 = 0.2.
  _segment->extraOffset =
      _offset + n * (s * _pullMaxReachWeight * 0.2f * _eyes->maxPullLoopCurve.Evaluate(_pullMaxReachLoopTime));
}

void Eye::OnTouchEnd(STTouch& touch) {
  const auto it = std::find(_pokeTouches.begin(), _pokeTouches.end(), &touch);
  if (it == _pokeTouches.end()) return;
  _pokeTouches.erase(it);
  if (_segment == nullptr || !_eyeTranform) return;
  // Takes over the wobble too, so the spring starts from the offset last shown and the part does
  // not jump.
  _offset = _segment->extraOffset;
  const float dt = engine::Time::deltaTime();
  const Vector3 moved = dt > 0.0f ? (_segment->position - _segment->prevPosition) / dt : Vector3{};
  const float angle = engine::Random::Range(2.0f, 10.0f) * Utils::RandomSign();
  const engine::Quaternion swing = engine::Quaternion::AngleAxis(angle, Vector3::Forward());
  // Flies back towards its rest place with a slight sideways swing.
  _releaseVelocity = moved + swing * (_segment->originalPosition - _eyeTranform->position());
}

void Eye::Tick() {
  if (IsPoked() || _segment == nullptr || !_eyeTranform) return;
  const float h = Step();
  const Vector3 rest = _segment->RestPosition();
  const Vector3 pivot = _eyeTranform->position();
  // The pivot already carries the offset that the brain last applied, so d shrinks as _offset
  // brings the part home.
  const Vector2 d{rest.x - pivot.x, rest.y - pivot.y};
  const float keep = 1.0f - std::min(1.0f, h * _dampFactor);
  Vector3 v = _releaseVelocity;
  // At 60 frames a second five sixths of the speed survive, and a distance of 0.1 adds 0.1 * 400 /
  // 60 = 0.67.
  v.x = v.x * keep + d.x * (h * _toTargetFactor);
  v.y = v.y * keep + d.y * (h * _toTargetFactor);
  v.z = v.z * keep;
  _releaseVelocity = Vector3::ClampMagnitude(v, kMaxReleaseSpeed);
  _offset.x += h * _releaseVelocity.x;
  _offset.y += h * _releaseVelocity.y;
  _offset.z = 0.0f;
  _segment->extraOffset = _offset;
}

float Eye::LastTouchTime() const { return _pokeTouches.empty() ? -1.0f : _pokeTouches.back()->StartTime; }

void KitchenBigMonsterEyes::Setup() {
  KitchenBigMonster* m = monster.Get();
  KitchenBigMonsterBrain* brain = m != nullptr ? &m->brain : nullptr;
  // This order fixes the indices that IsRightEyePoked and its siblings read; index 3, the mouth,
  // follows at half strength.
  const engine::Handle<engine::Transform>* pivots[] = {&rightEyeTransform, &middleEyeTransform, &leftEyeTransform,
                                                       &mouthTransform};
  for (size_t i = 0; i < _eyes.size(); ++i) {
    KitchenBigMonsterBrain::Segment* segment = brain != nullptr ? brain->GetSegment(pivots[i]->Get()) : nullptr;
    _eyes[i] = KitchenBigMonsterEye(this, segment, i == 3 ? 0.5f : 1.0f);
    if (const EyeInfo* info = GetEyeInfo(pivots[i]->Get())) {
      _eyes[i].shapeChangeEnum = info->shapeEnum;
      _eyes[i].flowReactionEnum = info->flowReactionEnum;
    }
  }
  pullDampDuration = pullDampingCurve.length() > 0 ? pullDampingCurve.keys().back().time : 0.0f;
  _lastTouchedEye = nullptr;
}

// The first match wins. Without the null test, an entry with an empty transform would match a null
// argument.
const KitchenBigMonsterEyes::EyeInfo* KitchenBigMonsterEyes::GetEyeInfo(const engine::Transform* transform) const {
  if (transform == nullptr) return nullptr;
  for (const EyeInfo& info : eyeInfos) {
    if (info.transform.Get() == transform) return &info;
  }
  return nullptr;
}

bool KitchenBigMonsterEyes::IsMultiplePoked() const {
  // The mouth counts here, while IsAnyEyePoked leaves it out.
  return std::count_if(_eyes.begin(), _eyes.end(), [](const Eye& e) { return e.IsPoked(); }) >= 2;
}

bool KitchenBigMonsterEyes::IsInterestedInTouch(const STTouch& touch) const {
  return std::any_of(_eyes.begin(), _eyes.end(), [&](const Eye& e) { return e.IsInterestedInTouch(touch); });
}

bool KitchenBigMonsterEyes::IsTouchPartOfPoke(const STTouch& touch) const {
  return std::any_of(_eyes.begin(), _eyes.end(), [&](const Eye& e) { return e.IsTouchPartOfPoke(touch); });
}

void KitchenBigMonsterEyes::OnTouchStart(STTouch& touch) {
  // Claiming sets Used, so where two parts overlap, the first in the array gets the touch.
  for (Eye& e : _eyes) e.OnTouchStart(touch);
}

void KitchenBigMonsterEyes::OnTouchUpdate(STTouch& touch) {
  for (Eye& e : _eyes) e.OnTouchUpdate(touch);
}

void KitchenBigMonsterEyes::OnTouchEnd(STTouch& touch) {
  for (Eye& e : _eyes) e.OnTouchEnd(touch);
}

KitchenBigMonsterEyes::KitchenBigMonsterEye* KitchenBigMonsterEyes::ChooseShapingPart() {
  Eye* chosen = nullptr;
  for (Eye& e : _eyes) {
    if (e.shapeChangeEnum == NodeShapeEnum::None || !e.IsPoked()) continue;
    // The newest touch wins: left held since 3.0 and right since 4.5 gives right. Equal times keep
    // the lower index.
    if (chosen == nullptr || e.LastTouchTime() > chosen->LastTouchTime()) chosen = &e;
  }
  return chosen;
}

void KitchenBigMonsterEyes::Tick() {
  for (Eye& e : _eyes) e.Tick();
  Eye* chosen = ChooseShapingPart();
  _lastTouchedEye = chosen;
  KitchenBigMonster* m = monster.Get();
  if (chosen == nullptr || m == nullptr) return;
  // Asked for in every frame of the hold; None and CounterClockWise both pass false.
  m->physics.CreateInsideFlow(chosen->flowReactionEnum == BigBlobFlowReactionEnum::ClockWise);
  // Each node's shape changer ignores the request while a change is pending or already made.
  m->ChangeInsideNodesTo(chosen->shapeChangeEnum);
}

}  // namespace zanthe
