/*
 * Handles one thing that can be dragged, dropped and held by tentacles in the kitchen, whether a
 * plain toy or the toy side of a node. Holds are kept in parallel lists of joints, tentacles and
 * holder nodes, filled by ConnectToJoint and emptied singly by ReleaseFromJoint or all at once by
 * DisconnectFromJoints; both then reset the group and have the manager update the old one.
 * Releases of a drag are counted as taps that toggle motors or break all holds. Tick watches for
 * grabs that have stopped and for speed high enough to play a swoosh.
 */
#include "rooms/kitchen/kitchen_toy.h"
#include "rooms/kitchen/kitchen_toy_dispenser.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics2d/hinge_joint2d.h"
#include "engine/physics2d/wheel_joint2d.h"
#include "framework/util/utils.h"
#include "kits/audio/audio_manager.h"
#include "kits/touch/st_touch.h"
#include "platform/tracking.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_monster_tentacle.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_node_monster_manager.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/kitchen/kitchen_toys_manager.h"

namespace zanthe {

namespace {

// Two thresholds keep one throw from sounding repeatedly: a toy at speed 25 plays once, stays
// silent while it slows to 10 or speeds up again, and is ready anew only at speed 1 or less.
constexpr float kSwooshSpeed = 20.0f;
constexpr float kSwooshRearm = 1.0f;
constexpr float kReleaseSwooshSpeed = 3.0f;
constexpr float kCollisionSoundGap = 0.1f;
constexpr float kPushAway = -100.0f;

KitchenNodeMonsterManager* NodeManager() {
  Kitchen* kitchen = Kitchen::Current();
  return kitchen != nullptr ? kitchen->nodeManager.Get() : nullptr;
}

engine::Vector2 Position2D(const engine::Transform* t) { return {t->position().x, t->position().y}; }

}  // namespace

void KitchenToy::Setup() {
  _rigidbody = gameObject()->GetComponent<engine::Rigidbody2D>();
  if (Kitchen* kitchen = Kitchen::Current()) _toyManager = kitchen->toyManager;
  if (_rigidbody && (centerOfMassOffset.x != 0.0f || centerOfMassOffset.y != 0.0f)) {
    _rigidbody->SetCenterOfMass(_rigidbody->centerOfMass() + centerOfMassOffset);
  }
  FillSoundsFromBank();
  _setUp = true;
}

void KitchenToy::FillSoundsFromBank() {
  KitchenAudioHub* bank = dynamic_cast<KitchenAudioHub*>(SceneAudioHub::current());
  if (bank == nullptr) return;
  const KitchenMonsterCollisionCharacteristic* c = bank->GetCollisionCharacteristic(collisionType);
  if (c == nullptr) return;
  // Only empty slots are filled, so a sound authored on the toy wins over the bank's.
  if (!collisionSoundEffect) collisionSoundEffect = c->collisionEffect;
  if (!pickUpSoundEffect) pickUpSoundEffect = c->pickupEffect;
  if (!releaseSoundEffect) releaseSoundEffect = c->releaseEffect;
}

void KitchenToy::LateSetup() {
  if (!_collider) FindColliders();
  _tapCount = 0;
  _lastTapTime = std::numeric_limits<float>::max();
  Kitchen* kitchen = Kitchen::Current();
  if (isDispensible && !IsNode() && kitchen != nullptr && kitchen->toyDispenser) kitchen->toyDispenser->Register(this);
}

// Rebuilds the list that EnableColliders works on. Destroyed colliders are skipped because a shape
// change destroys the old one and this search may follow at once.
void KitchenToy::FindColliders() {
  _colliders.clear();
  for (engine::Collider2D* c : gameObject()->GetComponentsInChildren<engine::Collider2D>()) {
    if (!c->IsDestroyed()) _colliders.push_back(c);
  }
  _collider = _colliders.empty() ? nullptr : _colliders.front().Get();
}

void KitchenToy::OnShapeChange() { FindColliders(); }

void KitchenToy::EnableColliders(bool enable) {
  for (auto& c : _colliders) {
    if (c) c->SetEnabled(enable);
  }
}

void KitchenToy::OnEnable() {
  MasterBehaviour::OnEnable();
}

// Guarded by _setUp because the release uses the rigidbody, which Setup looks up.
void KitchenToy::OnDisable() {
  if (_setUp) DisconnectFromJoints();
  MasterBehaviour::OnDisable();
}

void KitchenToy::Tick() {
  const float dt = engine::Time::deltaTime();
  if (_releaseTimer >= 0.0f) _releaseTimer -= dt;
  // GrabTick raises _isGrabbingTarget and each Tick lowers it, so a Tick with no GrabTick since
  // the last one ends the grab. OnGrabEnd comes first, as it passes on _grabbingToy, which is
  // cleared right after.
  if (_isGrabbing && !_isGrabbingTarget) {
    OnGrabEnd();
    _grabbingToy = nullptr;
    _isGrabbing = false;
  }
  _isGrabbingTarget = false;
  if (_rigidbody) {
    const float speed = _rigidbody->velocity().Magnitude();
    if (_swooshTriggered) {
      _swooshTriggered = speed > kSwooshRearm;
    } else if (speed > kSwooshSpeed) {
      _swooshTriggered = true;
      PlaySwoosh();
    }
  }
}

void KitchenToy::PlaySwoosh() {
  KitchenAudioHub* bank = AudioHub::kitchen.Get();
  if (bank == nullptr || !_rigidbody) return;
  const float pitch = engine::Mathf::Lerp(1.0f, Utils::ComputeNotePitch(4), _rigidbody->velocity().x);
  AudioManager::PlayEffect(bank->swooshEffect.Get(), transform()->position(), AudioManager::kDefaultVolume, pitch);
}

void KitchenToy::ConnectToJoint(engine::Joint2D* joint, KitchenNodeMonster* holder, KitchenMonsterTentacle* tentacle) {
  if (joint == nullptr) return;
  // ReleaseFromJoint finds a tentacle's position and uses it as the index into the nodes and
  // joints, so the three lists must keep the same order.
  _joints.push_back(joint);
  joint->SetConnectedBody(_rigidbody.Get());
  const bool listed = std::any_of(connectedTentacles.begin(), connectedTentacles.end(),
                                  [&](const auto& t) { return t.Get() == tentacle; });
  if (!listed) {
    connectedNodes.push_back(holder);
    connectedTentacles.push_back(tentacle);
  }
}

void KitchenToy::ReleaseFromJoint(KitchenNodeMonster* holder, KitchenMonsterTentacle* tentacle, bool pulled) {
  auto it = std::find_if(connectedTentacles.begin(), connectedTentacles.end(),
                         [&](const auto& t) { return t.Get() == tentacle; });
  if (it != connectedTentacles.end() && tentacle != nullptr) {
    const auto k = static_cast<std::size_t>(it - connectedTentacles.begin());
    tentacle->ReleaseToy();
    connectedTentacles.erase(connectedTentacles.begin() + static_cast<std::ptrdiff_t>(k));
    if (k < connectedNodes.size()) connectedNodes.erase(connectedNodes.begin() + static_cast<std::ptrdiff_t>(k));
    if (k < _joints.size()) {
      if (engine::Joint2D* j = _joints[k].Get()) {
        j->SetEnabled(false);
        engine::Object::Destroy(j);
      }
      _joints.erase(_joints.begin() + static_cast<std::ptrdiff_t>(k));
    }
    _releaseTimer = RELEASE_BLOCK_TIME;
    // Kept before group is overwritten, so the manager can update the group the toy has left. A
    // node falls back to its own group, a plain toy to none.
    const GroupRef previous = group;
    group = node ? node->group : nullptr;
    engine::Debug::Log("kitchen: '" + (holder != nullptr ? holder->gameObject()->name() : std::string("?")) +
                       "' lets go of '" + gameObject()->name() + "'");
    SplitPreviousGroup(previous);
  }
  if (pulled) OnToyImpact(true);
}

void KitchenToy::SplitPreviousGroup(const GroupRef& previous) {
  KitchenNodeMonsterManager* manager = NodeManager();
  if (manager != nullptr && previous) {
    manager->UpdateGroup(previous);
    engine::Debug::Log("kitchen: groups " + manager->Describe());
  }
}

void KitchenToy::DisconnectFromJoints() {
  if (_joints.empty() && connectedTentacles.empty()) return;
  const engine::Vector2 at = Position2D(transform());
  // Starts as up, so a toy with no live joint still gets a direction. With the toy at (3, 0) and
  // one joint at (0, 0), d becomes (3, 1), and a speed of 10 to 20 is added along about (0.95,
  // 0.32).
  engine::Vector2 d{0.0f, 1.0f};
  // Each list is copied and cleared before its entries are let go, so a call back into this toy
  // does not find the same holds again.
  const auto joints = _joints;
  _joints.clear();
  for (const auto& handle : joints) {
    engine::Joint2D* joint = handle.Get();
    if (joint == nullptr) continue;
    const engine::Vector2 h = Position2D(joint->transform());
    d = d + (at - h);
    if (auto* body = joint->gameObject()->GetComponent<engine::Rigidbody2D>()) {
      // The negative factor turns the offset round, so the holder is driven away from the toy: for
      // an offset of (3, 0) the impulse is (-300, 0).
      body->AddForceAtPosition((at - h) * kPushAway, at, engine::ForceMode2D::Impulse);
    }
    joint->SetEnabled(false);
    engine::Object::Destroy(joint);
  }
  const auto tentacles = connectedTentacles;
  connectedTentacles.clear();
  connectedNodes.clear();
  for (const auto& t : tentacles) {
    if (t) t->ReleaseToy();
  }
  if (_rigidbody) {
    const engine::Vector2 u = d.Normalized();
    const float r = engine::Random::Range(10.0f, 20.0f);
    _rigidbody->SetVelocity(_rigidbody->velocity() + u * r);
    _rigidbody->SetAngularVelocity(_rigidbody->angularVelocity() +
                                   engine::Mathf::Sign(u.x * r) * engine::Random::Range(10.0f, 20.0f));
  }
  const GroupRef previous = group;
  group = node ? node->group : nullptr;
  _releaseTimer = RELEASE_BLOCK_TIME;
  engine::Debug::Log("kitchen: every hold on '" + gameObject()->name() + "' lets go");
  SplitPreviousGroup(previous);
}

// Must be called between every two Ticks for as long as the grab lasts; a new target restarts the
// grabbing time.
void KitchenToy::GrabTick(KitchenToy* other) {
  _isGrabbingTarget = true;
  if (other != _grabbingToy.Get()) {
    _grabbingToy = other;
    _isGrabbing = true;
    _grabbingTime = 0.0f;
    OnGrabStart();
  }
  _grabbingTime += engine::Time::deltaTime();
}

void KitchenToy::OnGrabStart() {
  if (node) node->OnGrabStart(_grabbingToy.Get());
}

void KitchenToy::OnGrabEnd() {
  if (node) node->OnGrabEnd(_grabbingToy.Get());
}

bool KitchenToy::HasTouch() const {
  TouchWalk walk;
  return HasTouch(walk);
}

bool KitchenToy::HasTouch(TouchWalk& walk) const { return _hasTouch || (node && node->HasTouch(walk)); }

// Asks whether something other than the given tentacle pulls: a touch counts, and so does any
// other connected tentacle that reports its node pulled.
bool KitchenToy::IsPulledBy(const KitchenMonsterTentacle* tentacle) const {
  if (HasTouch()) return true;
  for (const auto& t : connectedTentacles) {
    if (t && t.Get() != tentacle && t->IsNodePulled()) return true;
  }
  return false;
}

bool KitchenToy::IsAvailableForRecycling() const {
  // A toy that is touched, grabbing or part of a group is kept, and nodes are never offered.
  return isDispensible && !HasTouch() && !_isGrabbing && !_isGrabbingTarget && !group && !IsNode();
}

void KitchenToy::OnImpactToyGroupGroup() {
  OnToyImpact(false);
  if (!group) return;
  // A copy, so the loop stays valid if an impact changes the group's member list.
  const auto members = group->monsterNodes;
  for (const auto& n : members) {
    if (!n) continue;
    for (const auto& t : n->tentacles) {
      if (t && t->GetGrabbedToy() != nullptr) t->GetGrabbedToy()->OnToyImpact(false);
    }
  }
}

void KitchenToy::OnDragStart(engine::Vector3, ObjectDragger*) {
  _dragJoint = gameObject()->GetComponent<engine::TargetJoint2D>();
  // Saved before the node check, because OnDragEnd restores the frequency for nodes as well.
  if (_dragJoint) _originalFrequency = _dragJoint->frequency();
  if (IsNode()) return;
  _hasTouch = true;
  if (pickUpSoundEffect) AudioManager::PlayEffect(pickUpSoundEffect.Get(), transform()->position());
}

void KitchenToy::OnDragUpdate(engine::Vector3, ObjectDragger*) {
  if (!_dragJoint) return;
  KitchenNodeMonsterManager* manager = NodeManager();
  // A room without the curve drags at the authored stiffness rather than not at all.
  const bool scaled = group && manager != nullptr && manager->weightToFrequencyMultiplierCurve.length() > 0;
  const float factor = scaled ? manager->weightToFrequencyMultiplierCurve.Evaluate(group->liftingWeight) : 1.0f;
  // Scales the saved frequency, not the current one, so repeated updates do not compound: 5 with a
  // factor of 0.4 gives 2 each time.
  _dragJoint->SetFrequency(_originalFrequency * factor);
}

void KitchenToy::OnDragEnd(engine::Vector3, ObjectDragger*) {
  if (_dragJoint) _dragJoint->SetFrequency(_originalFrequency);
  if (_rigidbody && _rigidbody->velocity().Magnitude() > kReleaseSwooshSpeed) PlaySwoosh();
  if (!IsNode()) {
    _hasTouch = false;
    if (releaseSoundEffect) {
      const float pitch = toyShape == ToyShapeEnum::Ukelele ? Utils::ComputeNotePitch(engine::Random::Range(0, 4))
                                                             : AudioManager::kAssetPitch;
      AudioManager::PlayEffect(releaseSoundEffect.Get(), transform()->position(), AudioManager::kDefaultVolume, pitch);
    }
    const float now = engine::Time::time();
    // Time is measured between releases. If the window were 0.3 s, a release at 5.0 after a long
    // pause would toggle the motors and set the count to 1, and one at 5.2 would raise it to 2 and
    // drop every hold.
    if (now - _lastTapTime < DOUBLE_TAP_TIME()) {
      ++_tapCount;
      if (_tapCount > 1) DisconnectFromJoints();
    } else {
      _tapCount = 1;
      ToggleJoints();
    }
    _lastTapTime = now;
  }
  CountTouch();
}

float KitchenToy::DOUBLE_TAP_TIME() { return STTouch::timeForTap * 1.5f; }

void KitchenToy::ToggleJoints() {
  // A wheel's motor is reversed and a hinge's is switched on or off; switching a hinge off also
  // halves the toy's spin. Other joint types and dead handles match neither cast.
  for (const auto& handle : _joints) {
    engine::Joint2D* joint = handle.Get();
    if (auto* wheel = dynamic_cast<engine::WheelJoint2D*>(joint)) {
      engine::JointMotor2D m = wheel->motor();
      m.motorSpeed = -m.motorSpeed;
      wheel->SetMotor(m);
    } else if (auto* hinge = dynamic_cast<engine::HingeJoint2D*>(joint)) {
      hinge->SetUseMotor(!hinge->useMotor());
      if (!hinge->useMotor() && _rigidbody) _rigidbody->SetAngularVelocity(_rigidbody->angularVelocity() * 0.5f);
    }
  }
}

void KitchenToy::CountTouch() const {
  if (toyShape == ToyShapeEnum::None) return;
  // The feature numbers follow the analytics table, not the shape order.
  static constexpr int kFeature[] = {-1, 15, 17, 18, 19, 20, 21, 22, 23, 24, 16, 25,
                                     29, 37, 26, 27, 28, 30, 32, 33, 31, 34, 35, 36};
  // The shape's numeric value is the index, so a new shape needs an entry at its own place; a
  // shape beyond the table is not counted.
  const auto index = static_cast<std::size_t>(toyShape);
  if (index >= std::size(kFeature)) return;
  Tracking::CatchTouches(static_cast<Tracking::FeatureTouches>(kFeature[index]));
}

void KitchenToy::OnCollisionEnter2D(const engine::Collision2D& collision) {
  PlayCollisionSound(collision);
}

void KitchenToy::PlayCollisionSound(const engine::Collision2D& collision) {
  if (IsNode() || !collisionSoundEffect || !_toyManager) return;
  engine::GameObject* other = collision.gameObject();
  if (other != nullptr && other->GetComponent<KitchenNodeMonster>() != nullptr) return;
  const float speed = collision.relativeVelocity.Magnitude();
  const float volume = _toyManager->soundToVelocityCurve.Evaluate(speed) * collisionSoundEffect->BaseVolume;
  const float now = engine::Time::time();
  // A silent hit does not touch the timer. After a sound at 2.00 s, a hit at 2.05 is dropped and
  // one at 2.15 plays, as the gap runs from the last sound played.
  if (volume <= 0.0f || now - _lastSoundEffectTriggerTime <= kCollisionSoundGap) return;
  _lastSoundEffectTriggerTime = now;
  _toyManager->PlayLimitedCollisionEffect(collisionSoundEffect.Get(), volume, transform()->position());
}

}  // namespace zanthe
