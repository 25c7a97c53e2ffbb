/*
 * Rebuilds the lamp's rotation each tick from its rest pose, multiplying in each part's current
 * rotation in list order, so nothing accumulates between ticks.
 */
#include "rooms/frontend/fluorecescent_light.h"

namespace zanthe {

void FluorecescentLight::Setup() {
  if (engine::Transform* t = rotationTransform.Get()) _initRotation = t->localRotation();
}

void FluorecescentLight::Tick() {
  engine::Transform* t = rotationTransform.Get();
  if (t == nullptr) return;
  engine::Quaternion rotation = _initRotation;
  for (const auto& part : rotationInteractibles) {
    if (const SimpleRotateInteractible* p = part.Get()) rotation = rotation * p->GetCurrentAppliedRotation();
  }
  t->SetLocalRotation(rotation);
}

}  // namespace zanthe
