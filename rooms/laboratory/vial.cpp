/*
 * Runs the potion vials from dispenser to breakage. VialSpawner hides a scene vial as its original
 * and hangs pooled copies of it on a joint, sliding its arm in for a fresh one whenever the joint
 * is empty. Dragging a vial detaches it; held over the target flask it tips over, is mixed in once
 * and then runs empty. VialManager owns the pool, limits how many copies are out and shows one
 * shared break effect. A copy needs its target flask, spawner link and joint set before it can be
 * used, which Get and InstantiateNewVial do between them.
 */
#include "rooms/laboratory/vial.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/scene/instantiate.h"
#include "framework/util/animation_curve_extensions.h"
#include "framework/util/utils.h"
#include "kits/audio/audio_manager.h"
#include "rooms/laboratory/flask.h"
#include "rooms/laboratory/lab_sounds.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

using engine::Quaternion;
using engine::Vector3;

// ---- the vial

void Vial::Init() {
  _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
  _flask = gameObject()->GetComponent<Flask>();
  _collider = gameObject()->GetComponent<engine::Collider>();
  if (liquidGroup) {
    _liquidStartingPosition = liquidGroup->localPosition();
    // Tick slides the liquid from the start position to this one, 3.5 local units higher, as the
    // level falls.
    _liquidEmptyPosition = _liquidStartingPosition + Vector3::Up() * 3.5f;
  }
}

// Looks the component up on demand, so other classes can use a vial whose Init has not cached it
// yet. GetFlask works the same way.
engine::Rigidbody* Vial::rigidbody() {
  if (!_rigidbody) _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
  return _rigidbody.Get();
}

Flask* Vial::GetFlask() {
  if (!_flask) _flask = gameObject()->GetComponent<Flask>();
  return _flask.Get();
}

// Also called by PrepareForRecycle, so a vial recycled in the middle of a drag loses the tenfold
// damping OnDragStart gave it.
void Vial::Setup() {
  _originalDrag = 0.5f;
  _originalAngularDrag = 0.8f;
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetDrag(_originalDrag);
    body->SetAngularDrag(_originalAngularDrag);
  }
}

void Vial::Restart() {
  _hasPoured = false;
  _hasMixed = false;
}

void Vial::ResetMixing() {
  // An emptied vial keeps its flag; one with liquid left may be mixed into the flask again by
  // FixedTick.
  if (Flask* f = _flask.Get(); f != nullptr && !f->IsEmpty()) _hasMixed = false;
}

engine::Color Vial::GetColor() const {
  const Flask* f = _flask.Get();
  if (f == nullptr) return engine::Color::White();
  // Fades from white at level 0 to the full liquid colour at level 1, so a nearly empty vial
  // breaks in a pale burst.
  return engine::Color::Lerp(engine::Color::White(), f->liquid.color, f->GetNormalizedLiquidLevel());
}

void Vial::CopyFrom(Vial& other) {
  Flask* theirs = other.GetFlask();
  if (Flask* f = GetFlask(); f != nullptr && theirs != nullptr) f->CopyFrom(*theirs);
}

void Vial::Disappear() {
  if (_isDisappearing) return;
  _isDisappearing = true;
  // Break ignores a vial that is no longer retained, so it has to come before Unretain.
  if (VialManager* manager = VialManager::Instance()) manager->Break(this);
  Unretain();
}

void Vial::OnDragStart(Vector3 /*dragPosition*/, ObjectDragger* /*objectDragger*/) {
  _isDragging = true;
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    // Raises the damping to 5 and the angular damping to 8 while the vial is held; OnDragEnd puts
    // back 0.5 and 0.8.
    body->SetDrag(_originalDrag * 10.0f);
    body->SetAngularDrag(_originalAngularDrag * 10.0f);
  }
  // The link exists just for the first drag off the arm. Clearing it makes the vial count as free
  // in OnCollisionEnter once it is let go, and the time stamp starts its short grace period there.
  if (VialSpawner* spawner = vialSpawner.Get()) {
    spawner->DettachVial(this);
    vialSpawner.Reset();
    _dragStartTimeStamp = engine::Time::time();
    _dragedFromContainer = true;
  }
  if (!_firstDragDone) {
    _firstDragDone = true;
    PlayLabEffect(&LabAudioHub::vialDragFromContainer, "vialDragFromContainer");
  }
}

void Vial::OnDragUpdate(Vector3 dragPosition, ObjectDragger* /*objectDragger*/) { _draggingPos = dragPosition; }

void Vial::OnDragEnd(Vector3 /*dragPosition*/, ObjectDragger* /*objectDragger*/) {
  _isDragging = false;
  engine::Rigidbody* body = _rigidbody.Get();
  if (body == nullptr) return;
  const float speed = body->velocity().Magnitude();
  if (speed > 5.0f) {
    if (SAEffect* effect = LabEffect(&LabAudioHub::vialThrow)) {
      // The volume grows with the release speed: at speed 6 it is 3 plus the effect's base volume.
      PlayLabEffect(&LabAudioHub::vialThrow, "vialThrow", speed * 0.5f + effect->BaseVolume);
    }
  }
  body->SetDrag(_originalDrag);
  body->SetAngularDrag(_originalAngularDrag);
}

std::optional<Vector3> Vial::GetDragAnchorPosition() const {
  const Flask* f = _flask.Get();
  if (f == nullptr || !f->opening.openingTransform) return std::nullopt;
  return f->opening.position();
}

void Vial::FixedTick() {
  Flask* f = _flask.Get();
  Flask* target = targetFlask.Get();
  engine::Rigidbody* body = _rigidbody.Get();
  if (f == nullptr || target == nullptr || body == nullptr) return;
  const float step = engine::Time::fixedDeltaTime();
  if (_isDragging) {
    const Vector3 ours = f->opening.position();
    const Vector3 theirs = target->opening.position();
    const float radius = target->opening.openingRadius;
    const float horizontal = HorizontalDistance(ours, theirs);
    Quaternion wanted = Quaternion::Identity();
    // Tipping is worked out when our opening is above the flask's and within 10.5 radii sideways.
    // Otherwise the wanted rotation stays upright.
    if (ours.y > theirs.y && horizontal < 10.5f * radius) {
      Vector3 flat = theirs - _draggingPos;
      flat.y = 0.0f;
      Quaternion upsideDown = Quaternion::LookRotation(flat.Normalized(), Vector3::Up());
      upsideDown = upsideDown * Quaternion::AngleAxis(180.0f, Vector3::Right());
      // Blends from the present rotation towards upside down by closeness: fully over the centre,
      // half at 0.75 radii, and not at all from 1.5 radii outwards.
      wanted = Quaternion::Slerp(body->rotation(), upsideDown,
                                 engine::Mathf::SmoothStep(1.0f, 0.0f, radius > 0.0f ? horizontal / (1.5f * radius) : 1.0f));
    }
    if (!f->IsEmpty() && target->CanBeFilled()) {
      if (target->IsInFillingPosition(f->opening)) {
        _isPouring = true;
        // The vial can stay in filling position for many physics steps, so this flag limits it to
        // one MixItem call until Restart or ResetMixing clears it.
        if (!_hasMixed) {
          _hasMixed = true;
          target->MixItem(*f);
        }
        _hasPoured = true;
      }
      if (target->IsOverOpening(f->opening, 1.0f)) {
        // Turns part of the way each step, for example 0.6 of the remaining angle with a 0.02 s
        // step, so the vial eases into the pose.
        body->SetRotation(Quaternion::Slerp(body->rotation(), wanted, step * 30.0f));
      }
    }
  }
  // A vial that has started pouring keeps running empty into the flask.
  if (!f->IsEmpty() && _hasPoured) PourStep(step);
}

// Asks for 5 units of liquid per second, 0.1 for a 0.02 s step. The vial loses its liquid even
// when the flask can take no more. Both flasks are used unchecked here, so call it after the null
// checks in FixedTick.
void Vial::PourStep(float step) {
  Flask* f = _flask.Get();
  Flask* target = targetFlask.Get();
  const float removed = f->Empty(step * 5.0f, DisappearDirectionEnum::None);
  if (target->CanBeFilled()) target->Fill(removed, &f->liquid, nullptr);
  if (f->IsEmpty()) target->NoteLiquid();
}

void Vial::Tick() {
  // Pouring has to be confirmed again by FixedTick after each frame, so the flag drops by itself
  // when the vial leaves the filling position.
  _isPouring = false;
  const Flask* f = _flask.Get();
  if (_hasPoured && liquidGroup && f != nullptr) {
    // At a level of 0.25 the liquid sits three quarters of the way along, 2.625 units above its
    // start.
    liquidGroup->SetLocalPosition(
        Vector3::Lerp(_liquidStartingPosition, _liquidEmptyPosition, 1.0f - f->GetNormalizedLiquidLevel()));
  }
}

void Vial::OnCollisionEnter(const engine::Collision& collision) {
  const float s = collision.relativeVelocity.Magnitude();
  // Free means let go, off the arm and not already breaking. Such a vial breaks on a hit faster
  // than 3 and makes no sound on a softer one; a hanging or dragged vial just plays the collision
  // sound.
  const bool free = !vialSpawner && !_isDragging && !_isDisappearing;
  if (free) {
    Laboratory* lab = Laboratory::Current();
    const engine::Collider* holder = lab != nullptr ? lab->vialHolderCillider.Get() : nullptr;
    // For half a second after leaving the arm, contact with the vial holder is ignored, so a vial
    // dropped right away does not shatter on it.
    const bool justLeft = engine::Time::time() - _dragStartTimeStamp <= 0.5f;
    if (justLeft && holder != nullptr && collision.collider == holder) return;
    if (s > 3.0f) {
      _isDisappearing = true;
      if (VialManager* manager = VialManager::Instance()) manager->Break(this);
      PlayLabEffect(&LabAudioHub::vialBreak, "vialBreak");
    }
    return;
  }
  if (SAEffect* effect = LabEffect(&LabAudioHub::vialCollide)) {
    PlayLabEffect(&LabAudioHub::vialCollide, "vialCollide", velocityToSound.Evaluate(s) * effect->GetVolume());
  }
}

void Vial::Unretain() {
  _isRetained = false;
  gameObject()->SetActive(false);
}

// Returns the vial to its unused state and hides it. The mixed flag is left alone here; Restart
// clears it when the spawner hangs the vial again.
void Vial::PrepareForRecycle() {
  Setup();
  _isRetained = false;
  _isDisappearing = false;
  _dragedFromContainer = false;
  _hasPoured = false;
  _isDragging = false;
  _firstDragDone = false;
  vialSpawner.Reset();
  gameObject()->SetActive(false);
  if (liquidGroup) liquidGroup->SetLocalPosition(_liquidStartingPosition);
}

// ---- break effect

void BreakVialParticles::SetLiquidColor(const engine::Color& color) {
  if (engine::ParticleSystem* system = colorParticles.Get()) system->main.startColor = engine::MinMaxGradient(color);
}

void BreakVialParticles::Play() {
  if (engine::ParticleSystem* system = main.Get()) system->Play(true);
}

// ---- the manager

void VialManager::Start() { EnsurePool(); }

void VialManager::EnsurePool() {
  // Called from both Start and Get, so a spawner that asks for a vial before Start has run still
  // finds a pool. Later calls do nothing.
  if (_vials) return;
  _vials = std::make_unique<ReusePool<Vial>>(5, 30, [this] { return CreateVial(); });
  Laboratory* lab = Laboratory::Current();
  if (lab != nullptr && lab->labParticlesHub) {
    if (engine::Template* effect = lab->labParticlesHub->vialBreakParticleSystem.Get()) {
      if (engine::GameObject* object = engine::Instantiate(effect)) _particles = object->GetComponent<BreakVialParticles>();
    }
  }
}

Vial* VialManager::CreateVial() {
  engine::Template* prefab = vialPrefab.Get();
  if (prefab == nullptr) return nullptr;
  engine::GameObject* object = engine::Instantiate(prefab, Vector3(0, -666, 0), Quaternion::Identity());
  if (object == nullptr) return nullptr;
  // A new vial is created far below the scene and switched off; InstantiateNewVial places it and
  // then switches it on.
  object->SetActive(false);
  return object->GetComponent<Vial>();
}

Vial* VialManager::GetVial(LabFluidComponentType type) const {
  Laboratory* lab = Laboratory::Current();
  if (lab == nullptr) return nullptr;
  for (const engine::Handle<Vial>& handle : lab->vials) {
    Vial* v = handle.Get();
    if (v != nullptr && v->GetFlask() != nullptr && v->GetFlask()->liquid.componentType == type) return v;
  }
  return nullptr;
}

int VialManager::vialsInUse() const {
  return static_cast<int>(std::count_if(inUse_.begin(), inUse_.end(), [](const engine::Handle<Vial>& h) {
    return h.Get() != nullptr && h->isRetained();
  }));
}

Vial* VialManager::Get(Vial* originalVial) {
  EnsurePool();
  if (originalVial == nullptr) return nullptr;
  Vial* copy = _vials->GetRetainedReusable();
  if (copy == nullptr) return nullptr;
  copy->CopyFrom(*originalVial);
  if (Flask* f = copy->GetFlask()) f->Reset();
  // Without a target flask FixedTick returns early and the copy could never pour.
  copy->targetFlask = originalVial->targetFlask;
  // Recycled vials stay listed until this sweep, which runs before the surplus is counted so that
  // they do not push out vials still in use. For the same reason vialsInUse checks each entry
  // instead of taking the list's size.
  std::erase_if(inUse_, [](const engine::Handle<Vial>& h) { return h.Get() == nullptr || !h->isRetained(); });
  inUse_.push_back(copy);
  const int surplus = static_cast<int>(inUse_.size()) - kMaxVialsInUse;
  // The oldest are examined, as many as the surplus; protected ones are only passed over.
  std::vector<Vial*> examined;
  for (int i = 0; i < surplus && i < static_cast<int>(inUse_.size()); ++i) examined.push_back(inUse_[static_cast<std::size_t>(i)].Get());
  for (Vial* old : examined) {
    if (old != nullptr && !old->IsDisappearing()) old->Disappear();
  }
  return copy;
}

void VialManager::Break(Vial* vial) {
  if (vial == nullptr || !vial->isRetained()) return;
  if (BreakVialParticles* effect = _particles.Get()) {
    // Position, rotation and colour are read while the vial is still in use, before the recycle
    // below gives it back to the pool.
    effect->transform()->SetPositionAndRotation(vial->transform()->position(), vial->transform()->rotation());
    effect->SetLiquidColor(vial->GetColor());
    effect->Play();
  }
  _vials->ForceRecycle(vial);
}

void VialManager::ResetMixing() {
  for (const engine::Handle<Vial>& handle : inUse_) {
    if (Vial* v = handle.Get(); v != nullptr && v->isRetained()) v->ResetMixing();
  }
}

// ---- the dispenser

void VialSpawner::Setup() {
  VialManager* manager = VialManager::Instance();
  engine::Transform* arm = tubeSupport.Get();
  // Each early return leaves the ready flag unset, and Tick then does nothing.
  if (manager == nullptr || arm == nullptr) {
    engine::Debug::LogWarning("VialSpawner: no vial manager or arm; the dispenser stays idle");
    return;
  }
  _originalRotation = arm->localRotation();
  _outPosition = arm->localPosition();
  _inPosition = _outPosition - Vector3(0, 0, 0.9f);
  Vial* original = manager->GetVial(vialToSpawn);
  if (original == nullptr) {
    engine::Debug::LogWarning("VialSpawner: the scene has no vial of this kind; the dispenser stays idle");
    return;
  }
  // Stored relative to the arm in its out position, so InstantiateNewVial can hang a copy at the
  // right spot while the arm is in. The rotation is kept in world space.
  _originalVialPosition = arm->InverseTransformPoint(original->transform()->position());
  _originalVialRotation = original->transform()->rotation();
  _originalVial = original;
  // The scene vial is now just the source that Get copies from.
  original->gameObject()->SetActive(false);
  _inOutCurveDuration = AnimationCurveExtensions::Duration(inOutCurve);
  // No load can break the joint, so a vial comes off through DettachVial, not through a hard
  // knock.
  if (engine::Joint* j = joint.Get()) j->SetBreakForce(engine::Mathf::Infinity);
  _ready = true;
  // The first vial is hung and made solid at once, without the arm's trip in and out.
  InstantiateNewVial();
  SetInteractiveVial();
}

void VialSpawner::SetState(State state) {
  _state = state;
  _stateTime = 0.0f;
}

void VialSpawner::Tick() {
  if (!_ready) return;
  _stateTime += engine::Time::deltaTime();
  engine::Transform* arm = tubeSupport.Get();
  engine::Joint* j = joint.Get();
  switch (_state) {
    case State::Idle:
      // Also catches a vial that could not be created or whose body has gone: the arm makes
      // another trip and tries again.
      if (j == nullptr || j->connectedBody() == nullptr) SetState(State::GoingIn);
      break;
    case State::GoingIn:
    case State::GoingOut: {
      const bool in = _state == State::GoingIn;
      const float a = inOutCurve.Evaluate(_stateTime);
      if (arm != nullptr) {
        arm->SetLocalPosition(in ? Vector3::Lerp(_outPosition, _inPosition, a) : Vector3::Lerp(_inPosition, _outPosition, a));
        // The arm tilts by 2 degrees as it slides in and straightens again on the way out.
        const float turn = in ? engine::Mathf::Lerp(0, 2, a) : engine::Mathf::Lerp(2, 0, a);
        arm->SetLocalRotation(_originalRotation * Quaternion::AngleAxis(turn, Vector3::Forward()));
      }
      if (_stateTime > _inOutCurveDuration) {
        if (in) {
          // The swap happens at the inner end of the travel, so the new vial is already on the
          // joint when the arm starts back out.
          InstantiateNewVial();
          SetState(State::GoingOut);
        } else {
          SetState(State::Idle);
          SetInteractiveVial();
        }
      }
      break;
    }
  }
}

void VialSpawner::InstantiateNewVial() {
  VialManager* manager = VialManager::Instance();
  engine::Transform* arm = tubeSupport.Get();
  if (manager == nullptr || arm == nullptr) return;
  Vial* copy = manager->Get(_originalVial.Get());
  if (copy == nullptr) return;
  copy->transform()->SetPositionAndRotation(arm->TransformPoint(_originalVialPosition), _originalVialRotation);
  copy->gameObject()->SetActive(true);
  copy->Restart();
  // Marks the copy as hanging: it cannot break on impact, and its first drag will detach it from
  // this arm.
  copy->vialSpawner = this;
  vial = copy;
  if (engine::Rigidbody* body = copy->rigidbody()) {
    // The body is moved to the hanging pose before the joint takes hold of it, so it is not
    // attached at the place where it was last used.
    body->SetPosition(copy->transform()->position());
    body->SetRotation(_originalVialRotation);
    if (engine::Joint* j = joint.Get()) j->SetConnectedBody(body);
    // Collisions stay off while the arm carries the vial out; SetInteractiveVial turns them on
    // when it arrives.
    body->SetDetectCollisions(false);
  }
}

void VialSpawner::SetInteractiveVial() {
  if (Vial* held = vial.Get()) {
    if (engine::Rigidbody* body = held->rigidbody()) body->SetDetectCollisions(true);
  }
}

// Releases whatever hangs on the joint, whichever vial is passed. With nothing attached it returns
// early, so a trip already under way is not restarted.
void VialSpawner::DettachVial(Vial* /*detached*/) {
  engine::Joint* j = joint.Get();
  if (j == nullptr || j->connectedBody() == nullptr) return;
  j->SetConnectedBody(nullptr);
  vial.Reset();
  SetState(State::GoingIn);
}

void VialSpawner::Explode(float force) {
  if (_state != State::Idle) return;
  // Gives the hanging vial a random swing in either direction: a force of 2 adds between 2 and 6
  // to its spin. Nothing happens while the arm is moving.
  ApplyForce(force * engine::Random::Range(1.0f, 3.0f) * Utils::RandomSign());
}

void VialSpawner::ApplyForce(float force) {
  engine::Joint* j = joint.Get();
  engine::Rigidbody* body = j != nullptr ? j->connectedBody() : nullptr;
  // Adds straight to the angular velocity about the body's forward axis, so the vial's mass does
  // not matter and repeated calls add up.
  if (body != nullptr) body->SetAngularVelocity(body->angularVelocity() + body->transform()->forward() * force);
}

}  // namespace zanthe
