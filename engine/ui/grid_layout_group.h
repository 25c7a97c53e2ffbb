#pragma once
// Places the active children that have a RectTransform in cells of one size, row by row from
// the top-left, in sibling order: constraintCount columns, or as many as fit the width (at
// least one) when it is 0.
#include "engine/gui/text_layout.h"
#include "engine/math/geometry.h"
#include "engine/object/behaviour.h"

namespace engine {

class RectTransform;

class GridLayoutGroup : public Behaviour {
  ENGINE_OBJECT(GridLayoutGroup, Behaviour)

 public:
  RectOffset padding;
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing;
  int constraintCount = 0;

  // The cell of the child, or -1 when the group does not place it.
  int IndexOf(const RectTransform& child) const;
  Rect CellRect(int index) const;
  int columnCount() const;

  template <class V>
  void Visit(V& v) {
    v("padding", padding);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("constraintCount", constraintCount);
  }
};

}  // namespace engine
