/*
 * Ties each button class to the type name scenes use for it; changing a string here breaks scenes
 * that carry the old name.
 */
#include "kits/buttons/register_button_types.h"

#include "engine/scene/component_registry.h"
#include "kits/buttons/st_collider_button.h"
#include "kits/buttons/ui_animation_curve_button.h"
#include "kits/buttons/ui_button.h"

namespace zanthe {

void RegisterButtonTypes() {
  engine::RegisterComponent<UiButton>("UiButton");
  engine::RegisterComponent<UiAnimationCurveButton>("UiAnimationCurveButton");
  engine::RegisterComponent<STColliderButton>("STColliderButton");
}

}  // namespace zanthe
