/*
 * Steers a node's pupils: in the late tick a list of rules runs, and the first point found goes to
 * the registered eyes. Pull and grab events only store transforms and a time, which the rules read
 * later; touches, drags, body velocity and the group are polled by the rules themselves. Each rule
 * keeps its own timers, while the two random delays rolled in Init are shared between several of
 * them. The group rule also reaches into another node, so that the chosen partner looks back.
 */
#include "rooms/kitchen/kitchen_monster_look_at.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/physics2d/rigidbody2d.h"
#include "kits/drag/object_dragger.h"
#include "kits/drag/touch_controller.h"
#include "rooms/kitchen/kitchen_all.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_node_monster_manager.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/kitchen/kitchen_toy.h"

namespace zanthe {

namespace {

// Seconds of extra delay per unit of distance, so a tap 4 units away is noticed 0.2 s later than
// one on the node.
constexpr float kTapDistanceDelay = 0.05f;
constexpr float kFingerReach = 0.5f;

// Ignores z, so a difference in depth between a touch point and the node does not count as
// distance.
float Distance2D(engine::Vector3 a, engine::Vector3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

engine::Transform* TransformOf(KitchenToy* toy) { return toy != nullptr ? toy->transform() : nullptr; }

}  // namespace

// The delays are rolled once here and then stay fixed, so a node keeps the same reaction time.
// Until this runs, the defaults of 0 and 0.2 apply.
void KitchenMonsterLookAt::Init() {
  KitchenMonsterSubComponent::Init();
  randomDelaySmall = engine::Random::Range(0.0f, 0.6f);
  randomDelayLarge = engine::Random::Range(0.2f, 0.8f);
}

// eyesLookAtOffset is passed by value at this moment: changing it later affects only eyes
// registered afterwards. Adding an eye can move the others in memory, so keep no pointers into
// eyes() across this call.
void KitchenMonsterLookAt::RegisterEye(engine::Transform* white, engine::Transform* pupil) {
  _eyes.emplace_back(white, pupil, eyesLookAtOffset, LOOK_AT_SPEED, true, false);
}

// The first toy seen stays the target until its own pull ends; updates from a second toy pulling
// meanwhile are ignored. OnPullStart comes through here too.
void KitchenMonsterLookAt::OnPullUpdate(const PulledInfo& info) {
  if (!_pullToyTransform) _pullToyTransform = TransformOf(info.pulledToy.Get());
}

void KitchenMonsterLookAt::OnPullEnd(const PulledInfo& info) {
  // Only the end of the remembered pull clears it, so the end of another toy's pull leaves the
  // gaze alone.
  if (_pullToyTransform && _pullToyTransform.Get() == TransformOf(info.pulledToy.Get())) _pullToyTransform = nullptr;
}

// A newer grab replaces the older one and restarts GRAB_DELAY. The end of the older grab then no
// longer matches in OnGrabEnd and changes nothing.
void KitchenMonsterLookAt::OnGrabStart(KitchenToy* toy) {
  _grabbingToyTransform = TransformOf(toy);
  _grabbingToyTimestamp = engine::Time::time();
}

void KitchenMonsterLookAt::OnGrabEnd(KitchenToy* toy) {
  if (_grabbingToyTransform && _grabbingToyTransform.Get() == TransformOf(toy)) _grabbingToyTransform = nullptr;
}

// Called by a partner that has just begun to look at this node. It replaces any wait in progress
// with a short one aimed at the caller, but does not interrupt a look already under way.
void KitchenMonsterLookAt::LookAtEachOtherInGroup(KitchenNodeMonster* node) {
  if (_groupIsLooking) return;
  _groupLookAtNode = node;
  _groupIsWaiting = true;
  _groupIsLooking = false;
  // This comes to 0.4 to 1.0 s, while the caller's own look lasts at least 2.2 s, so the two looks
  // overlap. When this node then calls back, the caller is still looking and returns early, which
  // ends the exchange.
  _groupWaitTime = randomDelaySmall + GROUP_LOOKEDAT_DELAY;
  _groupWaitTimeStamp = engine::Time::time();
}

// The last member of the list is never drawn.
KitchenNodeMonster* KitchenMonsterLookAt::GetRandomTransformFromGroup() const {
  KitchenNodeMonster* self = monster.Get();
  if (self == nullptr || !self->group || self->group->monsterNodes.size() < 2) return nullptr;
  const auto& members = self->group->monsterNodes;
  KitchenNodeMonster* pick = members[engine::Random::Range(0, static_cast<int>(members.size()) - 1)].Get();
  // A node that draws itself gets null. GroupRule then stays in its waiting state and draws again
  // on the next frame.
  return pick == self ? nullptr : pick;
}

// Falls back to the world origin when there is no node, so the rules can measure distances without
// a check of their own.
engine::Vector3 KitchenMonsterLookAt::NodePosition() const {
  const KitchenNodeMonster* node = monster.Get();
  return node != nullptr ? node->transform()->position() : engine::Vector3::Zero();
}

void KitchenMonsterLookAt::LateTick() {
  // At the big monster neither the eyes nor _lastLookAt are updated from here, so lastLookAt()
  // keeps the point of the last tick that ran.
  if (_atBigMonster) return;
  _lastLookAt = FindLookAt();
  // The zero vector is only a filler: the flag passed next to it tells the eyes whether there is a
  // target.
  const engine::Vector3 point = _lastLookAt.value_or(engine::Vector3::Zero());
  for (KitchenMonsterEye& eye : _eyes) eye.Update(point, _lastLookAt.has_value());
}

// Every rule runs every frame, so each keeps its timers whether or not it wins.
std::optional<engine::Vector3> KitchenMonsterLookAt::FindLookAt() {
  const float now = engine::Time::time();
  std::optional<engine::Vector3> pick = PullRule();
  // The argument is evaluated before the call, so the rule has run and moved its timers even when
  // pick is already set and its point is dropped. Short-circuiting here would stop those timers.
  const auto take = [&pick](std::optional<engine::Vector3> p) {
    if (!pick) pick = p;
  };
  take(GrabRule(now));
  take(TapRule(now));
  const KitchenNodeMonster* node = monster.Get();
  // A dragged node looks along its own motion before it looks at other dragged objects; for the
  // rest the order is the reverse. Running the rule twice in one frame is harmless to its timers,
  // as both calls get the same now.
  if (node != nullptr && node->IsDragging()) take(VelocityRule(now));
  take(DragRule(now));
  take(VelocityRule(now));
  take(FingerRule(now));
  take(GroupRule(now));
  return pick;
}

std::optional<engine::Vector3> KitchenMonsterLookAt::PullRule() const {
  if (const engine::Transform* t = _pullToyTransform.Get()) return t->position();
  return std::nullopt;
}

// The wait counts from OnGrabStart, so a toy let go within 0.2 s never draws the eyes.
std::optional<engine::Vector3> KitchenMonsterLookAt::GrabRule(float now) const {
  const engine::Transform* t = _grabbingToyTransform.Get();
  if (t != nullptr && now - _grabbingToyTimestamp >= GRAB_DELAY) return t->position();
  return std::nullopt;
}

// Works in two stages: a released tap is first stored as a candidate, then becomes the point to
// look at once its delay is over. A new tap during the delay replaces the candidate and restarts
// the clock, while an older accepted tap goes on being looked at.
std::optional<engine::Vector3> KitchenMonsterLookAt::TapRule(float now) {
  const KitchenNodeMonster* node = monster.Get();
  const KitchenNodeMonsterManager* manager = node != nullptr ? node->nodeManager() : nullptr;
  if (const auto* tc = manager != nullptr ? manager->touchController : nullptr; tc != nullptr && tc->IsCurrent()) {
    for (std::size_t i = 0; i < tc->touches.size() && i < tc->touchPositions.size(); ++i) {
      const STTouch* touch = tc->touches[i];
      if (touch == nullptr || touch->State != STTouchState::Release || !touch->Tapped() || touch->Used) continue;
      _potensialTap = true;
      _potensialTapLocation = tc->touchPositions[i];
      _potensialTapTimestamp = now;
    }
  }
  const engine::Vector3 at = NodePosition();
  // With randomDelaySmall at 0.3 and a tap 4 units away, the wait is 0.3 + 0.2 + 0.01 = 0.51 s, so
  // nearer nodes tend to react first.
  if (_potensialTap &&
      now - _potensialTapTimestamp > randomDelaySmall + Distance2D(_potensialTapLocation, at) * kTapDistanceDelay + TAP_DELEAY) {
    _potensialTap = false;
    _tap = true;
    _tapLocation = _potensialTapLocation;
    _tapTimestamp = now;
  }
  if (!_tap) return std::nullopt;
  if (now - _tapTimestamp < TAP_TIME) return _tapLocation;
  if (now - _tapTimestamp > TAP_TIME + randomDelayLarge) _tap = false;
  return std::nullopt;
}

// Another object dragged nearby catches the eye a little later, and holds it a while after.
std::optional<engine::Vector3> KitchenMonsterLookAt::DragRule(float now) {
  const KitchenNodeMonster* self = monster.Get();
  Kitchen* kitchen = Kitchen::Current();
  const TouchController* tc = kitchen != nullptr ? kitchen->touchController.Get() : nullptr;
  const ObjectDragger* dragger = tc != nullptr ? tc->GetMostRecentObjectDragger() : nullptr;
  engine::Transform* dragged = dragger != nullptr && dragger->IsUsed() ? dragger->GetDragableTransform() : nullptr;
  const engine::Vector3 at = NodePosition();
  // The node's own transform is excluded, otherwise a dragged node would take an interest in
  // itself.
  if (dragged != nullptr && self != nullptr && dragged != self->transform()) {
    if (dragged != _currentDragTransform.Get() && dragged != _potensialDragTransform.Get() &&
        (dragged->position() - at).Magnitude() < DRAG_INTEREST_RADIUS) {
      _potensialDragTransform = dragged;
      _dragPickupTimestamp = now;
    }
    // Refreshed on every frame of a drag, so once the drag stops it holds the moment of release,
    // from which the look's remaining time is counted.
    _dragReleaseTimestamp = now;
  }
  if (const engine::Transform* p = _potensialDragTransform.Get()) {
    const float distance = (p->position() - at).Magnitude();
    // The distance is measured anew each frame and adds up to about a second within the radius. At
    // 3 units with randomDelaySmall 0.2 the wait is 0.2 + 0.5 + 0.4 = 1.1 s.
    if (now - _dragPickupTimestamp > randomDelaySmall + distance / DRAG_INTEREST_RADIUS + DRAG_INTEREST_DELAY) {
      _currentDragTransform = _potensialDragTransform;
      _potensialDragTransform = nullptr;
    }
  }
  const engine::Transform* current = _currentDragTransform.Get();
  if (current == nullptr) return std::nullopt;
  // After the release the eyes follow the object for another 2.2 to 2.8 s, wherever it goes, as
  // the radius is checked only at pickup.
  if (now - _dragReleaseTimestamp < randomDelayLarge + DRAG_INTEREST_TIME) return current->position();
  _currentDragTransform = nullptr;
  return std::nullopt;
}

// Only counter-clockwise turning counts as motion.
std::optional<engine::Vector3> KitchenMonsterLookAt::VelocityRule(float now) {
  const KitchenNodeMonster* node = monster.Get();
  const engine::Rigidbody2D* body = node != nullptr ? node->rigidbody() : nullptr;
  if (body == nullptr) return std::nullopt;
  const engine::Vector2 v = body->velocity();
  const float speed = v.Magnitude();
  const bool moving = speed > VELOCITY_THRESHOLD || body->angularVelocity() > VELOCITY_ANGULAR_THRESHOLD;
  if (!moving) {
    _velocityActive = false;
    return std::nullopt;
  }
  // The start time is set only when motion begins, so a single still frame makes the 0.2 s delay
  // start over.
  if (!_velocityActive) _velocityStartTimeStamp = now;
  _velocityActive = true;
  _velocityTimeoutStamp = now;
  if (now - _velocityStartTimeStamp <= VELOCITY_LOOKAT_DELAY || now - _velocityTimeoutStamp >= VELOCITY_LOOKAT_TIME) {
    return std::nullopt;
  }
  // The division is guarded for a body that turns without moving: its direction is zero and the
  // point is the node's own position.
  const engine::Vector2 dir = speed > 0.0f ? v / speed : engine::Vector2{};
  // The point lies at least one unit ahead: speed 0.5 gives 1 unit, speed 3 gives 3.
  const float reach = std::max(1.0f, speed);
  return NodePosition() + engine::Vector3(dir.x * reach, dir.y * reach, 0.0f);
}

std::optional<engine::Vector3> KitchenMonsterLookAt::FingerRule(float now) {
  const KitchenNodeMonster* node = monster.Get();
  const KitchenNodeMonsterManager* manager = node != nullptr ? node->nodeManager() : nullptr;
  const auto* tc = manager != nullptr ? manager->touchController : nullptr;
  if (tc == nullptr) return std::nullopt;
  // The two lists are read in parallel by index, so the shorter one sets the limit. A controller
  // that is not current counts as having no touches, which also ends a tracking in progress.
  const std::size_t count = tc->IsCurrent() ? std::min(tc->touches.size(), tc->touchPositions.size()) : 0;
  // The kept record is only read through this frame's list: one missing from it, reused by
  // another finger or released ends the tracking.
  if (_fingerTrackingTouch != nullptr) {
    bool alive = false;
    for (std::size_t i = 0; i < count; ++i) {
      const STTouch* touch = tc->touches[i];
      if (touch == _fingerTrackingTouch) {
        // The same address may by now hold another finger's touch; the generation stored when
        // tracking began tells them apart.
        alive = touch->Generation == _fingerTrackingGeneration && touch->State != STTouchState::Release;
      }
    }
    if (!alive) {
      _fingerTrackingTouch = nullptr;
      _fingerReleaseTimestamp = now;
    }
  }
  const engine::Vector3 at = NodePosition();
  for (std::size_t i = 0; i < count; ++i) {
    STTouch* touch = tc->touches[i];
    if (touch == nullptr) continue;
    // The reach matters only for starting: once tracked, the finger is followed even after it
    // slides away from the node.
    if (_fingerTrackingTouch == nullptr && touch->State == STTouchState::Hold && !touch->Tapped() &&
        Distance2D(tc->touchPositions[i], at) < kFingerReach) {
      _fingerTrackingTouch = touch;
      _fingerTrackingGeneration = touch->Generation;
      _fingerPutDownTimestamp = now;
    }
    if (touch == _fingerTrackingTouch) _fingerLastLookAtLocation = tc->touchPositions[i];
  }
  if (_fingerTrackingTouch != nullptr && now - _fingerPutDownTimestamp > randomDelaySmall + FINGER_INTEREST_DELAY) {
    return _fingerLastLookAtLocation;
  }
  // The last location is kept, so the eyes linger there for 0.5 s plus the small delay after the
  // finger lifts.
  if (_fingerTrackingTouch == nullptr && now - _fingerReleaseTimestamp < randomDelaySmall + FINGER_INTEREST_TIME) {
    return _fingerLastLookAtLocation;
  }
  return std::nullopt;
}

// Alternates between waiting and looking. A wait started here lasts 4 to 6 s and ends in a random
// partner; one started by LookAtEachOtherInGroup is shorter and already has its partner.
std::optional<engine::Vector3> KitchenMonsterLookAt::GroupRule(float now) {
  KitchenNodeMonster* self = monster.Get();
  // Leaving the group or being left alone in it drops both states, so a later group starts with a
  // fresh wait.
  if (self == nullptr || !self->group || self->group->monsterNodes.size() < 2) {
    _groupIsWaiting = _groupIsLooking = false;
    _groupLookAtNode = nullptr;
    return std::nullopt;
  }
  if (!_groupIsWaiting && !_groupIsLooking) {
    _groupIsWaiting = true;
    _groupWaitTimeStamp = now;
    _groupWaitTime = GROUP_WAIT_MIN_TIME + engine::Random::Range(0.0f, GROUP_WAIT_TIME_RANGE);
  }
  if (_groupIsWaiting && now - _groupWaitTimeStamp > _groupWaitTime) {
    KitchenNodeMonster* partner = _groupLookAtNode ? _groupLookAtNode.Get() : GetRandomTransformFromGroup();
    if (partner != nullptr) {
      _groupLookAtNode = partner;
      _groupLookAtTimeStamp = now;
      _groupIsWaiting = false;
      _groupIsLooking = true;
      // Both flags are set before the partner is told, so this node already counts as looking if
      // the partner calls back.
      if (partner->lookAt != nullptr) partner->lookAt->LookAtEachOtherInGroup(self);
    }
  }
  if (!_groupIsLooking) return std::nullopt;
  const KitchenNodeMonster* partner = _groupLookAtNode.Get();
  if (partner != nullptr && now - _groupLookAtTimeStamp < randomDelayLarge + GROUP_LOOKAT_TIME) {
    return partner->transform()->position();
  }
  // Clearing the partner matters: if it stayed set, the next wait would end in the same node
  // instead of a new draw.
  _groupIsLooking = false;
  _groupLookAtNode = nullptr;
  return std::nullopt;
}

}  // namespace zanthe
