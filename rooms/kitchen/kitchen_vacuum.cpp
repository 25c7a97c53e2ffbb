/*
 * Runs a hose in two rhythms. The fixed step ramps a signed speed, pulls or pushes the bodies near
 * the nozzle and carries the held object; the frame step plays the loop, turns the nozzle and lets
 * the held object be drawn in. A drag only sets the state that the ramp follows, so forces fade
 * after release instead of stopping. An object is held from CloggObject until UnCloggObject, and
 * swallowing, dropping and shooting all end in the latter. Init, Setup and LateSetup must have run
 * before the first step.
 */
#include "rooms/kitchen/kitchen_vacuum.h"

#include <cmath>

#include "core/camera/camera_target_controller.h"
#include "core/save/achievements.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "framework/util/animation_curve_extensions.h"
#include "kits/audio/audio_hub.h"
#include "kits/drag/object_dragger.h"
#include "platform/tracking.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_all.h"
#include "rooms/kitchen/kitchen_big_monster.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/kitchen/kitchen_toy.h"
#include "rooms/kitchen/sticky_particles.h"

namespace zanthe {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 XY(const Vector3& v) { return {v.x, v.y}; }
Vector3 XY0(Vector2 v) { return {v.x, v.y, 0.0f}; }

KitchenAudioHub* Bank() { return AudioHub::kitchen.Get(); }

// An index past the end gives null instead of a read out of range: with two sounds listed, a Heavy
// node (index 2) gets none.
SAEffect* At(const std::vector<engine::Handle<SAEffect>>& list, std::size_t i) {
  return i < list.size() ? list[i].Get() : nullptr;
}

// The sound index of a node's kind: 1 for a Sphere, 2 for a Heavy, 0 for anything else.
std::size_t SoundIndex(const KitchenNodeMonster* node) {
  if (node == nullptr) return 0;
  if (node->nodeShape == NodeShapeEnum::Sphere) return 1;
  if (node->nodeShape == NodeShapeEnum::Heavy) return 2;
  return 0;
}

// A collider can sit on a child of its body. The body's object is preferred, because moving its
// transform moves the whole thing and the components are looked up there.
engine::GameObject* ObjectOf(engine::Collider2D* c) {
  engine::Rigidbody2D* body = c->attachedRigidbody();
  return body != nullptr ? body->gameObject() : c->gameObject();
}

}  // namespace

// Each hit in the way halves the force: 0 hits give 1, 1 gives 0.5 and 3 give 0.125.
float KitchenVacuum::GetObjectsBetweenModifier(int n) { return std::pow(0.5f, static_cast<float>(n)); }

KitchenToy* KitchenVacuum::toy() const { return _toy.Get(); }

engine::InstanceId KitchenVacuum::GetToyInstanceID() const { return _toy ? _toy->GetInstanceID() : 0; }

void KitchenVacuum::Init() {
  AttachSubComponent(vacuumHose);
  AttachSubComponent(vaccumSuctionRenderer);
  AttachSubComponent(vacuumParticles);
  _vacuumContactFilter = engine::ContactFilter2D{};
  _vacuumContactFilter.SetLayerMask(vacuumMask);
  // Triggers would otherwise take up places in the small result array that Suck and Blow share.
  _vacuumContactFilter.useTriggers = false;
  _blowContactFilter = engine::ContactFilter2D{};
  _blowContactFilter.SetLayerMask(blowCollisionMask);
}

void KitchenVacuum::Setup() {
  _rigidbody = gameObject()->GetComponent<engine::Rigidbody2D>();
  _springJoint = gameObject()->GetComponent<engine::SpringJoint2D>();
  if (_springJoint && jointAnchour) _springJoint->SetConnectedAnchor(XY(jointAnchour->position()));
  _toy = gameObject()->GetComponent<KitchenToy>();
  // The body stays kinematic until LateSetup makes it dynamic, so neither gravity nor the spring
  // moves it while setup is still going on.
  if (_rigidbody) _rigidbody->SetBodyType(engine::RigidbodyType2D::Kinematic);
  if (Kitchen* kitchen = Kitchen::Current()) {
    _bigMonster = kitchen->bigMonster;
    _stickyParticles = kitchen->stickyParticles;
  }
  if (!nozzleTip) engine::Debug::LogWarning("kitchen: vacuum '" + gameObject()->name() + "' has no nozzle tip");
}

void KitchenVacuum::LateSetup() {
  if (!_rigidbody) return;
  const bool blower = vacuumDirection == VacuumStates::Blow;
  _rigidbody->SetBodyType(engine::RigidbodyType2D::Dynamic);
  // The offset is added to the current position, so running this twice would shift the hose twice.
  _rigidbody->SetPosition(_rigidbody->position() + (blower ? Vector2(1.0f, -1.0f) : Vector2(0.0f, -1.0f)));
  _rigidbody->SetRotation(blower ? 45.0f : 0.0f);
}

// ---- touch ----

void KitchenVacuum::OnDragStart(Vector3, ObjectDragger* objectDragger) {
  engine::Debug::Log("kitchen: '" + gameObject()->name() + "' is grabbed");
  _hasTouch = true;
  _isVacuumOn = true;
  _vacuumState = vacuumDirection;
  // This needs a node inside: without one ShootOut never starts a bulge and never reaches
  // EndPendingShot, and a tap would leave the blower running.
  if (vacuumDirection == VacuumStates::Blow && _bigMonster && _bigMonster->HasNodes()) _isPendingToThrowNode = true;
  if (objectDragger != nullptr) objectDragger->defaultTouchOffset.y = 0.0f;
  // A timer that is not positive skips the wait in ShootOut, so the first node sets off as soon as
  // the blower has any speed.
  _blowOutTimer = -0.1f;
  if (_toy) _toy->DisconnectFromJoints();
  KitchenAudioHub* bank = Bank();
  if (vacuumDirection == VacuumStates::Suck) {
    Tracking::CatchTouches(Tracking::FeatureTouches::Vaccuum);
    if (bank != nullptr) AudioManager::PlayEffect(bank->vacuumHoseGrab.Get(), 0.0f);
  } else {
    Tracking::CatchTouches(Tracking::FeatureTouches::Blower);
    if (bank != nullptr) AudioManager::PlayEffect(bank->birtHoseGrab.Get(), 0.0f);
  }
}

void KitchenVacuum::OnDragEnd(Vector3, ObjectDragger* objectDragger) {
  // Cleared before the early return below, because EndPendingShot reads it to decide whether the
  // blower has to stop by itself.
  _hasTouch = false;
  if (_isPendingToThrowNode) {
    // A tap on the blower keeps it blowing until one node is out.
    if (objectDragger != nullptr && objectDragger->IsTapped()) return;
    _isPendingToThrowNode = false;
  }
  SwitchOff();
}

void KitchenVacuum::SwitchOff() {
  if (KitchenAudioHub* bank = Bank()) {
    AudioManager::PlayEffect(
        vacuumDirection == VacuumStates::Suck ? bank->vacuumHoseRelease.Get() : bank->birthHoseRelease.Get(), 0.0f);
  }
  engine::Debug::Log("kitchen: '" + gameObject()->name() + "' switches off");
  // Must come before UnCloggObject, which gives recoil and plays the shot sound only while the
  // hose is on. A plain release should do neither.
  _isVacuumOn = false;
  _vacuumState = VacuumStates::None;
  UnCloggObject(false);
}

Vector3 KitchenVacuum::LimitDraggerPosition(Vector3 dragPosition) {
  return nozzleTip ? dragPosition + nozzleTip->forward() * _nozzleFingerOffset : dragPosition;
}

bool KitchenVacuum::IsInterestedInTouch(const STTouch&) {
  Kitchen* kitchen = Kitchen::Current();
  const auto* screens = kitchen != nullptr ? dynamic_cast<CameraTargetController*>(kitchen->cameraController.Get()) : nullptr;
  // A kitchen with one fixed view is always at its first view.
  return screens == nullptr || screens->GetCurrentTargetIndex() == 0;
}

void KitchenVacuum::OnCollisionEnter2D(const engine::Collision2D&) { _lastHitTime = engine::Time::time(); }

// ---- fixed step ----

void KitchenVacuum::FixedTick() {
  const float dt = engine::Time::fixedDeltaTime();
  TickSpeed(dt);
  if (_vacuumSpeed > 0.0f) Suck(dt);
  if (_vacuumSpeed < 0.0f) Blow(dt);
  MoveCloggedObject(dt);
}

void KitchenVacuum::TickSpeed(float dt) {
  // The share of the ramp covered in this step: 0.02 s of a 1 s speedUpTime gives 0.02, so full
  // speed takes 50 steps from rest. Without a speedUpTime the step is 1 and full speed comes at
  // once.
  const float step = speedUpTime > 0.0f ? dt / speedUpTime : 1.0f;
  if (_vacuumState == VacuumStates::Suck) {
    _vacuumSpeed = Mathf::Clamp(_vacuumSpeed + step, -1.0f, 1.0f);
  } else if (_vacuumState == VacuumStates::Blow) {
    _vacuumSpeed = Mathf::Clamp(_vacuumSpeed - step, -1.0f, 1.0f);
  } else {
    // MoveTowards ends exactly on zero without crossing it, and at zero FixedTick calls neither
    // Suck nor Blow.
    _vacuumSpeed = Mathf::MoveTowards(_vacuumSpeed, 0.0f, step);
  }
}

// Leaves out colliders without a body, which no force can move, and the hose's own object and
// children, which it would otherwise pull at itself.
bool KitchenVacuum::Skip(engine::Collider2D* c) const {
  if (c == nullptr || c->attachedRigidbody() == nullptr) return true;
  if (ObjectOf(c) == gameObject() || c->transform()->IsChildOf(transform())) return true;
  return c == ignoredCollider.Get();
}

int KitchenVacuum::HitsBetween(engine::Collider2D* c, Vector2 dir, float distance, int mask) {
  // A distance of zero or less means that the body's estimated edge already reaches the nozzle, so
  // nothing can lie between them. Otherwise only the number of hits counts; the next call
  // overwrites the hits themselves.
  if (distance <= 0.0f) return 0;
  return c->Raycast(dir, _hits, distance, mask);
}

void KitchenVacuum::PushAt(engine::Collider2D* c, Vector2 force, Vector2 at) {
  if (engine::Rigidbody2D* body = c->attachedRigidbody()) body->AddForceAtPosition(force, at);
}

void KitchenVacuum::Suck(float) {
  if (!nozzleTip) return;
  // The search circle is centred half of vacuumDistance ahead with that same radius, so it begins
  // at the nozzle. With a distance of 4 and a nozzle lying in the plane it covers 0 to 4 ahead.
  const float r = vacuumDistance / 2.0f;
  const Vector3 T = nozzleTip->position();
  const Vector3 f = nozzleTip->forward();
  if (_stickyParticles) _stickyParticles->AttractParticles(XY(T + f), nozzleTip.Get(), vacuumDistance);
  const int count = engine::Physics2D::OverlapCircle(XY(T + f * r), r, _vacuumContactFilter, _vacuumColliders);
  // Taken once before the loop, so an object caught during it weakens the pull on the others only
  // from the next step.
  const float common = GetVacuumSpeedModifier() * GetCloggingForceFactor();
  for (int i = 0; i < count; ++i) {
    engine::Collider2D* c = _vacuumColliders[static_cast<std::size_t>(i)];
    if (Skip(c)) continue;
    if (auto* v = ObjectOf(c)->GetComponent<IKitchenVacuumable>(); v != nullptr && !v->Vacuumable()) continue;
    const Vector3 p = ObjectOf(c)->transform()->position();
    const Vector2 u = XY(T - p).Normalized();
    // The gap to the body's edge is estimated with half the diagonal of its bounds and can be
    // negative. A body 0.6 away with extents of 0.3 by 0.4 gives 0.6 - 0.5 = 0.1, which is within
    // the default cloggingDistance.
    const float d = Vector2::Distance(XY(T), XY(p)) - c->bounds().extents.Magnitude();
    // Both vectors point back towards the hose, so a body straight ahead of the nozzle gives 0
    // degrees and one level with it at the side gives 90.
    const float theta = Vector2::Angle(u, XY(-f));
    const int n = HitsBetween(c, u, d, vacuumMask);
    const float force = vacuumForce * GetObjectsBetweenModifier(n) * common *
                        vacuumForceDistanceDecrease.Evaluate(d) * vacuumForceAngleDecrease.Evaluate(theta);
    // Suck goes on while the speed runs down after release. Without the _isVacuumOn test the
    // object just let go would be caught again.
    if (_isVacuumOn && d < cloggingDistance && !IsClogged()) {
      CloggObject(c);
    } else {
      PushAt(c, u * force, XY(T));
    }
  }
  // These are raw pointers. Clearing them keeps none to a collider that may be destroyed before
  // the next query.
  _vacuumColliders.fill(nullptr);
}

void KitchenVacuum::Blow(float dt) {
  if (!nozzleTip) return;
  const Vector3 T = nozzleTip->position();
  const Vector3 f = nozzleTip->forward();
  if (_stickyParticles) _stickyParticles->WobbleParticles(XY(T), vacuumDistance);
  const float modifier = GetVacuumSpeedModifier();
  _blowAreaActive = modifier > 0.01f;
  // Falls with the nozzle's height: 1 at a height of 0 or below, 0.5 at 3, and 0 from 6 upwards.
  _blowAreaDistanceFactor = 1.0f - Mathf::Clamp01(T.y / 6.0f);
  // Takes f.x as an angle in radians, turns it into degrees and halves it. An f.x of 0 leaves 90,
  // and an f.x of 1 gives about 118.6.
  _blowAreaForceAngle = 90.0f + f.x * 57.29578f * 0.5f;
  if (Kitchen* kitchen = Kitchen::Current()) {
    for (const auto& e : kitchen->blowAreaEffectors) {
      if (!e) continue;
      e->SetForceVariation(Mathf::Lerp(0.0f, blowAreaStrength, modifier) * GetCloggingForceFactor() * _blowAreaDistanceFactor);
      e->SetEnabled(_blowAreaActive);
    }
  }
  const engine::RaycastHit2D ray = engine::Physics2D::Raycast(XY(T), XY(f), vacuumDistance, blowCollisionMask);
  // E is the end of the stream: the first surface the ray meets or, in free air, the point
  // vacuumDistance ahead.
  const Vector3 E = ray ? XY0(ray.point) : T + f * vacuumDistance;
  // Unlike in Suck, the centre lies a full vacuumDistance ahead with the same radius, so with 4
  // the circle reaches 8 ahead. Bodies behind E are found as well.
  const int count = engine::Physics2D::OverlapCircle(XY(T + f * vacuumDistance), vacuumDistance, _vacuumContactFilter,
                                                     _vacuumColliders);
  const float common = modifier * GetCloggingForceFactor();
  for (int i = 0; i < count; ++i) {
    engine::Collider2D* c = _vacuumColliders[static_cast<std::size_t>(i)];
    if (Skip(c)) continue;
    const Vector3 p = ObjectOf(c)->transform()->position();
    const Vector2 pe = XY(p - E);
    const float denom = std::sqrt(pe.SqrMagnitude() * XY(f).SqrMagnitude());
    // If the ray hit a surface, each body is pushed away from that point, as a stream spreads on a
    // wall. In free air this holds only for bodies past E. A body right at E has no usable angle
    // and is counted as past it, which the tiny denominator detects.
    const bool beyond = ray || denom < 1e-15f || Vector2::Angle(pe, XY(f)) < 90.0f;
    if (beyond) {
      const Vector2 w = pe.Normalized();
      const int n = HitsBetween(c, -w, pe.Magnitude(), blowCollisionMask);
      // The curve is read at 1 minus the distance from E: 0.25 away reads it at 0.75, and more
      // than 1 away reads it below zero.
      const float force = vacuumForce * GetObjectsBetweenModifier(n) * common *
                          vacuumForceDistanceDecrease.Evaluate(1.0f - pe.Magnitude());
      PushAt(c, w * force, XY(E));
    } else {
      // Between the nozzle and E the terms are the same as in Suck, with the direction reversed
      // when the force is applied.
      const Vector2 u = XY(T - p).Normalized();
      const float d = Vector2::Distance(XY(T), XY(p)) - c->bounds().extents.Magnitude();
      const float theta = Vector3::Angle(XY0(u), -f);
      const int n = HitsBetween(c, u, d, blowCollisionMask);
      const float force = vacuumForce * GetObjectsBetweenModifier(n) * common *
                          vacuumForceDistanceDecrease.Evaluate(d) * vacuumForceAngleDecrease.Evaluate(theta);
      PushAt(c, -u * force, XY(T));
    }
  }
  _vacuumColliders.fill(nullptr);
  // The state decides here and not the speed, which stays negative while the blower runs down. No
  // node may set off in that time.
  if (_vacuumState == VacuumStates::Blow) ShootOut(dt);
}

// Works in stages over many fixed steps: wait until the timer has run out, add a bulge at the
// hose's far end, then place it by the curve until the curve's duration has passed and the node
// comes out.
void KitchenVacuum::ShootOut(float dt) {
  if (_blowOutTimer > 0.0f) {
    _blowOutTimer -= dt;
    if (_blowOutTimer >= 0.0f) return;
  }
  if (_hosePoint) {
    _blowOutAnimationTime += dt;
    _hosePoint->SetTime(blowOutAnimationCurve.Evaluate(_blowOutAnimationTime));
    if (_blowOutAnimationTime > AnimationCurveExtensions::Duration(blowOutAnimationCurve)) {
      _hosePoint->velocity = 10.0f;
      _hosePoint->scaleTarget = 0.0f;
      // The hose still owns the bulge and goes on moving and shrinking it. Letting go here frees
      // _hosePoint for the next shot.
      _hosePoint = nullptr;
      ShootNode();
      // Whether or not a node came out, a tap's pending shot is over now.
      EndPendingShot();
    }
  } else if (_bigMonster && _bigMonster->HasNodes()) {
    // AddPoint gives null when the slots are full. _hosePoint then stays empty, so the next step
    // tries again.
    _hosePoint = vacuumHose.AddPoint(0.8f, 0.0f, false);
    _blowOutAnimationTime = 0.0f;
  }
}

void KitchenVacuum::ShootNode() {
  KitchenNodeMonster* node = _bigMonster ? _bigMonster->Get() : nullptr;
  if (node == nullptr || !nozzleTip) return;
  const Vector3 T = nozzleTip->position();
  const Vector3 f = nozzleTip->forward();
  engine::Collider2D* c = node->collider();
  const float extents = c != nullptr ? c->bounds().extents.Magnitude() : 0.5f;
  // Placed ahead by 1.2 times half the diagonal of its bounds so that it starts clear of the
  // nozzle: 0.5 puts it 0.6 ahead.
  node->ResetAtPosition(T + f * 1.2f * extents, false);
  node->EnablePhysics();
  // The node counts as held just for the UnCloggObject call below, which gives it the impulse,
  // pushes the hose back and clears the field again.
  _cloggingCollider = c;
  _cloggingTime = 0.0f;
  PlayBlowingInSound(node);
  engine::Debug::Log("kitchen: the blower shoots out '" + node->gameObject()->name() + "'");
  UnCloggObject(true);
  _blowOutTimer = engine::Random::Range(shootFrequencyRange.x, shootFrequencyRange.y);
}

void KitchenVacuum::EndPendingShot() {
  if (!_isPendingToThrowNode) return;
  _isPendingToThrowNode = false;
  // With a finger still on the hose the blower stays on and later nodes follow; after a tap it
  // stops here.
  if (!_hasTouch) SwitchOff();
}

// Needs a node: SoundIndex accepts null but the switch does not. ShootNode has already returned if
// there is none.
void KitchenVacuum::PlayBlowingInSound(const KitchenNodeMonster* node) {
  if (KitchenAudioHub* bank = Bank()) AudioManager::PlayEffect(At(bank->birthHoseShootOut, SoundIndex(node)), 0.0f);
  switch (node->nodeShape) {
    case NodeShapeEnum::Sphere: Achievements::CheckBlobUsage(Achievements::BlobType::M, false, true); break;
    case NodeShapeEnum::Heavy: Achievements::CheckBlobUsage(Achievements::BlobType::L, false, true); break;
    case NodeShapeEnum::Light: Achievements::CheckBlobUsage(Achievements::BlobType::R, false, true); break;
    default: break;
  }
}

// ---- clogging ----

void KitchenVacuum::CloggObject(engine::Collider2D* collider) {
  if (collider == nullptr) return;
  engine::GameObject* object = ObjectOf(collider);
  // Measured before the collider is switched off further down, and kept because Swallow sizes its
  // bulge from it. A diagonal of 1 gives a scale of 0.75, and 2 gives 1.
  _cloggingColliderSize = collider->bounds().size().Magnitude();
  const float scale = Mathf::Lerp(0.5f, 1.0f, _cloggingColliderSize * 0.5f);
  if (_hosePoint) {
    _hosePoint->scaleTarget = scale;
    _hosePoint->velocity = 0.0f;
  } else {
    _hosePoint = vacuumHose.AddPoint(scale, 0.0f, true);
  }
  _cloggingCollider = collider;
  // A toy switches its colliders together; for anything else just the one that was caught is
  // turned off.
  if (KitchenToy* toy = object->GetComponent<KitchenToy>()) {
    toy->EnableColliders(false);
  } else {
    collider->SetEnabled(false);
  }
  if (engine::Rigidbody2D* body = collider->attachedRigidbody()) {
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // Out of the simulation the body no longer resists, so MoveCloggedObject can place the object
    // through its transform.
    body->SetSimulated(false);
  }
  _cloggingTime = 0.0f;
  _cloggingStartPosition = object->transform()->position();
  _cloggingStartRotation = object->transform()->rotation();
  // A node handles its own suction and can be destroyed while held, so it is also kept as owner.
  // The renderer is a member of this hose and needs no such check, which is why the owner stays
  // empty for it.
  if (auto* node = object->GetComponent<KitchenNodeMonster>()) {
    _iSuctionable = node;
    _suctionableOwner = node;
  } else {
    _iSuctionable = vaccumSuctionRenderer.OnSuctionStart(object);
    _suctionableOwner = nullptr;
  }
}

void KitchenVacuum::MoveCloggedObject(float dt) {
  engine::Collider2D* c = _cloggingCollider.Get();
  if (c == nullptr || !nozzleTip) return;
  engine::Transform* object = ObjectOf(c)->transform();
  _cloggingTime += dt;
  // The way to the tip takes 0.2 s, so after 0.1 s the object is halfway. The tip is read anew on
  // each step, so the path follows a moving hose, and afterwards the object stays pinned to it.
  const float k = _cloggingTime / 0.2f;
  const Vector3 tip = nozzleTip->position();
  // The nozzle's up is the look direction and its forward the up direction, so the object's own up
  // axis points out of the nozzle.
  const Quaternion look = Quaternion::LookRotation(nozzleTip->up(), nozzleTip->forward());
  if (k < 1.0f) {
    object->SetPositionAndRotation(Vector3::Lerp(_cloggingStartPosition, tip, Mathf::Clamp01(k)),
                                   Quaternion::Lerp(_cloggingStartRotation, look, k));
  } else {
    object->SetPositionAndRotation(tip, look);
  }
}

void KitchenVacuum::UnCloggObject(bool hasSuctionedObject) {
  engine::Collider2D* c = _cloggingCollider.Get();
  if (c != nullptr) {
    engine::GameObject* object = ObjectOf(c);
    auto* node = object->GetComponent<KitchenNodeMonster>();
    // A node that finished its suction has left the play area already: swallow it, or it is lost.
    if (!hasSuctionedObject && node != nullptr && _iSuctionable == node && !object->activeSelf()) {
      // Swallow calls this method again with true, which skips this branch and clears the held
      // state, so nothing is left to do after it.
      Swallow(node);
      return;
    }
    engine::Transform* t = object->transform();
    const auto flatten = [t] {
      Vector3 p = t->position();
      p.z = 0.0f;
      t->SetPosition(p);
    };
    // Following the tip can take the object out of the plane, so its depth goes back to 0 before
    // physics has it again.
    flatten();
    const bool rendered = _iSuctionable != nullptr && _iSuctionable == &vaccumSuctionRenderer;
    // Undoes what CloggObject switched off. A node released with true skips this; one that is
    // being shot has had EnablePhysics called on it by ShootNode.
    if (rendered || !hasSuctionedObject) {
      vaccumSuctionRenderer.OnSuctionEnd();
      if (KitchenToy* toy = object->GetComponent<KitchenToy>()) {
        toy->EnableColliders(true);
      } else {
        c->SetEnabled(true);
      }
      if (engine::Rigidbody2D* body = c->attachedRigidbody()) {
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        body->SetSimulated(true);
      }
    }
    if (c->enabled() && nozzleTip) {
      flatten();
      const Vector2 f = XY(nozzleTip->forward());
      if (engine::Rigidbody2D* body = c->attachedRigidbody()) {
        // Gives the body the object's present place before the impulse, so that it leaves from the
        // nozzle and not from where it was caught.
        body->SetPosition(XY(t->position()));
        body->AddForce(f * shootOutStrength, engine::ForceMode2D::Impulse);
      }
      if (_isVacuumOn) {
        if (_rigidbody) _rigidbody->AddForce(-f * recoilStrength, engine::ForceMode2D::Impulse);
        if (KitchenAudioHub* bank = Bank()) AudioManager::PlayEffect(At(bank->birthHoseShootOut, 0), 0.0f);
      }
    }
    _cloggingCollider = nullptr;
    _iSuctionable = nullptr;
    _suctionableOwner = nullptr;
  }
  // A dropped object sends its bulge back the way it came while it shrinks. After a swallow or a
  // shot _hosePoint is already empty here.
  if (!hasSuctionedObject && _hosePoint) {
    _hosePoint->scaleTarget = 0.0f;
    _hosePoint->InvertDirection();
  }
  _hosePoint = nullptr;
}

// ---- frame ----

void KitchenVacuum::Tick() {
  const float dt = engine::Time::deltaTime();
  PlayLoopSound();
  TurnMuzzle(dt);
  TickSuctionable();
}

void KitchenVacuum::TickSuctionable() {
  engine::Collider2D* c = _cloggingCollider.Get();
  if (c == nullptr && _suctionableOwner) {
    // A shape change replaces a held node's collider: hold the new one.
    if (auto* node = dynamic_cast<KitchenNodeMonster*>(_suctionableOwner.Get())) _cloggingCollider = c = node->collider();
  }
  // The renderer has no owner by design and is left out. With nothing held this is true as well,
  // so the next test checks _iSuctionable first. The check has to precede the Suction call,
  // because the raw pointer to a destroyed node would dangle.
  const bool ownerGone = _iSuctionable != &vaccumSuctionRenderer && !_suctionableOwner;
  if (_iSuctionable != nullptr && (c == nullptr || ownerGone)) {
    // The held object was destroyed: let go of it rather than stay clogged by nothing.
    vaccumSuctionRenderer.OnSuctionEnd();
    _cloggingCollider = nullptr;
    _iSuctionable = nullptr;
    _suctionableOwner = nullptr;
    if (_hosePoint) _hosePoint->scaleTarget = 0.0f;
    _hosePoint = nullptr;
    return;
  }
  if (_iSuctionable == nullptr || c == nullptr || !nozzleTip) return;
  engine::GameObject* object = ObjectOf(c);
  if (object->activeSelf()) {
    _iSuctionable->Suction(nozzleTip->position(), nozzleTip->forward());
    return;
  }
  // An object that is no longer active counts as fully drawn in. Anything but a node is passed as
  // null, which still gives the bulge and the sound but adds nothing to the big monster.
  Swallow(object->GetComponent<KitchenNodeMonster>());
}

void KitchenVacuum::Swallow(KitchenNodeMonster* node) {
  if (node != nullptr && _bigMonster) {
    _bigMonster->Add(node);
    engine::Debug::Log("kitchen: the sucking hose swallows '" + node->gameObject()->name() + "'");
  }
  if (_hosePoint) {
    _hosePoint->scaleTarget = Mathf::Lerp(0.5f, 1.0f, _cloggingColliderSize * 0.5f);
    // The turn must come before FollowCurve: InvertDirection sets a velocity of 10, and
    // FollowCurve puts it back to 0 so that the curve alone moves the bulge.
    if (_hosePoint->targetIndex == 0) _hosePoint->InvertDirection();
    _hosePoint->FollowCurve(suctionInBulgeAnimationCurve);
    _hosePoint = nullptr;
  }
  if (KitchenAudioHub* bank = Bank()) AudioManager::PlayEffect(At(bank->vacuumHoseAbsorb, SoundIndex(node)), 0.0f);
  UnCloggObject(true);
}

void KitchenVacuum::PlayLoopSound() {
  if (!_isVacuumOn) return;
  KitchenAudioHub* bank = Bank();
  if (bank == nullptr) return;
  const float modifier = GetVacuumSpeedModifier();
  if (vacuumDirection == VacuumStates::Blow) {
    _loop = AudioManager::PlayLoop(bank->birthHoseBlowLoop.Get(), _loop, 0.0f,
                                   blowOutAnimationCurve.Evaluate(_blowOutAnimationTime) * modifier,
                                   AudioManager::kLoopOwnPitch);
  } else {
    _loop = AudioManager::PlayLoop(bank->vacuumHoseSuckingLoop.Get(), _loop, 0.0f,
                                   (IsClogged() ? 0.5f : 1.0f) * modifier, AudioManager::kLoopOwnPitch);
  }
}

void KitchenVacuum::TurnMuzzle(float dt) {
  if (jointAnchour && _rigidbody) {
    // The body's up axis points from the nozzle to the anchor it hangs from.
    const Vector2 up = XY(jointAnchour->position()) - _rigidbody->position();
    // Measured from the upward axis: an anchor straight above gives 0 degrees, one up and to the
    // left at (-1, 1) gives 45. When the body sits on its anchor there is no direction, and the
    // rotation stays as it is.
    if (up.SqrMagnitude() > 1e-8f) _rigidbody->SetRotation(std::atan2(-up.x, up.y) * Mathf::Rad2Deg);
  }
  engine::Transform* pivot = nozzle3DPivot.Get();
  if (pivot == nullptr || pivot->parent() == nullptr) return;
  Quaternion target = pivot->parent()->rotation();
  float rate = 20.0f;
  if (engine::Collider2D* c = _cloggingCollider.Get()) {
    // The added depth keeps the look direction from vanishing: with the object exactly at the
    // pivot it is (0, 0, 1).
    const Vector3 d = ObjectOf(c)->transform()->position() - pivot->position() + Vector3(0.0f, 0.0f, 1.0f);
    target = Quaternion::Lerp(target, Quaternion::LookRotation(d, Vector3::Cross(d, Vector3::Right())), 0.35f);
    rate = 30.0f;
  }
  // Closes a share of the remaining turn in each frame. With a dt of 0.02 that is 0.4, or 0.6
  // while something is held.
  pivot->SetRotation(Quaternion::Lerp(pivot->rotation(), target, rate * dt));
}

}  // namespace zanthe
