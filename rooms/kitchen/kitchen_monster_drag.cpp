/*
 * Two helpers of a node: one follows the fingers holding it, the other glues it to surfaces it
 * hits. For dragging, each finger gets a record at drag start, FixedTick merges the records into
 * one target, and LimitDraggerPosition pulls a dragger towards it while several fingers are down.
 * For sticking, Hit filters collisions and enables the friction joint, Tick adjusts its strength
 * by distance, and OnStickyEnd lets go with a push.
 */
#include "rooms/kitchen/kitchen_monster_drag.h"
#include "rooms/kitchen/kitchen_all.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/physics2d/friction_joint2d.h"
#include "kits/drag/object_dragger.h"
#include "kits/touch/st_touch.h"
#include "rooms/kitchen/kitchen_node_monster.h"

namespace zanthe {

namespace {

engine::Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }

// Squared 2D distance from a point to a box.
float SqrDistanceToBox(engine::Vector2 p, const engine::Bounds& b) {
  // At most one side is positive, and inside the box the result is 0. For a box from 0 to 2, a
  // point at 3 gives max(-3, 0, 1) = 1.
  const float dx = std::max({b.min().x - p.x, 0.0f, p.x - b.max().x});
  const float dy = std::max({b.min().y - p.y, 0.0f, p.y - b.max().y});
  return dx * dx + dy * dy;
}

}  // namespace

// ---- drag ----

void KitchenMonsterDrag::Setup() { _pickUpDistanceSqr = pickUpDistance * pickUpDistance; }

// Projects the touch onto the node's own depth, so distances can be compared in the plane. Without
// a transform it uses depth 0.
engine::Vector3 KitchenMonsterDrag::TouchToPosition(const STTouch& touch) const {
  return touch.ScreenPositionAtZ(trans ? trans->position().z : 0.0f);
}

bool KitchenMonsterDrag::IsInterestedInTouch(const STTouch& touch) const {
  const KitchenNodeMonster* node = monster.Get();
  if (node == nullptr || node->collider() == nullptr) return false;
  // Both sides are squared: a pick-up distance of 0.5 is compared as 0.25.
  return SqrDistanceToBox(XY(TouchToPosition(touch)), node->collider()->bounds()) < _pickUpDistanceSqr;
}

void KitchenMonsterDrag::OnDragStart(ObjectDragger* objectDragger) {
  Finger f;
  f.dragger = objectDragger;
  STTouch* touch = objectDragger != nullptr ? objectDragger->GetTouch() : nullptr;
  f.touch.Hold(touch);
  f.position = touch != nullptr ? TouchToPosition(*touch) : (trans ? trans->position() : engine::Vector3());
  // Counts from when the finger went down, not from when the drag began, so IsDragging measures
  // the whole touch.
  f.startTime = touch != nullptr ? touch->StartTime : engine::Time::time();
  _touches.push_back(std::move(f));
}

bool KitchenMonsterDrag::IsDragging() const {
  // The oldest remaining finger decides. A touch no longer than the tap time doesn't count as a
  // drag.
  return !_touches.empty() && engine::Time::time() - _touches.front().startTime > STTouch::timeForTap;
}

void KitchenMonsterDrag::RefreshPositions() {
  for (Finger& f : _touches) {
    // A finger whose touch is gone keeps its last position, which Release may still need.
    if (STTouch* t = f.touch.Get()) f.position = TouchToPosition(*t);
  }
}

engine::Vector3 KitchenMonsterDrag::TouchCombinedPos() const {
  if (_touches.empty()) return {};
  engine::Vector3 p = _touches.front().position;
  // Each further finger pulls the point halfway to itself. Fingers at 0 and 4 give 2, and a third
  // at 10 gives 6, so later fingers weigh more than in a plain average.
  for (std::size_t i = 1; i < _touches.size(); ++i) p = p + (_touches[i].position - p) * 0.5f;
  return p;
}

void KitchenMonsterDrag::Tick() {
  const float dt = engine::Time::deltaTime();
  const bool multi = _touches.size() >= 2;
  // Takes a tenth of a second to go fully in or out, so a second finger doesn't make the target
  // jump.
  _multiTouchWeight = engine::Mathf::MoveTowards(_multiTouchWeight, multi ? 1.0f : 0.0f, 10.0f * dt);
  _lerpBackTime = multi ? 0.0f : std::min(_lerpBackTime + dt, 0.2f);
}

void KitchenMonsterDrag::FixedTick() {
  if (_touches.empty()) return;
  RefreshPositions();
  _targetDragPos = TouchCombinedPos();
}

engine::Vector3 KitchenMonsterDrag::LimitDraggerPosition(engine::Vector3 p) const {
  // Weight 0 leaves the dragger where it is and weight 1 puts it on the combined point. From 0
  // towards 2, a weight of 0.5 gives 1.
  return p + (_targetDragPos - p) * engine::Mathf::Clamp01(_multiTouchWeight);
}

void KitchenMonsterDrag::CountTap() {
  const float now = engine::Time::time();
  // Measured from release to release. The finger being lifted is still in the list, so a size of 2
  // means another one is down and the count starts again at 1.
  if (_touches.size() < 2 && now - _lastTapTime < STTouch::timeForTap * DOUBLE_TAP_FACTOR) {
    ++_tapCount;
    // The count isn't cleared here, so a third quick release calls DoubleTap again.
    if (_tapCount > 1 && monster) monster->DoubleTap();
  } else {
    _tapCount = 1;
  }
  _lastTapTime = now;
}

void KitchenMonsterDrag::Release(ObjectDragger* objectDragger) {
  KitchenNodeMonster* node = monster.Get();
  auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Finger& f) { return f.dragger == objectDragger; });
  if (it == _touches.end()) return;
  RefreshPositions();
  if (_touches.size() >= 2) {
    // Points from the lifted finger to the combined point. Fingers at 0 and 1, lifting the one at
    // 1, give -0.5, and with the default releaseForce an impulse of -250.
    const engine::Vector3 d = TouchCombinedPos() - it->position;
    if (d.Magnitude() > FLING_MIN_DISTANCE) {
      // The fling drops the remaining finger as well. When that one lifts later, Release finds no
      // record and returns.
      _touches.clear();
      if (node != nullptr && node->dragJoint() != nullptr) node->dragJoint()->SetEnabled(false);
      if (node != nullptr && node->rigidbody() != nullptr) {
        node->rigidbody()->AddForce(engine::Vector2(d.x, d.y) * releaseForce, engine::ForceMode2D::Impulse);
      }
      return;
    }
    // Too close together for a fling, so the joint stays enabled for the finger that remains.
    _touches.erase(it);
    return;
  }
  if (node != nullptr && node->dragJoint() != nullptr) node->dragJoint()->SetEnabled(false);
  _touches.erase(it);
}

void KitchenMonsterDrag::OnDragEnd(ObjectDragger* objectDragger) {
  // Must come before Release, because it needs the number of fingers including this one.
  CountTap();
  Release(objectDragger);
}

// ---- sticker ----

void KitchenMonsterSticker::Setup() {
  KitchenNodeMonster* node = monster.Get();
  engine::FrictionJoint2D* joint = node != nullptr ? node->stickyJoint() : nullptr;
  if (joint == nullptr) return;
  joint->SetEnableCollision(true);
  // Keeps the joint from choosing its own anchor, since OnStickyStart sets the contact point.
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetMaxForce(1000.0f);
  joint->SetMaxTorque(1000.0f);
}

void KitchenMonsterSticker::Hit(const engine::Collision2D& collision) {
  KitchenNodeMonster* node = monster.Get();
  engine::GameObject* other = collision.gameObject();
  if (node == nullptr || other == nullptr || collision.contactCount < 1) return;
  // The mask holds one bit per layer, so layer 3 is tested against 8. The & 31 keeps the shift
  // within 32 bits.
  if ((node->stickyMask & (1 << (other->layer() & 31))) == 0) return;
  OnStickyStart(collision.contacts[0].point, collision.relativeVelocity.Magnitude());
}

void KitchenMonsterSticker::OnStickyStart(engine::Vector2 point, float speed) {
  KitchenNodeMonster* node = monster.Get();
  if (node == nullptr || node->stickyJoint() == nullptr || node->rigidbody() == nullptr) return;
  _isSticking = true;
  // Points from the surface to the body, and is kept so that OnStickyEnd can push the node away
  // from it.
  _stickDir = (node->rigidbody()->position() - point).Normalized();
  node->rigidbody()->SetVelocity({0.0f, 0.0f});
  engine::FrictionJoint2D* joint = node->stickyJoint();
  joint->SetConnectedAnchor(point);
  // The impact speed sets the starting grip, which Tick then uses as the upper end of its blend.
  _startStickyness = node->initialStickForceToVelocity.Evaluate(speed);
  joint->SetMaxForce(_startStickyness);
  joint->SetEnabled(true);
}

float KitchenMonsterSticker::DistanceToStickyPoint() const {
  const KitchenNodeMonster* node = monster.Get();
  // Missing parts give a distance of 0, which is below the default breakDistance.
  if (node == nullptr || node->stickyJoint() == nullptr || node->rigidbody() == nullptr) return 0.0f;
  return (node->stickyJoint()->connectedAnchor() - node->rigidbody()->position()).Magnitude();
}

void KitchenMonsterSticker::Tick() {
  if (!_isSticking) return;
  KitchenNodeMonster* node = monster.Get();
  if (node == nullptr || node->stickyJoint() == nullptr) return;
  const float d = DistanceToStickyPoint();
  if (d >= breakDistance) {
    OnStickyEnd();
    return;
  }
  // A curve value of 0 gives minStickyForce and 1 gives the starting grip.
  node->stickyJoint()->SetMaxForce(
      engine::Mathf::Lerp(minStickyForce, _startStickyness, node->stickyForceToDistance.Evaluate(d)));
}

void KitchenMonsterSticker::OnStickyEnd() {
  // The joint is disabled first so that its friction doesn't hold back the push. Calling UnStick
  // alone lets go without a push.
  UnStick();
  KitchenNodeMonster* node = monster.Get();
  if (node != nullptr && node->rigidbody() != nullptr) {
    node->rigidbody()->AddForce(_stickDir * releaseForce, engine::ForceMode2D::Impulse);
  }
}

void KitchenMonsterSticker::UnStick() {
  KitchenNodeMonster* node = monster.Get();
  if (node != nullptr && node->stickyJoint() != nullptr) node->stickyJoint()->SetEnabled(false);
  _isSticking = false;
}

}  // namespace zanthe
