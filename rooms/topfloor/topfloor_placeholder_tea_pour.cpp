/*
 * Takes touches between Setup and Unsetup and claims each unused press that meets this object's
 * collider. The _thrown flag sends the first such press to the spawning of the glasses and later
 * ones to the filling.
 */
#include "rooms/topfloor/topfloor_placeholder_tea_pour.h"

#include "engine/object/game_object.h"
#include "rooms/topfloor/topfloor_hit_test.h"

namespace zanthe {

void TopFloorPlaceholderTeaPour::Setup() {
  touchRegistration_.Join(engine::Bind<&TopFloorPlaceholderTeaPour::OnTouch>(this), STTouchPriority::PLAYER - 2);
}

void TopFloorPlaceholderTeaPour::Unsetup() { touchRegistration_.Leave(); }

void TopFloorPlaceholderTeaPour::OnTouch(SimplyTouch::TouchList& touches) {
  TopFloorGlassManager* glasses = glassManager.Get();
  const auto* collider = gameObject()->GetComponent<engine::Collider>();
  for (STTouch* t : touches) {
    if (glasses == nullptr || t->State != STTouchState::Press || t->Used || !BoundsMeetRay(collider, t->ToRay())) continue;
    // Marking the press as used tells handlers that check the flag to pass it over.
    t->Used = true;
    if (!_thrown) {
      glasses->SpawnGlasses();
      glasses->SetGlassesMoveble(true);
      _thrown = true;
    } else {
      glasses->FillClosestGlass(transform()->position(), teaColor);
    }
  }
}

}  // namespace zanthe
