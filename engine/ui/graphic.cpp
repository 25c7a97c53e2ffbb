/*
 * Turns image and text widgets into draw-list calls: each Draw takes its rectangle from the
 * object's RectTransform, picks what to show and makes one call tinted by color. The rectangle is
 * worked out again on each draw, so a moved parent shows without any notification.
 */
#include "engine/ui/graphic.h"

#include "engine/gui/draw_list.h"
#include "engine/object/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Rect Graphic::rect() const {
  const RectTransform* rt = rectTransform();
  return rt != nullptr ? rt->rect() : Rect();
}

void Image::Draw(GuiDrawList& list) const {
  if (rectTransform() == nullptr) return;
  const Sprite* s = sprite.Get();
  Texture2D* sheet = s != nullptr ? s->texture() : nullptr;
  // A sheet with a zero side would divide by zero below, so it falls through to the plain texture.
  if (sheet != nullptr && sheet->width() > 0 && sheet->height() > 0) {
    // Texture coordinates run bottom to top, GUI pixels top to bottom; the sprite's rect is in
    // texture pixels, so it maps straight to coordinates.
    const float w = static_cast<float>(sheet->width());
    const float h = static_cast<float>(sheet->height());
    const Rect r = s->rect();
    // A 64 by 32 sprite at (128, 0) on a 256 by 128 sheet maps to (0.5, 0, 0.25, 0.25).
    list.AddTexture(rect(), sheet, color, 0, Rect(r.x / w, r.y / h, r.width / w, r.height / h));
    return;
  }
  list.AddTexture(rect(), texture.Get(), color);
}

Font* Text::ResolvedFont() const {
  if (Font* f = font.Get()) return f;
  return Font::Default();
}

void Text::Draw(GuiDrawList& list) const {
  if (rectTransform() == nullptr) return;
  const Rect r = rect();
  list.AddText(r, LayoutText(ResolvedFont(), fontSize > 0 ? fontSize : Font::kDefaultSize, text, r, alignment, {}), color);
}

}  // namespace engine
