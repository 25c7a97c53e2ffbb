/*
 * Works out grid cells on demand and stores no layout: a child's RectTransform asks IndexOf for
 * its place, then CellRect for the rectangle, which depends on columnCount and the group's own
 * rectangle.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Inactive, destroyed or RectTransform-less siblings take no index, so the children after them
// close the gap.
int GridLayoutGroup::IndexOf(const RectTransform& child) const {
  if (!child.gameObject()->activeSelf() || child.gameObject()->parent() != gameObject()) return -1;
  int index = 0;
  for (const auto& c : gameObject()->children()) {
    if (!c->activeSelf() || c->IsDestroyed()) continue;
    const RectTransform* rt = c->GetComponent<RectTransform>();
    if (rt == nullptr) continue;
    if (rt == &child) return index;
    ++index;
  }
  return -1;
}

int GridLayoutGroup::columnCount() const {
  if (constraintCount > 0) return constraintCount;
  const RectTransform* own = GetComponent<RectTransform>();
  const float width = own != nullptr ? own->rect().width : 0.0f;
  const float step = cellSize.x + spacing.x;
  // The last column needs no spacing after it, so one is added back: width 320, cells of 100 and
  // spacing 10 give 330 / 110 = 3 columns, not 2.
  const float room = width - static_cast<float>(padding.horizontal()) + spacing.x;
  if (!(step > 0.0f) || !(room > 0.0f)) return 1;
  return std::max(1, static_cast<int>(std::floor(room / step)));
}

// The index must not be negative. With 3 columns, index 4 lands in column 1, row 1.
Rect GridLayoutGroup::CellRect(int index) const {
  const RectTransform* own = GetComponent<RectTransform>();
  const Rect area = own != nullptr ? own->rect() : RectTransform::ScreenRect();
  const int columns = columnCount();
  const int column = index % columns;
  const int row = index / columns;
  return {area.x + static_cast<float>(padding.left) + static_cast<float>(column) * (cellSize.x + spacing.x),
          area.y + static_cast<float>(padding.top) + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x,
          cellSize.y};
}

}  // namespace engine
