/*
 * Follows the fingers on one puzzle object. Each dispatch collects new presses, passes the held
 * touches on to the object by their state, and averages where the touches meet a plane through the
 * object. The list of held touches carries raw pointers from one frame to the next, so a touch
 * must outlive its stay there.
 */
#include "rooms/topfloor/topfloor_touch_controller.h"

#include <algorithm>

#include "engine/base/time.h"
#include "rooms/topfloor/topfloor_magic_object.h"

namespace zanthe {

void TopFloorMagicObjectTouchController::Setup() {
  touches.clear();
  touchPositions.fill(engine::Vector3::Zero());
  if (TopFloorMagicObject* object = magicObject.Get()) {
    registration_.Join(engine::Bind<&TopFloorMagicObject::DispatchTouches>(object), STTouchPriority::GUI - 1);
    _interactionPlane = engine::Plane(engine::Vector3::Forward(), object->transform()->position());
  }
}

void TopFloorMagicObjectTouchController::Unsetup() { registration_.Leave(); }

void TopFloorMagicObjectTouchController::Tick() {
  // If this runs before the dispatch in a frame, the average is zeroed and OnTouch then fills it
  // again.
  if (lastDispatchFrame_ != engine::Time::frameCount()) averagedTouchPosition_ = engine::Vector3::Zero();
}

void TopFloorMagicObjectTouchController::OnTouch(SimplyTouch::TouchList& list) {
  lastDispatchFrame_ = engine::Time::frameCount();
  // Presses are collected before routing, so a new finger gets its OnTouchStart in the same call;
  // a call later it may already be in Hold and the start would be lost.
  TakeNewTouches(list);
  RouteHeldTouches();
  AverageTouches(list);
}

void TopFloorMagicObjectTouchController::TakeNewTouches(const SimplyTouch::TouchList& list) {
  TopFloorMagicObject* object = magicObject.Get();
  if (object == nullptr || !object->IsActive() || !object->CanReceiveTouches()) return;
  for (STTouch* t : list) {
    // Presses already claimed by another listener are skipped. Nothing checks for duplicates, so a
    // touch must be in Press for one call only.
    if (t->State == STTouchState::Press && !t->Used) touches.push_back(t);
  }
}

void TopFloorMagicObjectTouchController::RouteHeldTouches() {
  TopFloorMagicObject* object = magicObject.Get();
  // Walks backwards so that an erase shifts only entries already handled: removing index 1 of 3
  // moves the former index 2, which has had its turn.
  for (std::size_t k = touches.size(); k-- > 0;) {
    if (k >= touches.size()) continue;  // a part's call shortened the list
    STTouch* t = touches[k];
    if (t->State == STTouchState::Press) {
      if (object != nullptr) object->OnTouchStart(*t);
    } else if (t->State == STTouchState::Hold) {
      if (object != nullptr) object->OnTouchUpdate(*t);
    } else {
      // Removed before the call, so HasTouches no longer counts this finger while the object
      // handles its end.
      touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(k));
      if (object != nullptr) object->OnTouchEnd(*t);
    }
  }
}

void TopFloorMagicObjectTouchController::AverageTouches(const SimplyTouch::TouchList& list) {
  // Covers the dispatcher's whole list, including touches the object did not take, up to the
  // array's 20 places.
  const std::size_t n = std::min<std::size_t>(list.size(), kPositionCount);
  engine::Vector3 sum;
  for (std::size_t i = 0; i < n; ++i) {
    const engine::Ray ray = list[i]->ToRay();
    float enter = 0.0f;
    _interactionPlane.Raycast(ray, enter);
    touchPositions[i] = ray.GetPoint(enter);
    sum += touchPositions[i];
  }
  averagedTouchPosition_ = n > 0 ? sum / static_cast<float>(n) : engine::Vector3::Zero();
}

}  // namespace zanthe
