/*
 * Runs one node: it looks for toys nearby, reaches with its free tentacle while a touch is on,
 * joins when the touch ends, and tears a hold off after a long hard pull. Init builds the parts
 * and copies the tuning to them, Setup then finds the room's managers, and Tick drives the grab,
 * suction and pull steps in that order for a limited time after the last touch. Drag, collision
 * and suction calls come from outside and leave state for Tick to pick up. Changes go out to the
 * registered parts as events.
 */
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/sticky_particles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics2d/physics2d.h"
#include "framework/util/utils.h"
#include "kits/audio/audio_manager.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_monster_animator.h"
#include "rooms/kitchen/kitchen_monster_body.h"
#include "rooms/kitchen/kitchen_monster_drag.h"
#include "rooms/kitchen/kitchen_monster_look_at.h"
#include "rooms/kitchen/kitchen_monster_renderer.h"
#include "rooms/kitchen/kitchen_monster_sub_component.h"
#include "rooms/kitchen/kitchen_monster_tentacle.h"
#include "rooms/kitchen/kitchen_monster_voice.h"
#include "rooms/kitchen/kitchen_node_monster_manager.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/kitchen/kitchen_shape_changer.h"
#include "rooms/kitchen/kitchen_tentacles_manager.h"
#include "rooms/kitchen/kitchen_toy.h"
#include "rooms/kitchen/kitchen_toys_manager.h"

namespace zanthe {

namespace {

constexpr float kTearFactor = 1.3f;
constexpr float kKeepReachingWhileTouched = 0.5f;

engine::Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }

KitchenAudioHub* Bank() { return AudioHub::kitchen.Get(); }

}  // namespace

// Events reach the parts in the order they were registered. The loop runs over the live list, so a
// part must not be registered from inside an event.
template <class F>
void KitchenNodeMonster::ForEachEventPart(F&& f) {
  for (KitchenMonsterSubComponent* part : _monsterSubcomponents) f(*part);
}

void KitchenNodeMonster::AddEventPart(KitchenMonsterSubComponent* part) {
  if (part == nullptr) return;
  AddSubComponent(part);
  _monsterSubcomponents.push_back(part);
}

// Must run before Setup, which reads the voice type copied to the voice here. The tuning is copied
// once; later changes to the node's fields don't reach the parts this way.
void KitchenNodeMonster::Init() {
  _rigidbody = gameObject()->GetComponentInChildren<engine::Rigidbody2D>();
  _collider = gameObject()->GetComponentInChildren<engine::Collider2D>();
  _dragJoint = gameObject()->GetComponentInChildren<engine::TargetJoint2D>();
  _stickyJoint = gameObject()->GetComponent<engine::FrictionJoint2D>();
  _monsterSubcomponents.clear();
  InitEventPart(body);
  body->targetRenderer = bodyRenderer;
  body->highlightRenderer = highlightRenderer;
  body->forceCurve = forceCurve;
  body->suctionCurve = suctionCurve;
  body->suctionSizeCurve = suctionSizeCurve;
  body->blobOffsetCurve = blobOffsetCurve;
  InitSubComponent(voice);
  voice->voiceType = voiceType;
  voice->basePitchNote = basePitchNote;
  InitEventPart(lookAt);
  InitSubComponent(dragger);
  dragger->pickUpDistance = pickUpDistance;
  dragger->releaseForce = releaseForce;
  InitSubComponent(sticker);
  sticker->minStickyForce = minStickyForce;
  sticker->breakDistance = breakDistance;
  sticker->releaseForce = stickReleaseForce;
  InitEventPart(nodeRenderer);
  InitSubComponent(shapeChanger);
  InitEventPart(faceAnimator);
  faceAnimator->faceTemplate = faceTemplate;
  faceAnimator->facePivot = facePivot;
  faceAnimator->alwaysRenderMaterial = alwaysRenderMaterial;
}

void KitchenNodeMonster::Setup() {
  _suctionInfo = SuctionInfo{};
  _pulledInfo = PulledInfo{};
  _pullDuration = 0.5f;
  if (_rigidbody) _originalGravityScale = _rigidbody->gravityScale();
  if (KitchenAudioHub* bank = Bank()) _voiceCharacteristic = bank->GetVoiceOfType(voice->voiceType);
  SetNote();
  // Comes before AddTentacle, which takes its tentacle from the manager found here, and before the
  // node is added to the node manager.
  TakeRoomParts();
  nodeRenderer->RegisterRenderers(transform());
  _tentacleOffset = engine::Random::Range(0.0f, 360.0f);
  AddTentacle();
  _toy = gameObject()->GetComponent<KitchenToy>();
  if (_toy) _toy->node = this;
  if (_nodeManager && !ignoreOutsideRendering) _nodeManager->Add(this);
  _contactFilter = engine::ContactFilter2D{};
  if (Kitchen* kitchen = Kitchen::Current(); kitchen != nullptr && kitchen->touchController) {
    _contactFilter.SetLayerMask(kitchen->touchController->draggableLayerMask.value);
  }
  // Set last: an OnEnable that comes before this leaves the registering to Setup.
  _setUp = true;
}

// Ordinary nodes take notes 0 to 3 in turn, so a nodeId of 5 gives note 1. Adding 4 before the
// second modulo keeps a negative id in range too: -1 gives 3. Heavy and light nodes have fixed
// notes but still use up an id.
void KitchenNodeMonster::SetNote() {
  ++nodeId;
  nodeNoteID = ((nodeId % 4) + 4) % 4;
  if (nodeShape == NodeShapeEnum::Heavy) nodeNoteID = -2;
  if (nodeShape == NodeShapeEnum::Light) nodeNoteID = 8;
}

void KitchenNodeMonster::TakeRoomParts() {
  Kitchen* kitchen = Kitchen::Current();
  if (kitchen == nullptr) return;
  _tentaclesManager = kitchen->tentaclesManager;
  _nodeManager = kitchen->nodeManager;
  _toyManager = kitchen->toyManager;
}

void KitchenNodeMonster::LateSetup() { OnShapeChange(); }

void KitchenNodeMonster::OnEnable() {
  Monster::OnEnable();
  if (_setUp && _nodeManager && !ignoreOutsideRendering) _nodeManager->Add(this);
}

// Makes an idle tentacle the active one and asks the manager for another only when the node has
// none to spare. If none can be had, the active tentacle stays null and GrabSearch skips the
// reaching.
void KitchenNodeMonster::AddTentacle() {
  _activeTentacle = nullptr;
  for (const auto& t : tentacles) {
    if (t && !t->IsGrabbingObject()) {
      _activeTentacle = t;
      return;
    }
  }
  KitchenMonsterTentacle* t = _tentaclesManager ? _tentaclesManager->GetTentacle() : nullptr;
  if (t == nullptr) return;
  t->node = this;
  tentacles.push_back(t);
  engine::Transform* tt = t->transform();
  tt->SetParent(transform(), false);
  tt->SetLocalPosition({0.0f, 0.0f, -0.1f});
  tt->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, _tentacleOffset));
  tt->SetLocalScale(engine::Vector3::One());
  _activeTentacle = t;
}

void KitchenNodeMonster::OnShapeChange() {
  if (_rigidbody) _originalGravityScale = _rigidbody->gravityScale();
  if (body != nullptr) body->OnShapeChange();
  if (faceAnimator != nullptr) faceAnimator->OnShapeChange();
  if (nodeRenderer != nullptr) nodeRenderer->SetColor(color, lightColor);
  if (_toy) _toy->OnShapeChange();
}

// The node, its toy and its tentacles must agree on the group, so set it here rather than in the
// field. With a null group the node stops reaching, as IsTouchingToy then fails.
void KitchenNodeMonster::SetGroup(GroupRef newGroup) {
  group = newGroup;
  if (_toy) _toy->group = newGroup;
  for (const auto& t : tentacles) {
    if (t) t->SetGroup(newGroup);
  }
}

void KitchenNodeMonster::ConnectNodeToToy(KitchenToy* toy, bool animate) {
  if (_nodeManager) _nodeManager->Combine(this, toy, animate);
}

void KitchenNodeMonster::Tick() {
  const float dt = engine::Time::deltaTime();
  // Scaled from the original value, not the current one, so the factor doesn't build up: original
  // 1 and a curve value of 0.5 give 0.5 on each frame.
  if (nodeShape == NodeShapeEnum::Light && _rigidbody && _rigidbody->simulated() && group) {
    _rigidbody->SetGravityScale(_originalGravityScale * liftingWeightCurve.Evaluate(group->liftingWeight));
  }
  if (ShouldUpdateGrabInfo()) {
    GrabSearch();
    EndSuctionIfOver();
    if (IsDragging()) PullApart();
  }
  (void)dt;
  TickBeading();
}

bool KitchenNodeMonster::IsToyTouched(KitchenToy* toy) const {
  return toy->IsDragged() || (toy->node && toy->node->HasTouch());
}

// Lower wins. A touched toy gets zero or less and so goes ahead of untouched ones: touched at
// squared distance 2 gives -2, untouched at 0.5 gives 0.5. The target still counts as touched just
// after its release, which keeps it ahead when GrabSearch comes to join it.
float KitchenNodeMonster::ToyKey(KitchenToy* toy, float d) const {
  const bool touched = IsToyTouched(toy) || (toy == _targetToy.Get() && _toyHasTouch);
  return touched ? -d : std::max(0.0f, d);
}

// Looks at no more colliders than the shared buffer holds. Toys already held are skipped by the
// collider's transform and by the toy's, since the two can be different objects.
KitchenToy* KitchenNodeMonster::FindGrabCandidate() {
  const engine::Vector2 at = XY(transform()->position());
  const int hits = engine::Physics2D::OverlapCircle(at, SEARCH_RADIUS, _contactFilter, _nearbyObjects);
  KitchenToy* best = nullptr;
  float bestKey = std::numeric_limits<float>::max();
  for (int i = 0; i < hits; ++i) {
    engine::Collider2D* c = _nearbyObjects[static_cast<std::size_t>(i)];
    if (c == nullptr) continue;
    if (IsGrabbingObject(c->transform())) continue;
    KitchenToy* toy = _toyManager ? _toyManager->GetToy(c) : c->gameObject()->GetComponent<KitchenToy>();
    if (!IsValidToy(toy)) continue;
    if (IsGrabbingObject(toy->transform())) continue;
    const float d = (XY(toy->transform()->position()) - at).SqrMagnitude();
    const float key = ToyKey(toy, d);
    if (key < bestKey) {
      bestKey = key;
      best = toy;
    }
  }
  // The buffer outlives the call; clearing it keeps no pointer to a collider that may be destroyed
  // later.
  _nearbyObjects.fill(nullptr);
  return best;
}

// While a touch is on, the winner becomes the target and the free tentacle reaches for it. Once
// the touch is over, the winner is joined if it is still the target and the hand has fully closed;
// either way the target is then dropped and Reach gets null. A toy that was not reached for before
// is therefore not joined here.
void KitchenNodeMonster::GrabSearch() {
  KitchenToy* winner = FindGrabCandidate();
  KitchenMonsterTentacle* tentacle = _activeTentacle.Get();
  engine::Collider2D* target = nullptr;
  bool targetIsNode = false;
  if (winner != nullptr && IsTouchingToy(winner)) {
    _toyHasTouch = IsToyTouched(winner);
    _targetToy = winner;
    target = winner->collider();
    targetIsNode = winner->IsNode();
    winner->GrabTick(_toy.Get());
    if (_toy) _toy->GrabTick(winner);
  } else if (winner != nullptr) {
    if (tentacle != nullptr && tentacle->IsGrabbingObjectFully() && winner == _targetToy.Get()) {
      ConnectNodeToToy(winner, true);
      // Joining may change which tentacle is active, so it is read again before the Reach below.
      tentacle = _activeTentacle.Get();
    }
    _targetToy = nullptr;
  }
  if (tentacle != nullptr) {
    const float keep = (group && group->HasTouch()) ? kKeepReachingWhileTouched : 0.0f;
    tentacle->Reach(target, targetIsNode, keep);
  }
}

// Suction sets the flag and this clears it, so the sucking goes on only while Suction is called
// between passes. Reaching the full second releases the node's holds and takes it off the
// manager's list; stopping earlier just ends the effect.
void KitchenNodeMonster::EndSuctionIfOver() {
  const float t = _suctionInfo.suctionTime;
  if (t >= _suctionDuration || (!_isSuctioning && t > 0.0f)) {
    OnSuctionEnd();
    // A negative time means no suction, so the next Suction call starts a new one. The old time
    // lives on in t for the check below.
    _suctionInfo.suctionTime = -1.0f;
    if (t >= _suctionDuration) {
      DoubleTap();
      if (_nodeManager) _nodeManager->Remove(this);
    }
  }
  _isSuctioning = false;
}

// Follows the hardest-pulled tentacle and tears it off once the factor has stayed above 1.3 for
// more than 0.5 s. With frames of 0.2 s the timer reads 0.2, 0.4, 0.6 and the third frame tears; a
// frame at 1.3 or below sets it back to 0.
void KitchenNodeMonster::PullApart() {
  KitchenMonsterTentacle* pulled = nullptr;
  float factor = 1.0f;
  for (const auto& t : tentacles) {
    if (!t || !t->IsPulled()) continue;
    const float f = t->PullingFactor();
    if (f > factor) {
      factor = f;
      pulled = t.Get();
    }
  }
  if (pulled == nullptr) {
    _pullingTime = 0.0f;
    if (_pulledTentacle) _pulledTentacle->HardenJoint();
    _pulledTentacle = nullptr;
    if (_pulledInfo.isPulling) {
      _pulledInfo.isPulling = false;
      // The parts are told before the toy and the time are cleared, so they can still see which
      // toy was pulled.
      OnPullEnd();
      _pulledInfo.pulledToy = nullptr;
      _pulledInfo.normalizedPulledTime = 0.0f;
    }
    return;
  }
  if (_pulledTentacle && _pulledTentacle.Get() != pulled) _pulledTentacle->HardenJoint();
  _pulledTentacle = pulled;
  bool holds = true;
  if (factor > kTearFactor) {
    _pullingTime += engine::Time::deltaTime();
    if (_pullingTime > _pullDuration) {
      if (KitchenToy* toy = pulled->GetGrabbedToy()) toy->ReleaseFromJoint(this, pulled, true);
      holds = false;
    }
  } else {
    _pullingTime = 0.0f;
  }
  _pulledInfo.normalizedPulledTime = _pullingTime / _pullDuration;
  _pulledInfo.pulledStrength = factor;
  // After a tear there is no toy to report. The pull itself stays open until a pass finds no
  // pulled tentacle.
  if (!holds || pulled->GetGrabbedToy() == nullptr) return;
  _pulledInfo.pulledToy = pulled->GetGrabbedToy();
  if (_pulledInfo.isPulling) {
    OnPullUpdate();
    voice->PulledApart(_pulledInfo);
  } else {
    _pulledInfo.isPulling = true;
    _pulledInfo.normalizedPulledTime = 0.0f;
    OnPullStart();
  }
  pulled->SoftenJoint(engine::Time::deltaTime());
}

// Moves a heavy node's beading from 0 toward 1 after an impact. At 0.02 s a frame, a fifth of what
// is left is covered each time: 0.2, 0.36, 0.488. Such steps only creep up on 1, so the run is
// ended above 0.999.
void KitchenNodeMonster::TickBeading() {
  if (nodeShape != NodeShapeEnum::Heavy || _beadingAnimationLerp < 0.0f) return;
  _beadingAnimationLerp = engine::Mathf::Lerp(_beadingAnimationLerp, 1.0f, 10.0f * engine::Time::deltaTime());
  // Kept from before the reset, so the last frame doesn't read the curve at -1.
  const float value = _beadingAnimationLerp;
  if (_beadingAnimationLerp > 0.999f) _beadingAnimationLerp = -1.0f;
  _beadedFactor = beadingCurve.Evaluate(value);
}

// s is the speed squared: the limits 0.5, 2.5 and 50 are speeds of about 0.71, 1.58 and 7.07.
// CollisionSound wants the speed itself, hence the root.
void KitchenNodeMonster::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const engine::Vector2 v = collision.relativeVelocity;
  const float s = v.SqrMagnitude();
  const engine::GameObject* hitObject = collision.gameObject();
  if (s > 2.5f && hitObject != nullptr && hitObject->layer() != gameObject()->layer()) {
    const engine::Vector2 n = v.Normalized();
    nodeRenderer->SetCollisionDirection({n.x, n.y, 0.0f});
  }
  if (collision.rigidbody == nullptr && nodeShape == NodeShapeEnum::Heavy) {
    if (Kitchen* kitchen = Kitchen::Current(); kitchen != nullptr && kitchen->cameraController) {
      const engine::Vector2 n = v.Normalized() * engine::Mathf::Clamp(s / 200.0f, 0.0f, 1.0f);
      kitchen->cameraController->AnimateImpact({n.x, n.y, 0.0f});
    }
  }
  if (s > 0.5f) HardHit(collision, v, s);
  if (s > 50.0f) StickDecal(collision, s);
  if (_beadingAnimationLerp < 0.0f) _beadingAnimationLerp = 0.0f;
  CollisionSound(collision, std::sqrt(s));
}

// Only a simulated sphere tries to stick. The soft body is pushed against the relative velocity:
// 10 along x gives -0.05.
void KitchenNodeMonster::HardHit(const engine::Collision2D& collision, engine::Vector2 v, float s) {
  faceAnimator->Hit();
  if (_rigidbody && _rigidbody->simulated() && nodeShape == NodeShapeEnum::Sphere && sticker != nullptr) {
    sticker->Hit(collision);
  }
  nodeRenderer->Hit(std::min(s / 200.0f, 1.0f));
  body->ApplyForce(engine::Vector3(v.x, v.y, 0.0f) * -0.005f);
}

// A hard impact on a decal surface leaves a blob of slime and splashes. The other object's layer
// index is tested against the masks, as for particle hits.
void KitchenNodeMonster::StickDecal(const engine::Collision2D& collision, float s) {
  Kitchen* kitchen = Kitchen::Current();
  engine::GameObject* other = collision.gameObject();
  if (kitchen == nullptr || !kitchen->stickyParticles || !_nodeManager || other == nullptr ||
      collision.contactCount < 1 || !Utils::IsInMask(_nodeManager->stickyParticleCollisionLayer, other->layer())) {
    return;
  }
  const engine::ContactPoint2D& c = collision.contacts[0];
  const engine::Vector3 normal(c.normal.x, c.normal.y, 0.0f);
  const engine::Vector3 at = engine::Vector3(c.point.x, c.point.y, 0.0f) + normal * 0.1f;
  kitchen->stickyParticles->Emit(at, normal, other->transform(), other->layer(),
                                 nodeShape == NodeShapeEnum::Heavy ? 0.8f : 0.6f);
  engine::ParticleSystem* splat = kitchen->slimeSplatParticles.Get();
  if (splat == nullptr) return;
  // s arrives above 50, so splashes start at a speed just over 1 and reach the limit of 5 at s =
  // 250.
  const float speed = std::min(s * 0.02f, 5.0f);
  const int count = engine::Random::Range(4, 6);
  for (int i = 0; i < count; ++i) {
    engine::EmitParams p;
    p.position = engine::Vector3(c.point.x + engine::Random::Range(-0.2f, 0.2f), c.point.y + engine::Random::Range(-0.2f, 0.2f), 0.0f);
    p.velocity = normal * speed + engine::Vector3(engine::Random::Range(-2.0f, 2.0f), engine::Random::Range(-2.0f, 2.0f), 0.0f);
    splat->Emit(p, 1);
  }
}

// Above the second threshold is heavy, above the first medium, else light; a speed equal to a
// threshold gets the softer sound. With fewer than two thresholds there is no sound.
void KitchenNodeMonster::CollisionSound(const engine::Collision2D& collision, float speed) {
  KitchenAudioHub* bank = Bank();
  if (bank == nullptr || velocityToSoundThresholds.size() < 2) return;
  engine::GameObject* other = collision.gameObject();
  if (other != nullptr && other->name().find("Vacuum") != std::string::npos) return;
  SAEffect* effect = speed > velocityToSoundThresholds[1]   ? bank->slimeBabyImpactHeavy.Get()
                     : speed > velocityToSoundThresholds[0] ? bank->slimeBabyImpactMedium.Get()
                                                            : bank->slimeBabyImpactLight.Get();
  if (effect == nullptr) return;
  const float volume = velocityToSound.Evaluate(speed) * effect->BaseVolume * 2.0f;
  if (volume > 0.0f) AudioManager::PlayEffect(effect, 0.0f, volume, Utils::ComputeNotePitch(nodeNoteID));
}

// Frees the node both ways: first from the joints on its own toy, then from the toys its tentacles
// hold. The group is put back on the toy in case disconnecting changed it.
void KitchenNodeMonster::DoubleTap() {
  if (_toy) {
    _toy->DisconnectFromJoints();
    _toy->group = group;
  }
  // A copy, because releasing a toy may change the node's tentacle list during the loop.
  const auto held = tentacles;
  for (const auto& t : held) {
    if (!t) continue;
    if (KitchenToy* toy = t->GetGrabbedToy()) toy->ReleaseFromJoint(this, t.Get(), false);
  }
}

// Moves the transform and the physics body together so that they agree at once. At the big
// monster, Tick's grab, suction and pull steps are off.
void KitchenNodeMonster::ResetAtPosition(engine::Vector3 position, bool atBigMonster) {
  transform()->SetPosition(position);
  if (_rigidbody) _rigidbody->SetPosition(XY(position));
  _isAtBigMonster = atBigMonster;
  ForEachEventPart([&](KitchenMonsterSubComponent& p) { p.Reset(atBigMonster); });
}

void KitchenNodeMonster::DisablePhysics() {
  if (_rigidbody) _rigidbody->SetSimulated(false);
  if (_stickyJoint) _stickyJoint->SetEnabled(false);
  // The old tentacles leave the list before AddTentacle runs, or it could pick a disappearing one
  // as the free one.
  const auto old = tentacles;
  tentacles.clear();
  for (const auto& t : old) {
    if (t) t->Disappear(nullptr);
  }
  AddTentacle();
}

void KitchenNodeMonster::EnablePhysics() {
  if (_rigidbody) {
    _rigidbody->SetSimulated(true);
    _rigidbody->SetBodyType(engine::RigidbodyType2D::Dynamic);
  }
  if (_collider) _collider->SetEnabled(true);
  if (shapeChanger != nullptr) shapeChanger->ForceShapeChange();
}

// The first call starts at time 0 and sends the start event; later calls add the frame's time, so
// call it once a frame. Half a second in, the normalized time is 0.5.
void KitchenNodeMonster::Suction(engine::Vector3 position, engine::Vector3 direction) {
  _isSuctioning = true;
  _suctionInfo.position = position;
  _suctionInfo.direction = direction;
  if (_suctionInfo.suctionTime < 0.0f) {
    _suctionInfo.suctionTime = 0.0f;
    OnSuctionStart();
  } else {
    _suctionInfo.suctionTime += engine::Time::deltaTime();
    _suctionInfo.normalizedSuctionTime = _suctionInfo.suctionTime / _suctionDuration;
    OnSuctionUpdate();
  }
}

bool KitchenNodeMonster::IsInterestedInTouch(const STTouch& touch) {
  return dragger != nullptr && dragger->IsInterestedInTouch(touch);
}

engine::Vector3 KitchenNodeMonster::LimitDraggerPosition(engine::Vector3 dragPosition) {
  return dragger != nullptr ? dragger->LimitDraggerPosition(dragPosition) : dragPosition;
}

void KitchenNodeMonster::OnDragStart(engine::Vector3, ObjectDragger* objectDragger) {
  if (dragger != nullptr) dragger->OnDragStart(objectDragger);
  if (KitchenAudioHub* bank = Bank()) {
    AudioManager::PlayEffect(bank->slimeBabyPickup.Get(), 0.0f, AudioManager::kDefaultVolume,
                             Utils::ComputeNotePitch(nodeNoteID + 3));
  }
  if (_voiceCharacteristic != nullptr) AudioManager::PlayEffect(_voiceCharacteristic->SlimeVoiceRandom.Get(), 0.0f);
}

void KitchenNodeMonster::OnDragEnd(engine::Vector3, ObjectDragger* objectDragger) {
  if (dragger != nullptr) dragger->OnDragEnd(objectDragger);
  if (KitchenAudioHub* bank = Bank()) {
    AudioManager::PlayEffect(bank->slimeBabyRelease.Get(), 0.0f, AudioManager::kDefaultVolume,
                             Utils::ComputeNotePitch(nodeNoteID + 1));
  }
  faceAnimator->AllowTalking();
}

void KitchenNodeMonster::OnPullStart() { ForEachEventPart([&](auto& p) { p.OnPullStart(_pulledInfo); }); }
void KitchenNodeMonster::OnPullUpdate() { ForEachEventPart([&](auto& p) { p.OnPullUpdate(_pulledInfo); }); }
void KitchenNodeMonster::OnPullEnd() { ForEachEventPart([&](auto& p) { p.OnPullEnd(_pulledInfo); }); }
void KitchenNodeMonster::OnSuctionStart() { ForEachEventPart([&](auto& p) { p.OnSuctionStart(_suctionInfo); }); }
void KitchenNodeMonster::OnSuctionUpdate() { ForEachEventPart([&](auto& p) { p.OnSuctionUpdate(_suctionInfo); }); }
void KitchenNodeMonster::OnSuctionEnd() { ForEachEventPart([&](auto& p) { p.OnSuctionEnd(_suctionInfo); }); }
void KitchenNodeMonster::OnGrabStart(KitchenToy* toy) { ForEachEventPart([&](auto& p) { p.OnGrabStart(toy); }); }
void KitchenNodeMonster::OnGrabUpdate(KitchenToy* toy) { ForEachEventPart([&](auto& p) { p.OnGrabUpdate(toy); }); }
void KitchenNodeMonster::OnGrabEnd(KitchenToy* toy) { ForEachEventPart([&](auto& p) { p.OnGrabEnd(toy); }); }

bool KitchenNodeMonster::IsDragging() const { return dragger != nullptr && dragger->IsDragging(); }

bool KitchenNodeMonster::HasTouch() const {
  TouchWalk walk;
  return HasTouch(walk);
}

// The walk remembers the nodes already seen. If A holds B and B holds A with neither dragged,
// asking A can lead through B back to A, where Enter fails and ends the loop.
bool KitchenNodeMonster::HasTouch(TouchWalk& walk) const {
  if (!walk.Enter(this)) return false;
  if (IsDragging()) return true;
  for (const auto& t : tentacles) {
    if (!t) continue;
    KitchenToy* toy = t->GetGrabbedToy();
    if (toy != nullptr && toy->HasTouch(walk)) return true;
  }
  return false;
}

// A touched node is refused but a touched loose toy is not, since a node reaches for a toy while
// it is dragged. IsNode is checked before toy->node is used.
bool KitchenNodeMonster::IsValidToy(KitchenToy* toy) const {
  if (toy == nullptr || toy->gameObject() == gameObject()) return false;
  if (toy->IsNode() && (toy->HasTouch() || toy->node->HasTouch())) return false;
  if (_nodeManager && !_nodeManager->CanGrabToy(toy)) return false;
  return toy->IsGrabbable();
}

bool KitchenNodeMonster::IsTouchingToy(KitchenToy* toy) const {
  if (!group) return false;
  return IsDragging() || toy->IsDragged() || (toy->node && toy->node->HasTouch());
}

// The window stays open for a while after the last touch, which gives a tentacle the chance to
// join once the touch is over. Without a manager the last touch counts as time 0.
bool KitchenNodeMonster::ShouldUpdateGrabInfo() const {
  if (_isAtBigMonster) return false;
  const float last = _nodeManager ? _nodeManager->lastTouchInBottomView() : 0.0f;
  return engine::Time::time() - last < KitchenNodeMonsterManager::GRAB_SEARCH_TIME;
}

bool KitchenNodeMonster::IsGrabbingObject(const engine::Transform* t) const {
  return std::any_of(tentacles.begin(), tentacles.end(), [&](const auto& tentacle) {
    return tentacle && tentacle->IsGrabbingObject(t);
  });
}

KitchenToy* KitchenNodeMonster::GetToy() const { return _toy.Get(); }

// These are the tentacles that hold this node, from its toy's list, not the node's own. The static
// empty list gives the reference something to point to when there is no toy.
const std::vector<engine::Handle<KitchenMonsterTentacle>>& KitchenNodeMonster::GetGrabbingTentacles() const {
  static const std::vector<engine::Handle<KitchenMonsterTentacle>> kNone;
  return _toy ? _toy->connectedTentacles : kNone;
}

}  // namespace zanthe
