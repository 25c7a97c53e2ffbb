/*
 * Appends GUI commands in call order and can then reorder the tail of the list by depth, leaving
 * earlier commands where they are.
 */
#include "engine/gui/draw_list.h"

#include <algorithm>

namespace engine {

void GuiDrawList::AddTexture(const Rect& rect, Texture* texture, const Color& color, int depth, const Rect& uv) {
  GuiDrawCommand c;
  c.kind = GuiDrawKind::Texture;
  c.depth = depth;
  c.rect = rect;
  c.texture = texture;
  c.uv = uv;
  c.color = color;
  commands_.push_back(std::move(c));
}

void GuiDrawList::AddText(const Rect& rect, TextRun text, const Color& color, int depth) {
  GuiDrawCommand c;
  c.kind = GuiDrawKind::Text;
  c.depth = depth;
  c.rect = rect;
  c.color = color;
  c.text = std::move(text);
  commands_.push_back(std::move(c));
}

void GuiDrawList::SortByDepth(std::size_t first) {
  // A start at or past the end, as when nothing was added, leaves nothing to sort.
  if (first >= commands_.size()) return;
  // Depths 0, 5, 0 become 5, 0, 0.
  std::stable_sort(commands_.begin() + static_cast<std::ptrdiff_t>(first), commands_.end(),
                   [](const GuiDrawCommand& a, const GuiDrawCommand& b) { return a.depth > b.depth; });
}

}  // namespace engine
