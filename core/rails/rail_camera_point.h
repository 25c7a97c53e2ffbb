#pragma once
// A look rotation placed along a rail: its object's world rotation is the look at `railTime`.
#include "engine/object/behaviour.h"

namespace zanthe {

class RailCameraPoint : public engine::Behaviour {
  ENGINE_OBJECT(RailCameraPoint, engine::Behaviour)

 public:
  float railTime = -1.0f;

  template <class V>
  void Visit(V& v) {
    v("railTime", railTime);
  }
};

}  // namespace zanthe
