/*
 * Turns unclaimed presses into drags and steps them. OnTouch picks an object through
 * GetTouchableCollider and starts a pooled dragger; FixedTick later advances the draggers in use
 * and ends those that report they are done. Draggers are reused after End, so pointers to them
 * stay valid until the next Setup or the controller's destruction.
 */
#include "kits/drag/touch_controller.h"

#include "engine/base/time.h"

namespace zanthe {

TouchController::~TouchController() = default;

void TouchController::Setup() {
  _touches.clear();
  _objectDraggers.clear();
  // The pool was just cleared, so a kept pointer would dangle.
  _mostRecentDraggedObject = nullptr;
  setUp_ = true;
  if (enabled()) Register();
}

void TouchController::Unsetup() {
  // Unregistering first means the dispatcher brings no new press once the drags have ended.
  Unregister();
  EndAllDrags();
  setUp_ = false;
}

void TouchController::OnEnable() {
  if (setUp_) Register();
}

void TouchController::OnDisable() {
  Unregister();
  EndAllDrags();
}

void TouchController::Register() {
  registration_.Join(engine::Bind<&TouchController::OnTouch>(this), STTouchPriority::PLAYER);
}

void TouchController::Unregister() { registration_.Leave(); }

void TouchController::EndAllDrags() {
  // Indexed because an OnDragEnd hook may start a drag and grow the pool.
  for (std::size_t i = 0; i < _objectDraggers.size(); ++i) {
    if (_objectDraggers[i]->IsUsed()) _objectDraggers[i]->End();
  }
  _isPlayerDraggingObject = false;
}

engine::GameObject* TouchController::GetTouchableCollider(STTouch*) { return nullptr; }

void TouchController::OnTouch(SimplyTouch::TouchList& touches) {
  // Indexed: a drag hook may start another drag and so reach the dispatcher's list.
  for (std::size_t i = 0; i < touches.size(); ++i) {
    STTouch* touch = touches[i];
    lastTouchTime_ = engine::Time::time();
    if (touch->State != STTouchState::Press || touch->Used) continue;
    engine::GameObject* object = GetTouchableCollider(touch);
    if (object == nullptr) continue;
    // Claimed as soon as an object is found, even if no drag then starts.
    touch->Used = true;
    ObjectDragger* dragger = TakeObjectDragger();
    _mostRecentDraggedObject = dragger != nullptr ? dragger->Start(object, touch) : nullptr;
  }
  SimplyTouch* st = registration_.dispatcher();
  // Checked after the presses, so a drag started in this same pass is told to release too.
  if (st != nullptr && st->IsReleasingTouches()) {
    for (std::size_t i = 0; i < _objectDraggers.size(); ++i) _objectDraggers[i]->ForceTouchRelease();
  }
}

ObjectDragger* TouchController::TakeObjectDragger() {
  ObjectDragger* dragger = nullptr;
  for (const auto& d : _objectDraggers) {
    if (!d->IsUsed()) {
      dragger = d.get();
      break;
    }
  }
  if (dragger == nullptr) {
    std::unique_ptr<ObjectDragger> made = CreateObjectDragger();
    if (made == nullptr) return nullptr;
    dragger = made.get();
    _objectDraggers.push_back(std::move(made));
  }
  // Refreshed for reused draggers as well, so changed settings apply from the next drag.
  dragger->defaultTouchOffset = defaultTouchOffset;
  dragger->interactionPlanePosition = interactionPlanePosition;
  return dragger;
}

ObjectDragger* TouchController::StartDraggingObject(engine::GameObject* object, STTouch* touch) {
  ObjectDragger* dragger = TakeObjectDragger();
  _mostRecentDraggedObject = dragger != nullptr ? dragger->Start(object, touch) : nullptr;
  return _mostRecentDraggedObject;
}

void TouchController::FixedTick() {
  bool inUse = false;
  for (std::size_t i = 0; i < _objectDraggers.size(); ++i) {
    ObjectDragger& dragger = *_objectDraggers[i];
    if (dragger.IsUsed() && !dragger.DoUpdate()) dragger.End();
  }
  // A second pass, because a hook may have started a drag in a dragger the first loop had already
  // passed.
  for (const auto& d : _objectDraggers) inUse = inUse || d->IsUsed();
  _isPlayerDraggingObject = inUse;
}

engine::Vector3 TouchController::GetMostRecentObjectDraggerPosition() const {
  // With no recent drag the base dragger's answer, as a missing dragger gives nothing better.
  return _mostRecentDraggedObject != nullptr ? _mostRecentDraggedObject->GetPosition() : engine::Vector3::One();
}

}  // namespace zanthe
