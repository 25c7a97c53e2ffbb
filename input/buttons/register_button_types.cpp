/*
 * Registers three button components under string names; this must run before a registry lookup,
 * such as that in Utils::CopyComponentOfType, can find them.
 */
#include "input/buttons/register_button_types.h"

#include "engine/scene/component_registry.h"
#include "input/buttons/st_collider_button.h"
#include "input/buttons/ui_animation_curve_button.h"
#include "input/buttons/ui_button.h"

namespace zanthe {

void RegisterButtonTypes() {
  engine::RegisterComponent<UiButton>("UiButton");
  engine::RegisterComponent<UiAnimationCurveButton>("UiAnimationCurveButton");
  engine::RegisterComponent<STColliderButton>("STColliderButton");
}

}  // namespace zanthe
