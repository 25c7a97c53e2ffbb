#pragma once
// The drag controller of 2D rooms: picks the body nearest the finger within 1.5 world units
// on the plane z = 0, letting each candidate refuse the touch through IInterestedInTouch.
#include <array>

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact_filter2d.h"
#include "kits/drag/object_dragger_2d.h"
#include "kits/drag/touch_controller.h"

namespace zanthe {

class TouchController2D : public TouchController {
  ENGINE_OBJECT(TouchController2D, TouchController)

 public:
  static constexpr float PICK_RADIUS = 1.5f;
  static constexpr int MAX_HITS = 10;

  template <class V>
  void Visit(V& v) {
    TouchController::Visit(v);
  }

  void Setup() override;
  std::unique_ptr<ObjectDragger> CreateObjectDragger() override { return std::make_unique<ObjectDragger2D>(); }
  engine::GameObject* GetTouchableCollider(STTouch* touch) override;

 private:
  // Scratch for one query, emptied before the call returns: nothing is kept past it.
  std::array<engine::Collider2D*, MAX_HITS> _colliderHits{};
  engine::ContactFilter2D _filter;
};

}  // namespace zanthe
