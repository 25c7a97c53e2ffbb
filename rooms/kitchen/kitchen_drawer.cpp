/*
 * Follows one finger at a time and turns it into the drawer's angle. OnTouch claims the first
 * unused press whose ray hits the collider, passes holds to OnTouchUpdate and the lift to
 * OnTouchEnd, which may call Toggle to start an animation that Tick plays. Setup must run first,
 * as it stores the shut pose and the plane that these steps measure against.
 */
#include "rooms/kitchen/kitchen_drawer.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "framework/util/animation_curve_extensions.h"

namespace zanthe {

namespace {
constexpr float kTouchReach = 100.0f;
}  // namespace

void KitchenDrawer::Setup() {
  _interactionPlane = engine::Plane(engine::Vector3::Forward(), transform()->position());
  // The pose found here counts as shut, matching _isOpen, which starts false.
  if (animationPivot) _closeRotation = animationPivot->localRotation();
  _registration.Join(engine::Bind<&KitchenDrawer::OnTouch>(this), STTouchPriority::CORRIDOR_OBJECT);
}

void KitchenDrawer::Unsetup() {
  _registration.Leave();
  _touch = nullptr;
}

void KitchenDrawer::OnTouch(SimplyTouch::TouchList& touches) {
  // A kept record handed to another finger means ours was lifted unseen.
  if (_touch != nullptr && _touch->Generation != _touchGeneration) _touch = nullptr;
  if (_touch != nullptr) {
    if (_touch->State == STTouchState::Hold) {
      OnTouchUpdate(_touch);
    } else {
      OnTouchEnd(_touch);
      _touch = nullptr;
    }
    return;
  }
  for (STTouch* touch : touches) {
    if (touch->Used || touch->State != STTouchState::Press || !IsInterestedInTouchRay(touch->ToRay())) continue;
    // Marks the press as taken, so that listeners which respect the flag leave it alone.
    touch->Used = true;
    _touch = touch;
    _touchGeneration = touch->Generation;
    OnTouchStart(touch);
    return;
  }
}

bool KitchenDrawer::IsInterestedInTouchRay(const engine::Ray& ray) const {
  engine::RaycastHit hit;
  return touchCollider && touchCollider->Raycast(ray, hit, kTouchReach);
}

engine::Vector3 KitchenDrawer::TouchToPosition(const STTouch* touch) const {
  const engine::Ray ray = touch->ToRay();
  float enter = 0.0f;
  _interactionPlane.Raycast(ray, enter);
  return ray.GetPoint(enter);
}

void KitchenDrawer::OnTouchStart(STTouch* touch) { _touchStartPosition = TouchToPosition(touch); }

void KitchenDrawer::OnTouchUpdate(STTouch* touch) {
  // Waits out the tap time, so a short tap does not twitch the drawer before it toggles.
  if (engine::Time::time() - touch->StartTime <= STTouch::timeForTap) return;
  const float dx = TouchToPosition(touch).x - _touchStartPosition.x;
  TurnBy(touchDistanceToAngleCurve.Evaluate(dx));
}

void KitchenDrawer::OnTouchEnd(STTouch* touch) {
  if (touch->Tapped() || touch->HorizontallySlided()) Toggle();
}

void KitchenDrawer::Toggle() {
  // Zero or more means an animation is running. Toggling in the middle of one starts the opposite
  // curve from its beginning.
  _rotationAnimationTime = 0.0f;
  _animationCurve = _isOpen ? &closeCurve : &openCurve;
  _isOpen = !_isOpen;
  _animationDuration = AnimationCurveExtensions::Duration(*_animationCurve);
  engine::Debug::Log("kitchen corridor: '" + gameObject()->name() + (_isOpen ? "' opens" : "' shuts"));
}

void KitchenDrawer::TurnBy(float degrees) {
  if (animationPivot) {
    // The angle is counted from the shut pose and not from the current one, so repeated calls do
    // not add up.
    animationPivot->SetLocalRotation(_closeRotation * engine::Quaternion::AngleAxis(degrees, engine::Vector3::Forward()));
  }
}

void KitchenDrawer::Tick() {
  if (_rotationAnimationTime < 0.0f || _animationCurve == nullptr) return;
  _rotationAnimationTime += engine::Time::deltaTime();
  TurnBy(_animationCurve->Evaluate(_rotationAnimationTime));
  // The step that passes the duration has already been applied above, so the drawer is not left a
  // frame short of its end.
  if (_rotationAnimationTime > _animationDuration) _rotationAnimationTime = -1.0f;
}

}  // namespace zanthe
