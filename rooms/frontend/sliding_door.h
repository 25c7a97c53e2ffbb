#pragma once
// A window or panel that slides along one direction through its opening curve.
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "kits/interactibles/open_close_interactible.h"

namespace zanthe {

class SlidingDoor : public OpenCloseInteractible {
  ENGINE_OBJECT(SlidingDoor, OpenCloseInteractible)

 public:
  engine::Handle<engine::Transform> slidingTransform;
  float slideMax = 1.0f;
  engine::Vector3 slideDirection{0.0f, 1.0f, 0.0f};
  engine::Vector2 dragMinMax{0.0f, 1.0f};
  bool invertDrag = false;

  template <class V>
  void Visit(V& v) {
    OpenCloseInteractible::Visit(v);
    v("slidingTransform", slidingTransform);
    v("slideMax", slideMax);
    v("slideDirection", slideDirection);
    v("dragMinMax", dragMinMax);
    v("invertDrag", invertDrag);
  }

  void Setup() override;
  void Tick() override;
  // Slid past a fifth of its way.
  bool IsOpen() const { return slideMax != 0.0f && _currentSlideVal / slideMax > 0.2f; }

  float _currentSlideVal = 0.0f;
  engine::Vector3 _initLocalPosition;
};

}  // namespace zanthe
