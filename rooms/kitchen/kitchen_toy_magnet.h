#pragma once
// The magnet: its relative joint lets it follow a finger and otherwise holds it in place.
#include "engine/physics2d/relative_joint2d.h"
#include "rooms/kitchen/kitchen_toy.h"

namespace zanthe {

class KitchenToyMagnet : public KitchenToy {
  ENGINE_OBJECT(KitchenToyMagnet, KitchenToy)

 public:
  static constexpr float DRAGGED_FORCE = 50.0f;
  static constexpr float HOLDING_FORCE = 50000.0f;

  engine::Handle<engine::RelativeJoint2D> relativeJoint2D;

  template <class V>
  void Visit(V& v) {
    KitchenToy::Visit(v);
    v("relativeJoint2D", relativeJoint2D);
  }

  void Tick() override;
};

}  // namespace zanthe
