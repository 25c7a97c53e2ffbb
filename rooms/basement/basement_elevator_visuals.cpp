/*
 * Blends the overlay opacity of the elevator's material by how far the car has descended. Start
 * measures the travel distance and remembers the opacity it finds; Update then writes to the
 * material itself, which is why RestoreMaterial exists to put the old value back.
 */
#include "rooms/basement/basement_elevator_visuals.h"

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "engine/render/shader.h"

namespace zanthe {

bool BasementElevatorVisuals::HasOverlay() const {
  return elevatorMaterial && elevatorMaterial->HasProperty(_overlayOpacityID);
}

void BasementElevatorVisuals::Start() {
  _overlayOpacityID = engine::Shader::PropertyToID("_OverlayOpacity");
  if (topPosPivot && endPosPivot) {
    elevatorTravelDistance = engine::Vector3::Distance(topPosPivot->position(), endPosPivot->position());
  }
  if (HasOverlay()) {
    elevatorMaterialStartOverlayOpacity = elevatorMaterial->GetFloat(_overlayOpacityID);
    _remembered = true;
  }
}

void BasementElevatorVisuals::Update() {
  if (!topPosPivot || !elevatorPivot || !HasOverlay()) return;
  // Both pivots at one point: the car counts as at the top.
  const float t = elevatorTravelDistance > 0.0f
                      ? engine::Mathf::Clamp01((topPosPivot->position().y - elevatorPivot->position().y) /
                                               elevatorTravelDistance)
                      : 0.0f;
  // A car 3 units below the top with a travel distance of 12 gives t = 0.25, a quarter of the way
  // from topOverlayOpacity to endOverlayOpacity.
  elevatorMaterial->SetFloat(_overlayOpacityID, engine::Mathf::Lerp(topOverlayOpacity, endOverlayOpacity, t));
}

void BasementElevatorVisuals::RestoreMaterial() {
  // Without a remembered value there is nothing valid to write back.
  if (!_remembered || !elevatorMaterial) return;
  elevatorMaterial->SetFloat(_overlayOpacityID, elevatorMaterialStartOverlayOpacity);
}

}  // namespace zanthe
