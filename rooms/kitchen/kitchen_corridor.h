#pragma once
// The corridor to the kitchen: on arrival the player stands at the door that leads back to the
// level it came from.
#include <vector>

#include "core/game/corridor.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/spline_extension_direction_vector.h"
#include "rooms/frontend/door_base.h"

namespace zanthe {

class KitchenCorridor : public Corridor {
  ENGINE_OBJECT(KitchenCorridor, Corridor)

 public:
  std::vector<engine::Handle<DoorBase>> doors;
  engine::Handle<FerrowSpline> navigationSpline;
  engine::Handle<SplineExtensionDirectionVector> directionVector;

  template <class V>
  void Visit(V& v) {
    Corridor::Visit(v);
    v("doors", doors);
    v("navigationSpline", navigationSpline);
    v("directionVector", directionVector);
  }

  void Init() override;
};

}  // namespace zanthe
