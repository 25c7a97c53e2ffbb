/*
 * Tests touches against the first collider found from the button's object and tracks presses,
 * releases and renderer visibility.
 */
#include "input/buttons/ui_animation_curve_button.h"

#include "engine/object/game_object.h"

namespace zanthe {

bool UiAnimationCurveButton::InterestedInTouch(const STTouch& touch, bool useUsedTouches, const engine::Camera* camera) const {
  // Used touches are turned away before the collider search unless the caller accepts them.
  if (touch.Used && !useUsedTouches) return false;
  const auto* collider = gameObject()->GetComponentInChildren<engine::Collider>();
  if (collider == nullptr) return false;
  engine::RaycastHit hit;
  return collider->Raycast(touch.ToRay(camera), hit, 100.0f);
}

void UiAnimationCurveButton::Press(bool, bool) {
  pressed_ = true;
  onButton_ = true;
}

void UiAnimationCurveButton::Release(bool) {
  pressed_ = false;
  ++releases_;
}

// Clears the press without raising releases_, which Release alone does here.
void UiAnimationCurveButton::ReleaseOutside(bool) { pressed_ = false; }

void UiAnimationCurveButton::SetRendered(bool rendered) {
  for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(rendered);
}

}  // namespace zanthe
