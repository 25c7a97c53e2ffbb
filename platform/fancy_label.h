#pragma once
// Text with inline markup, drawn with the immediate-mode GUI inside a rectangle, one label per
// run. Escapes: "##" a "#", "#!" back to the colour the text started with, "#n", "#x", "#i" the
// normal, bold and italic font, "#RRGGBBAA" a colour (hexadecimal in either case). A malformed
// escape stops the text there, with a line in the engine's log.
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/font.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"

class FancyLabel {
 public:
  enum class Alignment : int { Left = 0, Center = 1, Right = 2 };
  enum class FontChoice { Normal, Bold, Italic };

  // Each space a run ends with is drawn as this gap after it.
  static constexpr float kSpaceGap = 5.0f;
  static constexpr const char* kInvalidColor = "Invalid color sequence";
  static constexpr const char* kInvalidEscape = "Invalid # escape sequence";

  struct Run {
    std::string text;  // without its trailing spaces
    int trailingSpaces = 0;
    engine::Color color;
    FontChoice font = FontChoice::Normal;
  };
  using Line = std::vector<Run>;
  struct Markup {
    std::vector<Line> lines;  // at least one
    std::string error;        // empty, or the log text of the escape that stopped the text
  };

  // The runs of `text` up to the first malformed escape, starting in `startColor`.
  static Markup Parse(std::string_view text, const engine::Color& startColor);

  // Starts in the GUI's content colour; a null font is the GUI's default font. The bottom
  // padding is taken in whole pixels.
  static void DrawTextWithSize(const engine::Rect& rect, std::string_view text, engine::Font* normalFont,
                               engine::Font* boldFont, engine::Font* italicFont, int fontSize, Alignment alignment,
                               float bottomPadding);

  // Hexadecimal digits in either case; -1 for any other character, 0 for an empty text.
  static int HexStringToInt(std::string_view text);
};
