/*
 * Follows touches on the monster from an unused press to the release and reports start, hold and
 * end to it. After each pass the touch points on the monster's plane are averaged, and an
 * unclaimed flick is handed to the camera on release. Setup joins the touch registration and
 * Unsetup leaves it.
 */
#include "rooms/kitchen/kitchen_big_monster_touch_controller.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "rooms/kitchen/kitchen_big_monster.h"
#include "rooms/kitchen/kitchen_rooms.h"

namespace zanthe {

using engine::Vector3;

void KitchenBigMonsterTouchController::Setup() {
  touches.clear();
  touchPositions.fill({});
  if (KitchenBigMonster* m = monster.Get()) _registration.Join(engine::Bind<&KitchenBigMonster::OnTouch>(m), kPriority);
  _interactionPlane = engine::Plane(Vector3{0.0f, 0.0f, 1.0f}, trans ? trans->position() : Vector3{});
}

void KitchenBigMonsterTouchController::Unsetup() { _registration.Leave(); }

void KitchenBigMonsterTouchController::OnTouch(SimplyTouch::TouchList& list) {
  KitchenBigMonster* m = monster.Get();
  if (m == nullptr) return;
  // Visibility only gates new presses. Touches already followed still get their updates and their
  // end when the monster is hidden.
  if (m->isVisible) {
    for (STTouch* t : list) {
      if (t->State == STTouchState::Press && !t->Used) touches.push_back(t);
    }
  }
  // Walking backwards keeps the erase below from skipping an entry: removing index 1 of three only
  // shifts index 2, which is already done.
  for (int i = static_cast<int>(touches.size()) - 1; i >= 0; --i) {
    STTouch& t = *touches[static_cast<size_t>(i)];
    if (t.State == STTouchState::Hold) {
      m->OnTouchUpdate(t);
    } else if (t.State == STTouchState::Press) {
      m->OnTouchStart(t);
      // Read after OnTouchStart, because Used then tells whether the press was claimed during that
      // call.
      _subComponentTookTouch = t.Used;
    } else {
      touches.erase(touches.begin() + i);
      if (!_subComponentTookTouch) PassToCamera(t);
      m->OnTouchEnd(t);
    }
  }
  UpdateTouchPositions();
}

void KitchenBigMonsterTouchController::UpdateTouchPositions() {
  Vector3 sum;
  int used = 0;
  for (STTouch* t : touches) {
    if (used == kMaxTouchPositions) break;  // the rest still act, they only leave the average alone
    const engine::Ray ray = t->ToRay();
    float enter = 0.0f;
    _interactionPlane.Raycast(ray, enter);
    touchPositions[static_cast<size_t>(used)] = ray.GetPoint(enter);
    sum = sum + touchPositions[static_cast<size_t>(used)];
    ++used;
  }
  _averagedTouchPosition = used > 0 ? sum / static_cast<float>(used) : Vector3{};
}

void KitchenBigMonsterTouchController::PassToCamera(const STTouch& touch) const {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.0f) return;
  const float f = STTouch::DPIFactor();
  const float vy = f * (touch.Position.y - touch.PrevPosition.y) / dt;
  const float vx = f * (touch.Position.x - touch.PrevPosition.x) / dt;
  // A purely vertical slide counts at any speed. Otherwise the scaled upward speed must exceed 300
  // and the sideways speed stay below twice that: 400 up with 500 to the side passes, with 900 it
  // does not.
  const bool flick = (touch.VerticallySlided() && !touch.HorizontallySlided()) || (vy > 300.0f && vx < 2.0f * vy);
  if (!flick) return;
  Kitchen* kitchen = Kitchen::Current();
  if (kitchen != nullptr && kitchen->cameraController) kitchen->cameraController->Previous();
}

void KitchenBigMonsterTouchController::Tick() {
  // The renderer's deform position is fed from here once the body deforms.
  const float target = HasTouches() ? 1.0f : 0.0f;
  // Closes a share of the remaining gap each frame: with frames of 0.02 s the weight goes from 0
  // to 0.2 and then to 0.36.
  _pressedWeight = engine::Mathf::Lerp(_pressedWeight, target, engine::Time::deltaTime() * 10.0f);
}

}  // namespace zanthe
