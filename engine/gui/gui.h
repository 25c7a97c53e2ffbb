#pragma once
// The immediate-mode GUI: drawing calls made from GuiBehaviour::OnGUI during the frame's GUI
// pass (render phase), in GUI pixels (origin top-left, y down). Every drawer starts at depth 0
// with white colours. Each call is recorded with the depth in effect at the call; at the end of
// the pass the immediate-mode part of the frame's list is ordered by depth, lower in front.
// Called outside the pass, these draw nothing and log an error (once a frame).
#include <memory>
#include <string_view>

#include "engine/base/object.h"
#include "engine/gui/font.h"
#include "engine/gui/text_layout.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/render/texture.h"

namespace engine {

struct GUIStyle {
  Handle<Font> font;  // none: the GUI's default font
  int fontSize = 0;   // 0: Font::kDefaultSize
  Color textColor = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  RectOffset padding;

  Font* ResolvedFont() const;
  int ResolvedSize() const { return fontSize > 0 ? fontSize : Font::kDefaultSize; }
};

class GUI {
 public:
  static int depth();
  static void SetDepth(int depth);
  // Tints everything drawn.
  static Color color();
  static void SetColor(const Color& color);
  // Tints text only (on top of color).
  static Color contentColor();
  static void SetContentColor(const Color& color);

  // The texture stretched over rect, tinted by color. A missing texture draws nothing.
  static void DrawTexture(const Rect& rect, Texture* texture);
  // Text of textColor x color x contentColor, placed by the style inside rect.
  static void Label(const Rect& rect, std::string_view text, const GUIStyle& style = {});
  // The size a layout gives a label: its measured text plus the style's padding.
  static Vector2 CalcSize(std::string_view text, const GUIStyle& style = {});

  // True while the GUI pass runs the drawers.
  static bool isDrawing();
};

// A 1 x 1 texture of one colour, for filling rectangles.
std::unique_ptr<Texture2D> MakePixelTexture(const Color& color);

}  // namespace engine
