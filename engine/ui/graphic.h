#pragma once
// A widget part that draws into the GUI pass's list, inside its object's RectTransform (an
// object without one draws nothing). A graphic that is a raycast target takes presses for the
// selectable on its object or above it.
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/object/behaviour.h"

namespace engine {

class GuiDrawList;
class RectTransform;

class Graphic : public Behaviour {
  ENGINE_OBJECT(Graphic, Behaviour)

 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The RectTransform's rectangle; empty without one.
  Rect rect() const;

  // Called by the GUI pass while enabled and active in the hierarchy.
  virtual void Draw(GuiDrawList& list) const = 0;

  template <class V>
  void Visit(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }

 protected:
  Graphic() = default;
};

}  // namespace engine
