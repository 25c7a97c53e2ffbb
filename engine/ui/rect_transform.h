#pragma once
// Where a widget sits, in GUI pixels (origin top-left, y down). Relative to the parent's
// rectangle (the screen for a canvas, or under a parent without a RectTransform): the anchors
// are fractions of the parent's rectangle ((0, 0) its top-left), the pivot a fraction of this
// one, anchoredPosition the pivot's offset from the anchors' reference point, and sizeDelta
// what is added to the anchors' span. Under an enabled grid layout group the group's cell wins.
#include "engine/math/geometry.h"
#include "engine/object/component.h"

namespace engine {

class RectTransform : public Component {
  ENGINE_OBJECT(RectTransform, Component)

 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};

  // Where it is now (computed on each call from its parents).
  Rect rect() const;

  // The whole screen in GUI pixels.
  static Rect ScreenRect();

  template <class V>
  void Visit(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }
};

}  // namespace engine
