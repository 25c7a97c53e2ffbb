/*
 * Drives one arm that reaches for a collider, grabs a toy through a joint and folds back when it
 * has nothing to hold. Reach and Grab only record the target; LateTick resolves it through
 * TargetTransform, eases the hand towards it, lets go of toys that are too far away, and places or
 * hides the chain. The fold value ties this together: 1 is fully out, 0 is hidden, and an arm that
 * is disappearing is retired once it gets to 0.
 */
#include "rooms/kitchen/kitchen_monster_tentacle.h"
#include "rooms/kitchen/kitchen_all.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/physics2d/fixed_joint2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/spring_joint2d.h"
#include "kits/audio/audio_manager.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_toy.h"

namespace zanthe {

namespace {

// Caps the time step, so after a long hitch an idle arm folds by at most 0.067 in one frame, or
// 0.133 while disappearing.
constexpr float kMaxStep = 1.0f / 15.0f;
constexpr float kArrivedDistance = 0.16f;
// Keeps the divisor in PullingFactor above zero when the toy is grabbed right at the arm's base.
constexpr float kMinGrabDistance = 1e-3f;

// Takes the member pointer rather than the effect, so the slot is read only once the hub is known
// to exist; without a hub nothing plays.
void PlayBankEffect(engine::Handle<SAEffect> KitchenAudioHub::*slot) {
  if (KitchenAudioHub* bank = AudioHub::kitchen.Get()) AudioManager::PlayEffect((bank->*slot).Get(), 0.0f);
}

}  // namespace

// Fades in over 0.1 s and out over 0.05 s. Without animation it jumps to full, whatever hasTarget
// says.
void KitchenMonsterTentacle::GrabbedIndicator::Reach(bool hasTarget, bool animate, float dt) {
  if (!animate) {
    _grabbedWeight = 1.0f;
    return;
  }
  _grabbedWeight = hasTarget ? engine::Mathf::MoveTowards(_grabbedWeight, 1.0f, 10.0f * dt)
                             : engine::Mathf::MoveTowards(_grabbedWeight, 0.0f, 20.0f * dt);
}

// A null target does not erase the last one seen: the arm keeps reaching for it until
// TargetTransform finds it too old or too far away.
void KitchenMonsterTentacle::Reach(engine::Collider2D* target, bool targetIsNode, float keepReachingTargetTime) {
  _keepReachingTargetTime = keepReachingTargetTime;
  _reachOffsetFactor = targetIsNode ? 0.0f : 1.0f;
  if (target != nullptr) {
    _lastSeenTarget = target;
    _lastNonNullTargetTime = engine::Time::time();
  }
}

// The toy must not be null. With animate the hand still has to travel and LateTick notes its
// arrival; without it the arm counts as fully out and holding at once.
void KitchenMonsterTentacle::Grab(KitchenToy* toy, engine::Joint2D* joint, bool animate) {
  _grabbedToy = toy;
  _grabbedJoint = joint;
  _handHasReachedGrabbedToy = !animate;
  auto* spring = dynamic_cast<engine::SpringJoint2D*>(joint);
  // The rest length is recorded here for HardenJoint to restore; -1 marks the kind of joint this
  // is not.
  _jointDistance = spring != nullptr ? spring->distance() : -1.0f;
  auto* fixed = dynamic_cast<engine::FixedJoint2D*>(joint);
  _anchorDistance = fixed != nullptr ? (fixed->connectedAnchor() - fixed->anchor()).Magnitude() : -1.0f;
  _isGrabbingJoint = true;
  _initialGrabDistance = std::max(kMinGrabDistance, (toy->transform()->position() - transform()->position()).Magnitude());
  if (animate) {
    PlayBankEffect(&KitchenAudioHub::slimeBabyArmAttach);
  } else {
    grabbedIndicator.Reach(true, false, 0.0f);
    _foldedLerp = 1.0f;
    Reach(toy->collider(), toy->IsNode(), 0.0f);
  }
}

// Forgets the toy without a sound. TargetTransform uses it when the joint has vanished, ReleaseToy
// for a deliberate release.
void KitchenMonsterTentacle::ClearGrab() {
  _grabbedToy = nullptr;
  _grabbedJoint = nullptr;
  _lastSeenTarget = nullptr;
  _isGrabbingJoint = false;
  _handHasReachedGrabbedToy = false;
}

void KitchenMonsterTentacle::ReleaseToy() {
  ClearGrab();
  PlayBankEffect(&KitchenAudioHub::slimeBabyArmDetach);
}

// Distance relative to that at the grab: grabbed at 2 units and now 3 away gives 1.5. Zero means
// no toy is held.
float KitchenMonsterTentacle::PullingFactor() const {
  const KitchenToy* toy = _grabbedToy.Get();
  if (toy == nullptr) return 0.0f;
  return (transform()->position() - toy->transform()->position()).Magnitude() / _initialGrabDistance;
}

bool KitchenMonsterTentacle::IsPulled() const {
  const KitchenToy* toy = _grabbedToy.Get();
  if (toy == nullptr) return false;
  return toy->IsDragged() || (toy->node && toy->node->HasTouch()) || toy->IsPulledBy(this);
}

void KitchenMonsterTentacle::SoftenJoint(float amount) {
  engine::Joint2D* joint = _grabbedJoint.Get();
  if (auto* spring = dynamic_cast<engine::SpringJoint2D*>(joint)) {
    spring->SetDistance(spring->distance() + amount);
  } else if (auto* fixed = dynamic_cast<engine::FixedJoint2D*>(joint); fixed != nullptr && _anchorDistance >= 0.0f) {
    // Automatic configuration has to be off first, or the engine would work out the connected
    // anchor itself and override the one set below.
    fixed->SetAutoConfigureConnectedAnchor(false);
    const engine::Vector2 dir = (fixed->connectedAnchor() - fixed->anchor()).Normalized();
    fixed->SetConnectedAnchor(fixed->connectedAnchor() + dir * amount);
  }
}

void KitchenMonsterTentacle::HardenJoint() {
  engine::Joint2D* joint = _grabbedJoint.Get();
  if (auto* spring = dynamic_cast<engine::SpringJoint2D*>(joint)) {
    spring->SetDistance(_jointDistance);
  } else if (auto* fixed = dynamic_cast<engine::FixedJoint2D*>(joint); fixed != nullptr && _anchorDistance >= 0.0f) {
    const engine::Vector2 dir = (fixed->connectedAnchor() - fixed->anchor()).Normalized();
    fixed->SetConnectedAnchor(fixed->anchor() + dir * _anchorDistance);
    fixed->SetAutoConfigureConnectedAnchor(true);
  }
}

void KitchenMonsterTentacle::SetGroup(const GroupRef& group) {
  if (KitchenToy* toy = _grabbedToy.Get()) toy->group = group;
}

bool KitchenMonsterTentacle::IsGrabbingObject(const engine::Transform* t) const {
  const KitchenToy* toy = _grabbedToy.Get();
  return toy != nullptr && t != nullptr && toy->transform() == t;
}

bool KitchenMonsterTentacle::HasTouch() const {
  const KitchenToy* toy = _grabbedToy.Get();
  return toy != nullptr && toy->HasTouch();
}

bool KitchenMonsterTentacle::IsNodePulled() const { return node && node->IsDragging(); }

// The arm folds away under the new parent at double speed, and LateTick retires it when done.
// Folding needs TargetTransform to return null, so an arm that still holds a toy stays out.
void KitchenMonsterTentacle::Disappear(engine::Transform* newParent) {
  _isDisappearing = true;
  transform()->SetParent(newParent, true);
  _disappearTime = 0.0f;
  const float far = newParent != nullptr ? transform()->localPosition().SqrMagnitude() : 0.0f;
  // The distance is squared, so the limit is about 2.45 units. Too far from the parent, already
  // folded or without a parent, the arm goes at once.
  if (far > 6.0f || _foldedLerp == 0.0f || newParent == nullptr) Unretain();
}

void KitchenMonsterTentacle::Retain() { gameObject()->SetActive(true); }

void KitchenMonsterTentacle::Unretain() {
  gameObject()->SetActive(false);
  _isDisappearing = false;
  transform()->SetParent(nullptr, true);
}

// The active flag is the whole count, so retaining twice is still undone by one Unretain.
int KitchenMonsterTentacle::GetRetainCount() const { return gameObject()->activeSelf() ? 1 : 0; }

// While a joint is held, the body it connects to is the target. If the joint or body is gone, the
// grab is cleared, and with it the last seen collider, so this call returns null.
engine::Transform* KitchenMonsterTentacle::TargetTransform() {
  if (_isGrabbingJoint) {
    engine::Joint2D* joint = _grabbedJoint.Get();
    engine::Rigidbody2D* body = joint != nullptr ? joint->connectedBody() : nullptr;
    if (body != nullptr) return body->transform();
    ClearGrab();
    _lastNonNullTargetTime = -42.0f;
  }
  engine::Collider2D* seen = _lastSeenTarget.Get();
  if (seen == nullptr) return nullptr;
  const float sinceSeen = engine::Time::time() - _lastNonNullTargetTime;
  const float sqr = (seen->transform()->position() - transform()->position()).SqrMagnitude();
  // An expired target is still returned this one time; the next call finds none and the arm starts
  // to fold.
  if (sinceSeen > _keepReachingTargetTime || sqr > FORGET_DISTANCE_SQR) _lastSeenTarget = nullptr;
  return seen->transform();
}

void KitchenMonsterTentacle::LateTick() {
  const float dt = std::min(engine::Time::deltaTime(), kMaxStep);
  // Runs on the first tick only and brings chain and hand in line with _isVisible, whatever state
  // they were set up in.
  if (!_hidden) {
    _hidden = true;
    if (chain) chain->gameObject()->SetActive(false);
    if (hand) hand->gameObject()->SetActive(false);
    _isVisible = false;
    _foldedLerp = 0.0f;
  }
  const engine::Vector3 base = transform()->position();
  engine::Transform* target = TargetTransform();
  engine::Vector3 aim;
  if (target != nullptr) {
    aim = target->position();
    float factor = _reachOffsetFactor;
    if (factor != 0.0f && _lastSeenTarget) {
      const engine::Vector3 size = _lastSeenTarget->bounds().size();
      // For a roughly square collider the hand stops short of the centre: flat 2 by 2 bounds give
      // 1.41 * 0.7, about 0.99 units. One of 3 by 1 is too elongated and is aimed at in the
      // centre. The check on size.y avoids a division by zero.
      factor = (size.y == 0.0f || std::abs(size.x / size.y - 1.0f) > 0.5f)
                   ? 0.0f
                   : _lastSeenTarget->bounds().extents.Magnitude() * 0.7f * factor;
    } else if (factor != 0.0f) {
      factor *= 0.2f;
    }
    const engine::Vector3 toBase = base - aim;
    if (toBase.SqrMagnitude() > 0.0f) aim = aim + toBase.Normalized() * factor;
    _foldedLerp = 1.0f;
  } else {
    _foldedLerp = engine::Mathf::MoveTowards(_foldedLerp, 0.0f, dt * (_isDisappearing ? 2.0f : 1.0f));
    aim = base + engine::Vector3(0.0f, 0.0f, -0.2f);
  }
  // Until the hand arrives it closes about a third of the gap per frame at 60 frames a second;
  // after that it sticks to the toy without lag.
  _targetPos = _handHasReachedGrabbedToy ? aim : engine::Vector3::Lerp(_targetPos, aim, dt * 20.0f);
  _handReachedToyWeight =
      engine::Mathf::Lerp(_handReachedToyWeight, _handHasReachedGrabbedToy ? 1.0f : 0.0f, dt * 10.0f);
  grabbedIndicator.Reach(target != nullptr, true, dt);
  if (_grabbedToy && !_handHasReachedGrabbedToy && (_targetPos - aim).Magnitude() < kArrivedDistance) {
    _handHasReachedGrabbedToy = true;
  }
  if (_foldedLerp != 0.0f) {
    const float length = (aim - base).Magnitude();
    // Measured to the real aim and not to the eased hand, so a toy can be dropped while the hand
    // is still on its way.
    if (length > MAX_HOLD_DISTANCE && _grabbedToy) {
      KitchenToy* toy = _grabbedToy.Get();
      toy->ReleaseFromJoint(node.Get(), this, false);
    }
    PlaceChain(_targetPos, dt);
  }
  const bool folded = _foldedLerp == 0.0f;
  // Equal values mean a mismatch, such as folded but still visible, so the objects are switched
  // only when the state changes.
  if (folded == _isVisible) {
    _isVisible = !folded;
    if (chain) chain->gameObject()->SetActive(_isVisible);
    if (hand) hand->gameObject()->SetActive(_isVisible);
    if (_isDisappearing && folded) Unretain();
  } else if (_isDisappearing) {
    _disappearTime += engine::Time::deltaTime();
  }
}

// Turns the chain around z and stretches it along x. An offset of (3, 4) gives 53 degrees and
// length 5; half folded, the length is 2.5 and the hand sits at (1.5, 2) from the base, at the
// base's depth.
void KitchenMonsterTentacle::PlaceChain(engine::Vector3 aim, float) {
  const engine::Vector3 base = transform()->position();
  const engine::Vector3 d = aim - base;
  const float length = std::sqrt(d.x * d.x + d.y * d.y) * _foldedLerp;
  const float angle = std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg;
  if (chain) {
    chain->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
    const engine::Vector3 s = chain->localScale();
    // The lower limit keeps the x scale from reaching zero.
    chain->SetLocalScale({std::max(length, 0.01f), s.y, s.z});
  }
  if (hand) hand->SetPosition(base + engine::Vector3(d.x, d.y, 0.0f) * _foldedLerp);
}

}  // namespace zanthe
