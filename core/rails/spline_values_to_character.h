#pragma once
// Feeds value curves laid on a spline into the player's walk, by the player's rail time:
// the stairs value and the walk's speed value.
#include "core/rails/spline_extension_value_curve.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class MovementControllerRail;

class SplineValuesToCharacter : public MasterBehaviour {
  ENGINE_OBJECT(SplineValuesToCharacter, MasterBehaviour)

 public:
  engine::Handle<MovementControllerRail> characterMovement;  // the player's, when unset
  engine::Handle<SplineExtensionValueCurve> stairsValue;
  engine::Handle<SplineExtensionValueCurve> movementSpeedValue;

  template <class V>
  void Visit(V& v) {
    v("characterMovement", characterMovement);
    v("stairsValue", stairsValue);
    v("movementSpeedValue", movementSpeedValue);
  }

  void Setup() override;
  void Tick() override;
};

}  // namespace zanthe
