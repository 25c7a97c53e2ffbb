#pragma once
// The drag controller of 3D rooms: sweeps a sphere along the touch's ray and picks the dynamic
// body whose hit lies nearest the ray's line.
#include "kits/drag/object_dragger_3d.h"
#include "kits/drag/touch_controller.h"

namespace zanthe {

class TouchController3D : public TouchController {
  ENGINE_OBJECT(TouchController3D, TouchController)

 public:
  static constexpr float CAST_RADIUS = 0.3f;
  static constexpr float CAST_LENGTH = 100.0f;

  template <class V>
  void Visit(V& v) {
    TouchController::Visit(v);
  }

  std::unique_ptr<ObjectDragger> CreateObjectDragger() override { return std::make_unique<ObjectDragger3D>(); }
  engine::GameObject* GetTouchableCollider(STTouch* touch) override;
};

}  // namespace zanthe
