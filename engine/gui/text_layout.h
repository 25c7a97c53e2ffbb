#pragma once
// Placing one label's text in a rectangle, in GUI pixels (origin top-left, y down): lines split
// at '\n', each line aligned on its own, the block aligned vertically inside the rectangle less
// its padding. Text is UTF-8; a malformed byte reads as U+FFFD. Shared by the immediate-mode
// labels and the retained text widgets.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/object.h"
#include "engine/math/geometry.h"

namespace engine {

class Font;

// Row by row: upper, middle, lower; each left, centre, right (the layout relies on this order).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Space kept clear inside a rectangle, in whole pixels.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  constexpr int horizontal() const { return left + right; }
  constexpr int vertical() const { return top + bottom; }
  Rect Remove(const Rect& r) const {
    return {r.x + static_cast<float>(left), r.y + static_cast<float>(top), r.width - static_cast<float>(horizontal()),
            r.height - static_cast<float>(vertical())};
  }
  template <class V>
  void Visit(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
  friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  Vector2 origin;  // the pen position on the baseline
  Rect rect;       // the ink box; empty for blanks
  float advance = 0.0f;
};

// A label's text as placed: the font and size to draw it with and every glyph.
struct TextRun {
  std::string text;
  Handle<Font> font;
  int fontSize = 0;
  float lineHeight = 0.0f;
  Rect rect;  // the lines' boxes together: widest line by the number of lines
  std::vector<PlacedGlyph> glyphs;
};

// The codepoints of UTF-8 text.
std::u32string DecodeUtf8(std::string_view text);

// Width of the widest line and height of all lines, without padding. A null font measures 0.
Vector2 MeasureText(const Font* font, int fontSize, std::string_view text);

TextRun LayoutText(Font* font, int fontSize, std::string_view text, const Rect& rect, TextAnchor alignment,
                   const RectOffset& padding);

}  // namespace engine
