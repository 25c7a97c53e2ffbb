/*
 * Decodes UTF-8, splits it into lines and gives each glyph a pen position and ink box. MeasureText
 * and LayoutText share Lines and LineWidth, so a measured size agrees with the placed one. Widths
 * are sums of glyph advances; nothing wraps or clips, so text larger than its rectangle runs over
 * the edges.
 */
#include "engine/gui/text_layout.h"

#include <algorithm>

#include "engine/gui/font.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The sequence's length from its lead byte, 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only values past U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::vector<std::u32string> Lines(std::string_view text) {
  // Starts with one line, so empty text is still one line high and "a\n" counts as two.
  std::vector<std::u32string> lines(1);
  for (char32_t c : DecodeUtf8(text)) {
    if (c == U'\n') {
      lines.emplace_back();
    } else if (c != U'\r') {
      lines.back().push_back(c);
    }
  }
  return lines;
}

float LineWidth(const Font& font, int size, const std::u32string& line) {
  float w = 0.0f;
  for (char32_t c : line) w += font.GetGlyph(c, size).advance;
  return w;
}

// 0 for the start, 0.5 for the middle, 1 for the end of the free space. The anchors run row
// by row (upper, middle, lower), each row left, centre, right.
float Horizontal(TextAnchor a) { return 0.5f * static_cast<float>(static_cast<int>(a) % 3); }
// MiddleRight is 5: 5 % 3 = 2 gives 1.0 across, and 5 / 3 = 1 gives 0.5 down.
float Vertical(TextAnchor a) { return 0.5f * static_cast<float>(static_cast<int>(a) / 3); }

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int n = SequenceLength(lead);
    // The length check also keeps the loop below from reading past the end when the text stops
    // inside a sequence.
    if (n == 0 || i + static_cast<std::size_t>(n) > text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead's payload bits. For E2 82 AC, n is 3 and the mask 0x0F, leaving 0x2;
    // the next bytes add six bits each, giving 0x82 and then 0x20AC.
    char32_t c = n == 1 ? lead : lead & (0x7F >> n);
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      ok = ok && (b & 0xC0) == 0x80;
      c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    const bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
    if (!ok || overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      out.push_back(kReplacement);
      // Skips only the lead, so a valid character after a broken sequence survives: E2 82 41
      // becomes two replacements and then 'A'.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

Vector2 MeasureText(const Font* font, int fontSize, std::string_view text) {
  if (font == nullptr) return {};
  const std::vector<std::u32string> lines = Lines(text);
  float widest = 0.0f;
  for (const auto& line : lines) widest = std::max(widest, LineWidth(*font, fontSize, line));
  return {widest, font->GetLineMetrics(fontSize).lineHeight * static_cast<float>(lines.size())};
}

TextRun LayoutText(Font* font, int fontSize, std::string_view text, const Rect& rect, TextAnchor alignment,
                   const RectOffset& padding) {
  TextRun run;
  run.text = std::string(text);
  run.font = font;
  run.fontSize = fontSize;
  const Rect inner = padding.Remove(rect);
  // With a null font the run keeps its text but has no glyphs and an empty box at the padded
  // corner.
  run.rect = Rect(inner.x, inner.y, 0.0f, 0.0f);
  if (font == nullptr) return run;
  const Font::LineMetrics metrics = font->GetLineMetrics(fontSize);
  const std::vector<std::u32string> lines = Lines(text);
  run.lineHeight = metrics.lineHeight;
  const float blockHeight = metrics.lineHeight * static_cast<float>(lines.size());
  // With 100 of inner height and two lines of 16, 68 is free and a middle anchor starts 34 down. A
  // block that is too tall makes the free space negative, so middle and lower anchors start above
  // the inner rectangle.
  const float top = inner.y + (inner.height - blockHeight) * Vertical(alignment);
  // Starts at the far edge so that the minimum below finds the leftmost line start.
  float left = inner.xMax();
  float widest = 0.0f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float width = LineWidth(*font, fontSize, lines[i]);
    Vector2 pen(inner.x + (inner.width - width) * Horizontal(alignment),
                top + metrics.lineHeight * static_cast<float>(i) + metrics.ascent);
    left = std::min(left, pen.x);
    widest = std::max(widest, width);
    for (char32_t c : lines[i]) {
      const Font::Glyph g = font->GetGlyph(c, fontSize);
      // Blank glyphs get an empty box at the pen but are still recorded, so there is one glyph for
      // each decoded character other than line breaks and '\r'.
      const Rect ink = g.box.width > 0.0f && g.box.height > 0.0f
                           ? Rect(pen.x + g.box.x, pen.y + g.box.y, g.box.width, g.box.height)
                           : Rect(pen.x, pen.y, 0.0f, 0.0f);
      run.glyphs.push_back({c, pen, ink, g.advance});
      pen.x += g.advance;
    }
  }
  run.rect = Rect(left, top, widest, blockHeight);
  return run;
}

}  // namespace engine
