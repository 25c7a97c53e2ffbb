/*
 * Resolves a widget's rectangle by walking up the parents until a canvas or the screen ends the
 * recursion; nothing is cached, so the cost grows with depth.
 */
#include "engine/ui/rect_transform.h"

#include "engine/object/game_object.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"

namespace engine {

Rect RectTransform::ScreenRect() {
  return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect RectTransform::rect() const {
  const GameObject* self = gameObject();
  // A canvas fills the screen whatever its own anchors say.
  if (self->GetComponent<Canvas>() != nullptr) return ScreenRect();
  const GameObject* parent = self->parent();
  const RectTransform* above = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
  if (above != nullptr) {
    if (const auto* grid = parent->GetComponent<GridLayoutGroup>(); grid != nullptr && grid->enabled()) {
      const int cell = grid->IndexOf(*this);
      // A child the group does not place gets -1 and falls back to its anchors.
      if (cell >= 0) return grid->CellRect(cell);
    }
  }
  const Rect outer = above != nullptr ? above->rect() : ScreenRect();
  const Vector2 lo(outer.x + outer.width * anchorMin.x, outer.y + outer.height * anchorMin.y);
  const Vector2 hi(outer.x + outer.width * anchorMax.x, outer.y + outer.height * anchorMax.y);
  // On an 800 by 600 parent, anchors (0, 0) to (1, 1) with sizeDelta (-20, -20) give 780 by 580,
  // placed at (10, 10) by a centred pivot.
  const Vector2 size = hi - lo + sizeDelta;
  const Vector2 reference(lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y);
  const Vector2 at = reference + anchoredPosition;
  return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
}

}  // namespace engine
