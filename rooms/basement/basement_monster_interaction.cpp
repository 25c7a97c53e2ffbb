/*
 * Shares out the presses that its touch registration delivers. While the head sleeps they count
 * down to the wake-up; afterwards a press goes to a part of the head, else to a tooth, else to the
 * creature sprites. Parts and teeth in play are kept in two lists, which OnTouch works through
 * after handing out new presses and which the animation reads as activity. Setup collects the
 * parts before it joins the registration, since only listed parts can be given a touch.
 */
#include "rooms/basement/basement_monster_interaction.h"

#include <algorithm>
#include <limits>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "rooms/basement/basement_monster.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/basement_sprite_manager.h"
#include "rooms/basement/teeth_player.h"

namespace zanthe {
namespace {

constexpr float kHitDistance = 100.0f;

bool Hits(const engine::Collider* c, const STTouch& touch) {
  engine::RaycastHit hit;
  return c != nullptr && c->Raycast(touch.ToRay(), hit, kHitDistance);
}

// A part holds one touch at a time; a further press on it is offered elsewhere.
bool Free(const InteractionInstrument& i) { return i.isAvailableForTouches && !i.touch; }

// The creature sprites take the presses that no part of the head and no tooth took.
BasementSpriteManager* SpriteManager() {
  const Basement* room = CurrentBasement();
  return room != nullptr ? room->spriteManager.Get() : nullptr;
}

}  // namespace

void BasementMonsterInteraction::Setup() {
  if (!_wakeUpCollider) _wakeUpCollider = gameObject()->GetComponent<engine::Collider>();
  // Emptied first, so a repeated Setup doesn't list a part twice.
  _interactionInstruments.clear();
  for (InteractionInstrument* i : gameObject()->GetComponentsInChildren<InteractionInstrument>(true)) {
    i->Initialize();
    _interactionInstruments.emplace_back(i);
  }
  registration_.Join(engine::Bind<&BasementMonsterInteraction::OnTouch>(this), touchPriority);
}

void BasementMonsterInteraction::Unsetup() {
  registration_.Leave();
  _activeTouchInstruments.clear();
  _activeTeethTouches.clear();
}

void BasementMonsterInteraction::LateTick() {
  for (const auto& handle : _interactionInstruments) {
    if (InteractionInstrument* i = handle.Get()) i->FrameLateUpdate();
  }
}

void BasementMonsterInteraction::OnTouch(SimplyTouch::TouchList& touches) {
  if (const engine::Camera* cam = engine::Camera::main()) {
    // One distance shared by all parts; without a main camera it keeps its last value.
    InteractionInstrument::TouchDistance = engine::Vector3::Distance(transform()->position(), cam->transform()->position());
  }
  // New presses come first, so a part taken in this frame gets OnTouchStart and then OnTouchUpdate
  // in the same pass.
  Dispatch(touches);
  UpdateHeld();
  UpdateTeeth();
}

void BasementMonsterInteraction::Dispatch(SimplyTouch::TouchList& touches) {
  for (STTouch* t : touches) {
    if (t == nullptr || t->State != STTouchState::Press || t->Used) continue;
    // Asleep, the frame's first free press is only ever a wake-up attempt.
    if (!instrumentsAreActive) {
      TryWakeUpMonster(*t);
      return;
    }
    if (InteractionInstrument* i = GetInteractionInstrument(*t)) {
      TakeTouch(*i, *t);
      continue;
    }
    if (TryTakeTeethTouch(*t)) continue;
    if (BasementSpriteManager* sprites = SpriteManager()) sprites->spriteTouchController.AddActiveTouch(*t);
  }
}

bool BasementMonsterInteraction::TryTakeTeethTouch(STTouch& touch) {
  TeethPlayer* teeth = teethPlayer.Get();
  if (teeth == nullptr || !teeth->IsTouchingTooth(touch)) return false;
  touch.Used = true;
  _activeTeethTouches.emplace_back(&touch);
  Tracking::CatchTouches(Tracking::FeatureTouches::Teeth);
  return true;
}

void BasementMonsterInteraction::TakeTouch(InteractionInstrument& instrument, STTouch& touch) {
  touch.Used = true;
  // Held before OnTouchStart, so the part can already read its touch.
  instrument.touch.Hold(&touch);
  _activeTouchInstruments.emplace_back(&instrument);
  instrument.OnTouchStart();
  engine::Debug::Log(engine::Format("basement: the head's {0} is played", instrument.gameObject()->name()));
}

// Last to first, so that removing keeps the rest in place.
void BasementMonsterInteraction::UpdateHeld() {
  for (std::size_t n = _activeTouchInstruments.size(); n-- > 0;) {
    InteractionInstrument* i = _activeTouchInstruments[n].Get();
    STTouch* t = i != nullptr ? i->touch.Get() : nullptr;
    if (t == nullptr) {
      // The touch or the part is gone, so the entry is dropped without OnTouchEnd.
      _activeTouchInstruments.erase(_activeTouchInstruments.begin() + static_cast<std::ptrdiff_t>(n));
    } else if (t->State == STTouchState::Release) {
      // OnTouchEnd runs while the part still has its touch; Reset then frees it for the next
      // press.
      i->OnTouchEnd();
      i->touch.Reset();
      _activeTouchInstruments.erase(_activeTouchInstruments.begin() + static_cast<std::ptrdiff_t>(n));
    } else {
      i->OnTouchUpdate();
    }
  }
}

// A teeth touch plays from its first held frame on.
void BasementMonsterInteraction::UpdateTeeth() {
  TeethPlayer* teeth = teethPlayer.Get();
  for (std::size_t n = _activeTeethTouches.size(); n-- > 0;) {
    STTouch* t = _activeTeethTouches[n].Get();
    if (t == nullptr || t->State == STTouchState::Release) {
      if (t != nullptr && teeth != nullptr) teeth->TryRemoveTouchFromTeeth(*t);
      _activeTeethTouches.erase(_activeTeethTouches.begin() + static_cast<std::ptrdiff_t>(n));
    } else if (t->State == STTouchState::Hold && teeth != nullptr) {
      teeth->TryPlayNote(*t);
    }
  }
}

void BasementMonsterInteraction::TryWakeUpMonster(STTouch& touch) {
  if (!IsWakeUpColliderInterestedInTouch(touch)) return;
  // Only presses that hit the collider count. Starting from 3, two presses poke and the third
  // wakes; with the default of 1 the first one wakes.
  --_touchesBeforeActive;
  BasementMonster* head = monster.Get();
  if (_touchesBeforeActive > 0) {
    if (head != nullptr) head->Poke();
    return;
  }
  // Raised before WakeUp, so that whatever it sets off already finds the head awake; the parts
  // open even when no head is set.
  instrumentsAreActive = true;
  if (head != nullptr) head->WakeUp();
}

bool BasementMonsterInteraction::IsWakeUpColliderInterestedInTouch(const STTouch& touch) const {
  return Hits(_wakeUpCollider.Get(), touch);
}

bool BasementMonsterInteraction::IsInterestedInTouch(const STTouch& touch, const InteractionInstrument& instrument) {
  return Hits(instrument.col.Get(), touch);
}

InteractionInstrument* BasementMonsterInteraction::GetInteractionInstrument(const STTouch& touch) const {
  for (const auto& handle : _interactionInstruments) {
    InteractionInstrument* i = handle.Get();
    // The first hit in list order wins, not the one closest to the camera; distance counts only
    // when no free part is hit.
    if (i != nullptr && Free(*i) && IsInterestedInTouch(touch, *i)) return i;
  }
  return NearestByDistance(touch);
}

// The nearest free part that takes touches by distance, in viewport units, within reach.
InteractionInstrument* BasementMonsterInteraction::NearestByDistance(const STTouch& touch) const {
  const engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return nullptr;
  const engine::Vector3 at = cam->ScreenToViewportPoint(engine::Vector3(touch.Position));
  InteractionInstrument* nearest = nullptr;
  const TeethPlayer* teeth = teethPlayer.Get();
  // A tooth nearer than the parts leaves nothing to return: with a tooth 0.1 away and a part 0.15
  // away the result is null, and Dispatch goes on to try the teeth. The default reach of 2 exceeds
  // the screen's diagonal of about 1.41 viewport units.
  float best = teeth != nullptr ? std::min(maxTouchDistance, teeth->NearestToothDistance(*cam, {at.x, at.y}))
                                : maxTouchDistance;
  for (const auto& handle : _interactionInstruments) {
    InteractionInstrument* i = handle.Get();
    if (i == nullptr || !Free(*i) || !i->receiveTouchByDistance || !i->transformRef) continue;
    const engine::Vector3 p = cam->WorldToViewportPoint(i->transformRef->position());
    // Depth is left out, and 0.1 means a tenth of the screen's width or of its height.
    const float d = engine::Vector2::Distance({p.x, p.y}, {at.x, at.y});
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  return nearest;
}

// Goes to all parts, touched or not; one that lets go of its touch here is dropped by the next
// UpdateHeld.
void BasementMonsterInteraction::BrainReset() {
  for (const auto& handle : _interactionInstruments) {
    if (InteractionInstrument* i = handle.Get()) i->BrainReset();
  }
}

}  // namespace zanthe
