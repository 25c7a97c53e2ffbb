/*
 * Turns the dispatcher's touch list into button events by testing each touch's ray against one
 * collider. With no touch held, OnTouch looks for a record to capture; while one is held,
 * UpdateCaptured follows it until it reads Release. The record belongs to others, so held_ must
 * confirm that it is still the same finger's before it is read.
 */
#include "kits/buttons/st_collider_button.h"

#include "engine/object/game_object.h"

namespace zanthe {

void STColliderButton::Start() {
  SimplyTouch* st = SimplyTouch::Instance();
  if (!MainCamera && st != nullptr) MainCamera = st->MainCamera;
  coll = gameObject()->GetComponent<engine::Collider>();
  started_ = true;
  Register();
}

// Registered only while enabled and active, so a disabled or destroyed button is never called.
void STColliderButton::OnEnable() {
  // Before Start has run, the collider and camera are not looked up yet; Start then registers by
  // itself.
  if (started_) Register();
}

void STColliderButton::OnDisable() {
  Unregister();
  DropTouch();
}

void STColliderButton::OnDestroy() { Unregister(); }

void STColliderButton::Register() { registration_.Join(engine::Bind<&STColliderButton::OnTouch>(this), Priority); }

void STColliderButton::Unregister() { registration_.Leave(); }

void STColliderButton::DropTouch() {
  // The claim is lifted only on a record that is still this finger's, or another finger's claim
  // would be undone.
  if (touch != nullptr && !TouchGone()) touch->Used = false;
  touch = nullptr;
}

void STColliderButton::Disable() {
  DropTouch();
  enabled = false;
}

void STColliderButton::ReleaseTouch() {
  STTouch* t = touch;
  if (t == nullptr) return;
  if (TouchGone()) {
    touch = nullptr;  // nothing left to un-claim or report
    return;
  }
  t->Used = false;
  // Listeners run before the pointer is cleared, so IsDown is still true inside them.
  OnSTColliderButtonMouseout.Invoke(this, t);
  touch = nullptr;
}

void STColliderButton::CaptureTouch(STTouch* t) {
  // This takes the normal path: the touch must still pass the state and ray tests, and if another
  // touch is already held, that one is updated and this one ignored.
  SimplyTouch::TouchList only{t};
  OnTouch(only);
}

bool STColliderButton::Hits(const STTouch& t) const {
  const engine::Collider* c = coll.Get();
  if (c == nullptr) return false;
  engine::RaycastHit hit;
  return c->Raycast(t.ToRay(MainCamera.Get()), hit, 100.0f);
}

void STColliderButton::OnTouch(SimplyTouch::TouchList& touches) {
  if (!enabled) return;
  // A stale record is dropped without an event, and the same call may then capture a new touch.
  if (touch != nullptr && TouchGone()) touch = nullptr;
  if (touch != nullptr) {
    UpdateCaptured();
    return;
  }
  const int layer = gameObject()->layer();
  for (STTouch* t : touches) {
    if (t == nullptr) continue;
    if (AllowRollover) {
      // With AllowRollover, a finger that went down elsewhere can slide on and be captured, even
      // when its record is already marked Used.
      if (t->State == STTouchState::Release) continue;
      Rollover = t->State == STTouchState::Hold;
    } else if (t->State == STTouchState::Press && !t->Used) {
      Rollover = false;
    } else {
      // A record this button's layer captured before may come back to it while held.
      if (t->State == STTouchState::Hold && t->HolderLayer == layer && Hits(*t)) {
        Take(t);
        return;
      }
      continue;
    }
    if (Hits(*t)) {
      Capture(t);
      return;
    }
  }
}

void STColliderButton::Capture(STTouch* t) {
  t->HolderLayer = gameObject()->layer();
  Take(t);
}

void STColliderButton::Take(STTouch* t) {
  touch = t;
  held_.Hold(t);
  t->Used = true;
  isInside = true;
  OnSTColliderButtonPress.Invoke(this, t);
}

void STColliderButton::UpdateCaptured() {
  STTouch* t = touch;
  // Without AllowMouseout a held touch raises nothing, wherever it moves, until it is released.
  if (t->State == STTouchState::Hold && AllowMouseout) {
    if (Hits(*t)) {
      // When nobody listens for entering, coming back onto the collider is reported as a move.
      if (!isInside && OnSTColliderButtonMousein.Count() > 0) OnSTColliderButtonMousein.Invoke(this, t);
      else OnSTColliderButtonMouseMove.Invoke(this, t);
      isInside = true;
    } else {
      if (isInside) OnSTColliderButtonMouseout.Invoke(this, t);
      isInside = false;
    }
  } else if (t->State == STTouchState::Release) {
    // AllowRollout makes a release beside the collider count as a normal one.
    if (Hits(*t) || AllowRollout) OnSTColliderButtonRelease.Invoke(this, t);
    else OnSTColliderButtonCancel.Invoke(this, nullptr);
    touch = nullptr;
  }
}

}  // namespace zanthe
