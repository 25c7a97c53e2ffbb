/*
 * Runs each plate as a small state machine and lets the manager send one command to all of them.
 * On a tick a waiting plate searches for a ready item, and the result sets its state. SetState
 * only records the change and arms the halo clock; TickHalo then picks the transition's colours
 * and sound. The feast runs in the order StartEndSequence, StartEating, StopEating: the first
 * settles which item is eaten, the second starts it and its particles, the last stops both.
 * Touches come through the manager and affect only the bounce and the notes.
 */
#include "rooms/topfloor/topfloor_plate.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/game/game.h"
#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "engine/physics3d/physics.h"
#include "engine/scene/instantiate.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor/topfloor_sounds.h"

namespace zanthe {

namespace {

using State = TopFloorPlate::State;
using Halo = TopFloorPlate::Halo;

// An item handed over directly counts the same as one found by Search, so both get the same halos.
bool Accepted(State s) { return s == State::ReceivedObjectAndWaitingForConsumption || s == State::RecievedDebug; }
// Consuming counts as inactive, so a plate that begins the feast fades like one that is switched
// off.
bool Inactive(State s) { return s == State::None || s == State::Consuming; }

struct HaloStart {
  Halo halo = Halo::None;
  TopFloorEffectSlot sound = nullptr;
  const char* name = nullptr;
  int note = 0;
};

// The halo record and start sound of a state change.
HaloStart HaloFor(State from, State to) {
  if (from == State::None && to == State::WaitingForObject) return {Halo::InActiveToWaiting};
  if (from == State::None && Accepted(to)) {
    return {Halo::InActiveToAccepted, &TopFloorAudioHub::plate_activateDueToWaitingForObjectPlacementEffect,
            "plate_activateDueToWaitingForObjectPlacementEffect"};
  }
  if (from == State::WaitingForObject && Inactive(to)) return {Halo::WaitingToInActive};
  if (from == State::WaitingForObject && Accepted(to)) {
    return {Halo::WaitingToAccepted, &TopFloorAudioHub::plate_activateDueToObjectPlacementEffect,
            "plate_activateDueToObjectPlacementEffect"};
  }
  if (Accepted(from) && to == State::WaitingForObject) {
    return {Halo::AcceptedToWaiting, &TopFloorAudioHub::plate_deactivateDueToObjectRemovalEffect,
            "plate_deactivateDueToObjectRemovalEffect"};
  }
  if (Accepted(from) && Inactive(to)) {
    // Shares its sound with the direct arrival above, but plays it at the pitch of note -2.
    return {Halo::AcceptedToInActive, &TopFloorAudioHub::plate_activateDueToWaitingForObjectPlacementEffect,
            "plate_activateDueToWaitingForObjectPlacementEffect", -2};
  }
  // Pairs not listed, such as None to Consuming or any change out of Consuming, have neither halo
  // nor sound.
  return {};
}

// True for an item arriving or leaving in either direction. RecievedDebug is left out, so such a
// change starts a new halo instead of reversing the running one.
bool Alternates(State a, State b) {
  return (a == State::WaitingForObject && b == State::ReceivedObjectAndWaitingForConsumption) ||
         (b == State::WaitingForObject && a == State::ReceivedObjectAndWaitingForConsumption);
}

}  // namespace

// Gives null when there is no game, no top floor or no plate manager, so callers must check the
// result.
TopFloorPlateManager* RoomPlateManager() {
  Game* game = Game::Instance();
  TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  return room != nullptr ? dynamic_cast<TopFloorPlateManager*>(room->plateManager.Get()) : nullptr;
}

void TopFloorPlate::Setup() {
  _touchCollider = gameObject()->GetComponent<engine::Collider>();
  // The size at rest is kept because TickScale sets the scale from it on each tick; scaling the
  // current size would add up.
  _origScale = transform()->localScale();
  _platePlane = engine::Plane(transform()->up(), transform()->position());
  for (const PlateObjectInfo& info : plateObjectInfos) {
    if (engine::Transform* pivot = info.eatingPivot.Get()) pivot->gameObject()->SetActive(false);
  }
  MakeEatingParticles();
}

// Looks for ready items around the plate and packs them at the front of _plateObjectResults. If
// three colliders are found and only the third has a ready item, that item lands in slot 0 and the
// result is 1. The sphere query has room for three colliders, so unready ones take up places too.
int TopFloorPlate::Search() {
  TopFloorPlateManager* manager = RoomPlateManager();
  std::array<engine::Collider*, 3> colliders{};
  const int found = engine::Physics::OverlapSphereNonAlloc(transform()->position(), CAST_RADIUS, std::span(colliders),
                                                           manager != nullptr ? manager->plateObjectLayerMask : 0x3000);
  int count = 0;
  // Slots past the count must read as empty, since StartEndSequence looks at slot 0 without
  // knowing the count.
  _plateObjectResults.fill({});
  for (int i = 0; i < found; ++i) {
    auto* item = colliders[static_cast<std::size_t>(i)]->gameObject()->GetComponent<ITopFloorPlateObject>();
    if (item != nullptr && item->IsItemReady()) _plateObjectResults[static_cast<std::size_t>(count++)] = dynamic_cast<engine::Component*>(item);
  }
  return count;
}

void TopFloorPlate::Tick() {
  const float dt = engine::Time::deltaTime();
  if (_currState == State::WaitingForObject || _currState == State::ReceivedObjectAndWaitingForConsumption) {
    // The search is repeated on each tick, so an item put down or taken away is noticed without
    // any event. From None a plate starts searching only when SetWaitingForObjects(true) is called
    // from outside.
    SetWaitingForObjects(true);
  } else if (_currState == State::None) {
    _plateObject = {};
    _acceptDirection = -1;
  } else {
    _acceptDirection = -1;
  }
  // A full run takes 0.4 seconds: a tick of 0.1 seconds moves the value by 0.25, up while a found
  // item stands there and down otherwise.
  _acceptTime = std::clamp(_acceptTime + static_cast<float>(_acceptDirection) * dt / ACCEPT_SCALE_TIME, 0.0f, 1.0f);
  TickScale(dt);
  TickHalo(dt);
  ShowHalos();
  const TopFloorPlateManager* m = RoomPlateManager();
  // The lower bound avoids a division by zero when the time is set to 0; the colour then changes
  // almost at once.
  const float ringStep = dt / std::max(m != nullptr ? m->floatingRing.time : 1.0f, 1e-4f);
  _ringColorTime = std::clamp(_ringColorTime + (_ringInAir ? ringStep : -ringStep), 0.0f, 1.0f);
  ShowRing();
}

// Moves the hover clock up while a finger is on an empty plate or a tap's bounce is still running,
// and down in all other cases. An item on the plate forces it down, so hovering does not move a
// filled plate.
void TopFloorPlate::TickScale(float dt) {
  bool held = false;
  for (const STTouch* t : _touches) held = held || TouchHitsPlate(*t);
  const int direction = (held || _animateHover) ? (HaveItem() ? -1 : 1) : -1;
  _hovertime = std::clamp(_hovertime + static_cast<float>(direction) * dt / HOVER_TIME, 0.0f, 1.0f);
  // After a tap the clock has to reach the top once; clearing the flag then lets it run back down.
  if (_hovertime >= 1.0f) _animateHover = false;
  // A bounce of a tenth of the plate's size: arriving items and hovering fingers both show.
  const float bounce = _acceptTime > 0.0f ? _acceptTime : (HaveItem() ? 0.0f : _hovertime);
  // The sine is 0 at both ends, so the plate is at its own size when the clock is at 0 or 1 and
  // 1.1 times that at 0.5. An item that stays, with its clock held at 1, therefore leaves the
  // plate at its normal size.
  transform()->SetLocalScale(_origScale * (1.0f + 0.1f * std::sin(bounce * 3.14159265f)));
}

const HaloGradiants* TopFloorPlate::HaloRecord(Halo halo) const {
  const TopFloorPlateManager* m = RoomPlateManager();
  if (m == nullptr) return nullptr;
  switch (halo) {
    case Halo::Intro: return &m->intro;
    case Halo::InActiveToWaiting: return &m->inActiveToWaiting;
    case Halo::InActiveToAccepted: return &m->inActiveToAccepted;
    case Halo::WaitingToAccepted:
    // Taking an item off shares the arrival's record; ShowHalos reads it in reverse.
    case Halo::AcceptedToWaiting: return &m->waitingToAccepted;
    case Halo::AcceptedToInActive: return &m->acceptedToInActive;
    case Halo::WaitingToInActive: return &m->waitingToInActive;
    case Halo::None: break;
  }
  return nullptr;
}

float TopFloorPlate::HaloDuration() const {
  const HaloGradiants* record = HaloRecord(_halo);
  return record != nullptr ? record->time : 0.5f;
}

namespace {

// A halo shows only while its colour can be seen.
void Tint(engine::Renderer* halo, const engine::Color& color) {
  if (halo == nullptr) return;
  halo->material()->SetColor("_TintColor", color);
  halo->SetEnabled(color.a > 0.0f);
}

}  // namespace

// The intro goes before a state's transition. With neither running, an idle plate gets the
// inActive colour, while a plate in another state keeps the last colours it was given.
void TopFloorPlate::ShowHalos() {
  const HaloGradiants* record = nullptr;
  float t = 0.0f;
  if (_introHaloAnimTime >= 0.0f) {
    record = HaloRecord(Halo::Intro);
    t = _introHaloAnimTime;
  } else if (_haloAnimTime >= 0.0f && _haloAnimTime <= 1.0f) {
    record = HaloRecord(_halo);
    // Taking the item off plays the arrival backwards.
    t = _halo == Halo::AcceptedToWaiting ? 1.0f - _haloAnimTime : _haloAnimTime;
  }
  if (record != nullptr) {
    // The curve turns the share of time done into a place on the gradient, so the two halos can
    // run through the same colours at different speeds.
    Tint(haloSmallRenderer.Get(), record->gradiant.Evaluate(record->small.Evaluate(t)));
    Tint(haloBigRenderer.Get(), record->gradiant.Evaluate(record->big.Evaluate(t)));
  } else if (const TopFloorPlateManager* m = RoomPlateManager(); m != nullptr && _currState == State::None) {
    Tint(haloSmallRenderer.Get(), m->inActive);
    Tint(haloBigRenderer.Get(), m->inActive);
  }
}

void TopFloorPlate::ShowRing() {
  engine::Renderer* ring = hoveringRingRender.Get();
  const TopFloorPlateManager* m = RoomPlateManager();
  if (ring == nullptr || m == nullptr) return;
  ring->material()->SetColor("_Color", m->floatingRing.gradiant.Evaluate(m->floatingRing.animation.Evaluate(_ringColorTime)));
}

// Picks the halo from the last two states, so changes made before the clock starts count only by
// the latest pair. A pair without a halo sets the clock back to -1, which makes TickHalo stop
// there.
void TopFloorPlate::StartHalo() {
  const HaloStart start = HaloFor(_prevState, _currState);
  _halo = start.halo;
  if (_halo == Halo::None) {
    _haloAnimTime = -1.0f;
    return;
  }
  if (_haloAnimTime == 0.0f && start.sound != nullptr) {
    PlayTopFloorEffect(start.sound, start.name, 0.0f, 1.0f, start.note != 0 ? NotePitch(start.note) : 1.0f);
  }
}

void TopFloorPlate::TickHalo(float dt) {
  if (_introHaloAnimTime >= 0.0f) {
    const TopFloorPlateManager* m = RoomPlateManager();
    _introHaloAnimTime += dt / std::max(m != nullptr ? m->intro.time : 0.5f, 1e-4f);
    if (_introHaloAnimTime > 1.0f) _introHaloAnimTime = -1.0f;
    // The state's own halo waits here with its clock unchanged until the intro is over, and its
    // sound waits with it.
    return;
  }
  if (_haloAnimTime < 0.0f || _haloAnimTime > 1.0f) return;
  // Exactly 0 means that a change is recorded but its halo has not been chosen yet.
  if (_haloAnimTime == 0.0f) StartHalo();
  if (_haloAnimTime < 0.0f) return;
  _haloAnimTime += dt / std::max(HaloDuration(), 1e-4f);
  if (_haloAnimTime > 1.0f) _haloAnimTime = -1.0f;
}

// Setting the current state again does nothing, which matters because Tick does so while nothing
// changes; otherwise the halo would restart on each tick.
void TopFloorPlate::SetState(State next) {
  if (next == _currState) return;
  // Must be worked out before _currState is overwritten.
  const bool resume = Alternates(_currState, next) && _haloAnimTime >= 0.0f && _haloAnimTime <= 1.0f;
  _prevState = _currState;
  _currState = next;
  if (resume) {
    // The reverse animation picks up where the forward one was.
    _haloAnimTime = 1.0f - _haloAnimTime;
    // TickHalo calls StartHalo only at 0, so a reversed halo has to be chosen here. If the item is
    // lifted at 0.3, the clock becomes 0.7; ShowHalos reads a removal as 1 - 0.7 = 0.3, so the
    // colours do not jump.
    _halo = HaloFor(_prevState, _currState).halo;
  } else {
    _haloAnimTime = 0.0f;
  }
}

void TopFloorPlate::SetWaitingForObjects(bool isWaiting) {
  // An item handed over directly stays until StartEndSequence; neither a search nor a call with
  // false removes it.
  if (_currState == State::RecievedDebug) return;
  if (!isWaiting) {
    SetState(State::None);
    return;
  }
  if (Search() > 0) {
    // With several ready items around the plate, the first one found is taken.
    _plateObject = _plateObjectResults[0];
    _animateHover = false;
    _acceptDirection = 1;
    SetState(State::ReceivedObjectAndWaitingForConsumption);
  } else {
    _plateObject = {};
    _acceptDirection = -1;
    SetState(State::WaitingForObject);
  }
}

// Puts an item on the plate without a search. As the state is then RecievedDebug, Tick no longer
// searches and cannot replace the item, even if it is not standing near the plate.
void TopFloorPlate::SetPlateObjectForConsumptionDebug(ITopFloorPlateObject* item) {
  _animateHover = false;
  SetState(State::RecievedDebug);
  _plateObject = dynamic_cast<engine::Component*>(item);
}

void TopFloorPlate::StartEndSequence() {
  // Leaving the waiting states first ends the searching in Tick, so the item chosen below is kept
  // through the feast.
  SetState(State::Consuming);
  // An idle plate has had its item cleared by Tick, so the last search's result is tried before a
  // new search is made.
  if (!HaveItem()) _plateObject = _plateObjectResults[0];
  if (!HaveItem() && Search() > 0) _plateObject = _plateObjectResults[0];
  if (const ITopFloorPlateObject* item = GetPlateObject()) _particlesTarget = item->GetAnimatedTransform();
}

// Gives each traveller's plate its own copy of the room's particles. The copy stays inactive until
// StartEatingParticles.
void TopFloorPlate::MakeEatingParticles() {
  Game* game = Game::Instance();
  const TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  const engine::ParticleSystem* prefab = room != nullptr ? room->particlesHub.travellerEatingParticles.Get() : nullptr;
  if (plateTarget == TopFloorPlateTarget::Player || prefab == nullptr) return;
  engine::ParticleSystem* copy = engine::Instantiate(prefab);
  if (copy == nullptr) return;
  _eatingParticles = copy;
  copy->transform()->SetPosition({0.0f, 42.0f, 0.0f});  // parked out of sight
  _eatingParticlesOriginalLocalScale = copy->transform()->localScale();
  copy->gameObject()->SetActive(false);
}

void TopFloorPlate::StartEatingParticles(const ITopFloorPlateObject& item) {
  engine::ParticleSystem* particles = _eatingParticles.Get();
  if (particles == nullptr) return;
  // Scaling starts from the copy's original size, so a second meal at 0.5 gives 0.5 and not 0.25.
  particles->transform()->SetLocalScale(_eatingParticlesOriginalLocalScale * item.GetEatingParticlesScale());
  particles->gameObject()->SetActive(true);
  particles->Play();
  // A timer left from an earlier meal would otherwise stop the new particles.
  _particlesEndTimer = -1.0f;
  // The earlier routine must end first, or two of them would move the particles and count down the
  // same timer.
  StopRoutine(_particlesRoutine);
  _particlesRoutine = StartRoutine(FollowWithParticles());
}

// Keeps the particles on the eaten item until the timer set by StopEndSequence runs out. While
// that timer is at or below 0 there is no time limit, so the loop goes on until the particles are
// destroyed or the routine is stopped.
engine::Routine TopFloorPlate::FollowWithParticles() {
  while (true) {
    co_await engine::WaitForEndOfFrame{};
    engine::ParticleSystem* particles = _eatingParticles.Get();
    if (particles == nullptr) co_return;
    if (const engine::Transform* target = _particlesTarget.Get(); target != nullptr && particles->isPlaying()) {
      particles->transform()->SetPositionAndRotation(target->position(), target->rotation());
    }
    if (_particlesEndTimer > 0.0f) {
      _particlesEndTimer -= engine::Time::deltaTime();
      if (_particlesEndTimer <= 0.0f) {
        particles->Stop();
        co_return;
      }
    }
  }
}

void TopFloorPlate::StartEating() {
  // A plate that found nothing to serve has nothing to eat.
  ITopFloorPlateObject* item = GetPlateObject();
  if (item == nullptr) return;
  // Stays null when no entry matches the item's type, and is passed on as null.
  engine::Transform* pivot = nullptr;
  for (const PlateObjectInfo& info : plateObjectInfos) {
    if (info.objectType == item->GetPlateObjectType()) {
      pivot = info.eatingPivot.Get();
      break;
    }
  }
  // The travellers' items are told to consume themselves; the player's is not.
  item->StartConsuming(pivot, plateTarget != TopFloorPlateTarget::Player);
  if (plateTarget != TopFloorPlateTarget::Player) StartEatingParticles(*item);
}

void TopFloorPlate::StopEndSequence() {
  if (ITopFloorPlateObject* item = GetPlateObject()) item->StopConsuming();
  _particlesEndTimer = 2.5f;  // the last crumbs keep falling a while
}

void TopFloorPlate::PlateLanding() {
  // Restarts the intro halo from its beginning, even if it is still running.
  _introHaloAnimTime = 0.0f;
  _ringInAir = false;
}

void TopFloorPlate::PlateLifting(bool skipAnimation) {
  _ringInAir = true;
  // Puts the ring's colour at its end in the air at once instead of letting Tick move it there.
  if (skipAnimation) _ringColorTime = 1.0f;
}

bool TopFloorPlate::ItemReadyAndDown() const {
  const ITopFloorPlateObject* item = GetPlateObject();
  return item != nullptr && item->IsItemReady() && !item->IsTouched();
}

// The finger's ray is cut with the plate's plane as stored in Setup, and the point found may lie
// up to 0.3 outside the collider. A missing or switched-off collider is never hit.
bool TopFloorPlate::TouchHitsPlate(const STTouch& touch) const {
  const engine::Collider* collider = _touchCollider.Get();
  if (collider == nullptr || !collider->isActiveAndEnabled()) return false;
  const engine::Vector3 point = touch.IntersectPlane(_platePlane);
  return engine::Vector3::Distance(point, collider->ClosestPoint(point)) <= TOUCH_DISTANCE;
}

void TopFloorPlate::PlayNote(bool press) {
  // A plate that holds an item makes no touch sounds.
  if (HaveItem()) return;
  if (press) {
    PlayTopFloorEffect(&TopFloorAudioHub::plate_touchPressEffect, "plate_touchPressEffect", 0.0f, 1.0f, NotePitch(notePitch));
  } else {
    PlayTopFloorEffect(&TopFloorAudioHub::plate_touchReleaseEffect, "plate_touchReleaseEffect", 0.0f, 1.0f,
                       NotePitch(notePitch));
  }
}

// Remembers the presses that began on this plate, so a release counts only for a finger that was
// put down here. Pressing does not mark the touch as used.
void TopFloorPlate::OnTouch(SimplyTouch::TouchList& touches) {
  for (STTouch* t : touches) {
    if (t->State == STTouchState::Press) {
      if (t->Used || !TouchHitsPlate(*t)) continue;
      _touches.push_back(t);
      PlayNote(true);
    } else if (t->State == STTouchState::Release) {
      auto held = std::find(_touches.begin(), _touches.end(), t);
      if (held == _touches.end()) continue;
      // The touch must be dropped on release, since TickScale follows these pointers on each tick.
      _touches.erase(held);
      PlayNote(false);
      // A tap is often shorter than the bounce, so the flag carries the bounce on after the finger
      // has gone.
      if (t->Tapped() && !HaveItem()) _animateHover = true;
    }
  }
}

void TopFloorPlateManager::Setup() {
  plates = {leftTraverlerPlate, rightTravelerPlate, playerPlate};
  touchRegistration_.Join(engine::Bind<&TopFloorPlateManager::OnTouch>(this), STTouchPriority::PLAYER - 1);
}

void TopFloorPlateManager::Unsetup() { touchRegistration_.Leave(); }

void TopFloorPlateManager::Tick() {
  // The time must pass without a break: lifting one item after 1.9 seconds starts it again from 0.
  _readyTime = AreAllPlatesReady() ? _readyTime + engine::Time::deltaTime() : 0.0f;
}

TopFloorPlate* TopFloorPlateManager::GetPlate(TopFloorPlateTarget target) const {
  for (const auto& plate : plates) {
    if (plate.Get() != nullptr && plate->plateTarget == target) return plate.Get();
  }
  return nullptr;
}

// An index outside 0 to 2 gives null instead of reading past the array.
TopFloorPlate* TopFloorPlateManager::PlateAt(int index) const {
  return index >= 0 && index < 3 ? plates[static_cast<std::size_t>(index)].Get() : nullptr;
}

void TopFloorPlateManager::SetWaitingForObjects(bool waiting) {
  ForEach([waiting](TopFloorPlate& p) { p.SetWaitingForObjects(waiting); });
}
void TopFloorPlateManager::StartEndSequence() {
  ForEach([](TopFloorPlate& p) { p.StartEndSequence(); });
}
void TopFloorPlateManager::StartEating() {
  ForEach([](TopFloorPlate& p) { p.StartEating(); });
}
void TopFloorPlateManager::StopEating() {
  ForEach([](TopFloorPlate& p) { p.StopEndSequence(); });
}
void TopFloorPlateManager::PlatesLifting(bool skipAnimation) {
  ForEach([skipAnimation](TopFloorPlate& p) { p.PlateLifting(skipAnimation); });
}

int TopFloorPlateManager::GetNumberOfReadyPlates() const {
  int count = 0;
  ForEach([&count](TopFloorPlate& p) { count += p.ItemReadyAndDown() ? 1 : 0; });
  return count;
}

// Raises a position to the top of the first plate it is over, and returns it unchanged if there is
// none. Only x and z count for the distance. With extents (0.6, 0, 0.8) their length is 1, so a
// radius of 0.2 reaches 0.5 + 0.2 = 0.7 from the centre.
engine::Vector3 TopFloorPlateManager::GetPlateAt(const engine::Vector3& position, float radius) const {
  for (const auto& plate : plates) {
    const engine::Collider* collider = plate.Get() != nullptr ? plate->touchCollider() : nullptr;
    if (collider == nullptr) continue;
    const engine::Bounds b = collider->bounds();
    const float dx = position.x - b.center.x;
    const float dz = position.z - b.center.z;
    if (std::sqrt(dx * dx + dz * dz) < 0.5f * b.extents.Magnitude() + radius) return {position.x, b.max().y, position.z};
  }
  return position;
}

void TopFloorPlateManager::PlateLanded(TopFloorPlateTarget target) {
  // A plate whose target was left at None would match a lookup for None, so that value is turned
  // away first.
  if (TopFloorPlate* p = target != TopFloorPlateTarget::None ? GetPlate(target) : nullptr) p->PlateLanding();
}

void TopFloorPlateManager::PlateLifting(TopFloorPlateTarget target, bool skipAnimation) {
  if (TopFloorPlate* p = target != TopFloorPlateTarget::None ? GetPlate(target) : nullptr) p->PlateLifting(skipAnimation);
}

void TopFloorPlateManager::OnTouch(SimplyTouch::TouchList& touches) {
  ForEach([&touches](TopFloorPlate& p) { p.OnTouch(touches); });
}

}  // namespace zanthe
