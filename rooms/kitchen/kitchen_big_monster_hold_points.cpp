/*
 * Lets a touch on the body seize the nearest free point and drag it through a 2D joint.
 * OnTouchStart and OnTouchEnd tie and untie a touch and a point, FixedTick moves the joint targets
 * to the fingers, and Tick measures how far the points moved since the tick before. The touch
 * pointer doubles as the active flag, so a point counts as held exactly while that pointer is set.
 */
#include "rooms/kitchen/kitchen_big_monster_hold_points.h"

#include "engine/base/time.h"
#include "engine/math/geometry.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "kits/touch/st_touch.h"
#include "rooms/kitchen/kitchen_big_monster.h"

namespace zanthe {

using engine::Vector3;

void KithchenBigMonsterHoldPoints::HoldPoint::Activate(STTouch& by) {
  touch = &by;
  if (targetJoint2D) targetJoint2D->SetEnabled(true);
  lastAcivationTime = engine::Time::time();
}

void KithchenBigMonsterHoldPoints::HoldPoint::DeActivate() {
  touch = nullptr;
  if (targetJoint2D) targetJoint2D->SetEnabled(false);
}

Vector3 KithchenBigMonsterHoldPoints::HoldPoint::CurentOffset() const {
  return transform ? transform->position() - origPosition : Vector3{};
}

void KithchenBigMonsterHoldPoints::HoldPoint::Track() {
  if (!transform) return;
  const Vector3 offset = transform->position() - origPosition;
  position = transform->position();
  // The difference runs from the new offset back to the old one: a point whose x offset goes from
  // 1.0 to 1.5 gets a delta of -0.5 and a distance of 0.5.
  _deltaOffset = _prevOffset - offset;
  _deltaDistance = _deltaOffset.Magnitude();
  _prevOffset = offset;
}

void KithchenBigMonsterHoldPoints::Init() {
  KitchenBigMonsterSubComponent::Init();
  // Emptied first, so that a second Init rebuilds the list instead of doubling it. Pointers handed
  // out by GetLatestUsedHoldPoint do not survive this.
  _holdPoints.clear();
  for (const auto& t : holdPointsTransforms) {
    if (!t) continue;  // a point whose object is gone cannot be held
    HoldPoint& p = _holdPoints.emplace_back();
    p.transform = t;
    p.targetJoint2D = t->gameObject()->GetComponent<engine::TargetJoint2D>();
    p.origPosition = p.position = t->position();
  }
}

void KithchenBigMonsterHoldPoints::Tick() {
  for (HoldPoint& p : _holdPoints) p.Track();
}

void KithchenBigMonsterHoldPoints::FixedTick() {
  for (HoldPoint& p : _holdPoints) {
    if (!p.IsActive() || !p.targetJoint2D) continue;
    // The finger is projected at the depth the point had at Init, so the target does not drift in
    // z while the body is pulled about.
    const Vector3 at = p.touch->ScreenPositionAtZ(p.origPosition.z);
    p.targetJoint2D->SetTarget({at.x, at.y});
  }
}

void KithchenBigMonsterHoldPoints::OnTouchStart(STTouch& touch) {
  if (!trans) return;
  const engine::Plane plane(Vector3{0.0f, 0.0f, 1.0f}, trans->position());
  const engine::Ray ray = touch.ToRay();
  float enter = 0.0f;
  plane.Raycast(ray, enter);
  const Vector3 hit = ray.GetPoint(enter);
  HoldPoint* nearest = nullptr;
  float best = 0.0f;
  for (HoldPoint& p : _holdPoints) {
    if (p.IsActive()) continue;
    const float d = (p.position - hit).SqrMagnitude();
    // The null test admits the first free point, since best means nothing before then. At equal
    // distances the earlier point in the list stays chosen.
    if (nearest == nullptr || d < best) {
      nearest = &p;
      best = d;
    }
  }
  // The touch stays unclaimed: the parts after this one still see it.
  if (nearest != nullptr) nearest->Activate(touch);
}

void KithchenBigMonsterHoldPoints::OnTouchEnd(STTouch& touch) {
  for (HoldPoint& p : _holdPoints) {
    if (p.touch == &touch) p.DeActivate();
  }
}

// Walks the held points and lets a later one replace the pick if it was grabbed more recently, or
// else if it moved more than 0.1 in the last tick and further than the pick. With a pick grabbed
// at 5 s that moved 0.05, a later entry grabbed at 3 s that moved 0.3 takes over. Returns null
// when nothing is held.
KithchenBigMonsterHoldPoints::HoldPoint* KithchenBigMonsterHoldPoints::GetLatestUsedHoldPoint() {
  HoldPoint* pick = nullptr;
  for (HoldPoint& p : _holdPoints) {
    if (!p.IsActive()) continue;
    if (pick == nullptr || p.lastAcivationTime > pick->lastAcivationTime) {
      pick = &p;
    } else if (p.DeltaDistance() > 0.1f && p.DeltaDistance() > pick->DeltaDistance()) {
      pick = &p;
    }
  }
  return pick;
}

engine::Transform* KithchenBigMonsterHoldPoints::GetLatestUsedHoldPointTransform() {
  HoldPoint* p = GetLatestUsedHoldPoint();
  return p != nullptr ? p->transform.Get() : nullptr;
}

Vector3 KithchenBigMonsterHoldPoints::CurrentOffset() const {
  if (_holdPoints.empty()) return {};
  Vector3 sum;
  for (const HoldPoint& p : _holdPoints) sum = sum + p.CurentOffset();
  // Free points count in the divisor too: with four points and one of them pulled 2 units aside,
  // the result is 0.5.
  return sum / static_cast<float>(_holdPoints.size());
}

Vector3 KithchenBigMonsterHoldPoints::DeltaOffset() const {
  if (_holdPoints.empty()) return {};
  Vector3 sum;
  for (const HoldPoint& p : _holdPoints) sum = sum + p.DeltaOffset();
  return sum / static_cast<float>(_holdPoints.size());
}

Vector3 KithchenBigMonsterHoldPoints::GetMiddlePoint() const {
  return (trans ? trans->position() : Vector3{}) + CurrentOffset();
}

}  // namespace zanthe
