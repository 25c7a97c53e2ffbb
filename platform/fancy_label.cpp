/*
 * Splits marked-up text into lines of runs and lays them out as labels in a GUI area. Parse moves
 * from one '#' or line break to the next, gathering plain characters; Flush turns them into a run
 * stamped with the colour and font in force, so it has to run before either changes. Drawing works
 * on the finished runs, so text ahead of a malformed escape still appears.
 */
#include "platform/fancy_label.h"

#include <cctype>
#include <cstdint>

#include "engine/base/log.h"
#include "engine/gui/gui_layout.h"

namespace {

constexpr std::size_t kColorDigits = 8;

// Ends the run being gathered: its trailing spaces become gaps; an empty run is dropped.
void Flush(std::string& pending, const engine::Color& color, FancyLabel::FontChoice font, FancyLabel::Markup& m) {
  // For "ab  " kept is 2 and spaces is 2. For spaces alone kept is 0, which gives a run with empty
  // text and only a gap.
  const std::size_t end = pending.find_last_not_of(' ');
  const std::size_t kept = end == std::string::npos ? 0 : end + 1;
  const int spaces = static_cast<int>(pending.size() - kept);
  pending.resize(kept);
  if (!pending.empty() || spaces > 0) m.lines.back().push_back({pending, spaces, color, font});
  pending.clear();
}

// Four hexadecimal pairs, red, green, blue, alpha; false when one is not hexadecimal.
bool ReadColor(std::string_view digits, engine::Color& color) {
  float c[4];
  for (int i = 0; i < 4; ++i) {
    // "80" gives 128, stored as 128 / 255, about 0.502. The caller has to pass eight characters.
    const int v = FancyLabel::HexStringToInt(digits.substr(static_cast<std::size_t>(i) * 2, 2));
    if (v < 0) return false;
    c[i] = static_cast<float>(v) / 255.0f;
  }
  // Written only once all four pairs have passed, so a failure leaves the caller's colour as it
  // was.
  color = engine::Color(c[0], c[1], c[2], c[3]);
  return true;
}

// Leaves font alone for other letters. None of the three is a hexadecimal digit, so a font escape
// cannot be mistaken for a colour.
bool ChooseFont(char letter, FancyLabel::FontChoice& font) {
  switch (letter) {
    case 'n': font = FancyLabel::FontChoice::Normal; return true;
    case 'x': font = FancyLabel::FontChoice::Bold; return true;
    case 'i': font = FancyLabel::FontChoice::Italic; return true;
    default: return false;
  }
}

engine::Font* FontFor(FancyLabel::FontChoice choice, engine::Font* normal, engine::Font* bold, engine::Font* italic) {
  switch (choice) {
    case FancyLabel::FontChoice::Bold: return bold;
    case FancyLabel::FontChoice::Italic: return italic;
    case FancyLabel::FontChoice::Normal: break;
  }
  return normal;
}

}  // namespace

FancyLabel::Markup FancyLabel::Parse(std::string_view text, const engine::Color& startColor) {
  Markup m;
  m.lines.emplace_back();
  engine::Color color = startColor;
  FontChoice font = FontChoice::Normal;
  std::string pending;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t stop = text.find_first_of("#\n", at);
    if (stop == std::string_view::npos) {
      pending.append(text.substr(at));
      break;
    }
    pending.append(text.substr(at, stop - at));
    if (text[stop] == '\n') {
      Flush(pending, color, font, m);
      m.lines.emplace_back();
      at = stop + 1;
      continue;
    }
    // A '#' that ends the text gives an empty rest here, which ends as an invalid escape.
    const std::string_view rest = text.substr(stop + 1);
    if (!rest.empty() && rest[0] == '#') {
      // The '#' joins the current run, so "a##b" stays a single run.
      pending.push_back('#');
      at = stop + 2;
      continue;
    }
    Flush(pending, color, font, m);
    // ChooseFont sets font as part of the test. "#!" resets the colour but keeps the font.
    if (!rest.empty() && (rest[0] == '!' || ChooseFont(rest[0], font))) {
      if (rest[0] == '!') color = startColor;
      at = stop + 2;
    } else if (rest.size() >= kColorDigits) {
      if (!ReadColor(rest.substr(0, kColorDigits), color)) return m.error = kInvalidColor, m;
      at = stop + 1 + kColorDigits;
    } else {
      return m.error = kInvalidEscape, m;
    }
  }
  Flush(pending, color, font, m);
  return m;
}

void FancyLabel::DrawTextWithSize(const engine::Rect& rect, std::string_view text, engine::Font* normalFont,
                                  engine::Font* boldFont, engine::Font* italicFont, int fontSize, Alignment alignment,
                                  float bottomPadding) {
  const Markup markup = Parse(text, engine::GUI::contentColor());
  engine::GUIStyle style;
  style.fontSize = fontSize;
  style.padding.bottom = static_cast<int>(bottomPadding);
  engine::GUILayout::BeginArea(rect);
  for (const Line& line : markup.lines) {
    engine::GUILayout::BeginHorizontal();
    // One flexible space before the runs pushes them right; the second one after them, added
    // below, centres them.
    if (alignment != Alignment::Left) engine::GUILayout::FlexibleSpace();
    for (const Run& run : line) {
      style.textColor = run.color;
      style.font = FontFor(run.font, normalFont, boldFont, italicFont);
      if (!run.text.empty()) engine::GUILayout::Label(run.text, style);
      if (run.trailingSpaces > 0) engine::GUILayout::Space(kSpaceGap * static_cast<float>(run.trailingSpaces));
    }
    if (alignment == Alignment::Center) engine::GUILayout::FlexibleSpace();
    engine::GUILayout::EndHorizontal();
  }
  engine::GUILayout::EndArea();
  if (!markup.error.empty()) engine::Debug::Log(markup.error);
}

int FancyLabel::HexStringToInt(std::string_view text) {
  // Unsigned, so that a long text wraps round instead of overflowing.
  std::uint32_t value = 0;
  std::uint32_t weight = 1;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    // toupper is undefined for negative values, hence the cast to unsigned char first.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(*it)));
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return -1;
    }
    // "1F" adds 15 * 1, then 1 * 16, giving 31.
    value += digit * weight;
    weight *= 16;
  }
  return static_cast<int>(value);
}
