// Marked-up text: its runs, colours and fonts, where a malformed escape stops it, and how it is
// drawn in the GUI pass.
#include "platform/fancy_label.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/gui_behaviour.h"
#include "engine/gui/gui_pass.h"
#include "engine/object/game_object.h"
#include "tests/platform/gate_fixture.h"

namespace {

using Font = FancyLabel::FontChoice;

// Covers marked-up text on two levels. Parse is given strings directly, and RunsOf flattens its
// lines of runs into Seen records so that a whole result is compared at once. Drawing is checked
// by letting a MarkupDrawer run for one frame and reading the text commands back from that frame's
// GUI pass. kStart is handed to Parse as the colour in force and differs from the other colours in
// the table, so a run that inherits it cannot pass for one coloured by an escape.
constexpr engine::Color kStart(0.25f, 0.5f, 0.75f, 1.0f);
constexpr engine::Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
// The channels of #05c805ff as bytes over 255: c8 is 12 * 16 + 8 = 200.
const engine::Color kGreen(5 / 255.0f, 200 / 255.0f, 5 / 255.0f, 1.0f);

// A run as a test reads it: text, trailing spaces, colour, font.
struct Seen {
  std::string text;
  int spaces;
  engine::Color color;
  Font font;
  int line;
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Seen's namespace; it
// makes a failed comparison readable.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{\"" << s.text << "\" +" << s.spaces << " (" << s.color.r << "," << s.color.g << "," << s.color.b
            << "," << s.color.a << ") font " << static_cast<int>(s.font) << " line " << s.line << "}";
}

// The line number is the index in `lines`, so a line without runs adds no record yet still moves
// the numbers after it.
std::vector<Seen> RunsOf(const FancyLabel::Markup& m) {
  std::vector<Seen> out;
  for (std::size_t l = 0; l < m.lines.size(); ++l) {
    for (const auto& r : m.lines[l]) out.push_back({r.text, r.trailingSpaces, r.color, r.font, static_cast<int>(l)});
  }
  return out;
}

struct ParseCase {
  const char* name;
  const char* text;
  std::vector<Seen> runs;
  const char* error;
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, SplitsTheTextIntoRuns) {
  const ParseCase& c = GetParam();
  const FancyLabel::Markup m = FancyLabel::Parse(c.text, kStart);
  EXPECT_THAT(RunsOf(m), ::testing::ElementsAreArray(c.runs));
  EXPECT_EQ(m.error, c.error);
}

// One-letter escapes are tried before a colour: #xbold #iitalic has more than eight characters
// after its first hash and still means bold. Otherwise the eight characters after the hash are
// read as a colour, and kInvalidColor results if they are not hexadecimal. With fewer than eight
// left, as in #ff00ff with six, the error is kInvalidEscape. Runs finished before the error stay
// in the result, and a colour code at the end of the text adds no empty run.
INSTANTIATE_TEST_SUITE_P(
    Markup, ParseTable,
    ::testing::Values(
        ParseCase{"PlainText", "plain text", {{"plain text", 0, kStart, Font::Normal, 0}}, ""},
        ParseCase{"DoubleHashIsOneHashInTheRun", "a##b##", {{"a#b#", 0, kStart, Font::Normal, 0}}, ""},
        ParseCase{"LowerCaseColour",
                  "x #ff0000ffred",
                  {{"x", 1, kStart, Font::Normal, 0}, {"red", 0, kRed, Font::Normal, 0}},
                  ""},
        ParseCase{"UpperCaseColour", "#FF0000FFred", {{"red", 0, kRed, Font::Normal, 0}}, ""},
        ParseCase{"BangGoesBackToTheStartingColour",
                  "#ff0000ffred#!back",
                  {{"red", 0, kRed, Font::Normal, 0}, {"back", 0, kStart, Font::Normal, 0}},
                  ""},
        ParseCase{"FontEscapes",
                  "#xbold #iitalic#nnormal",
                  {{"bold", 1, kStart, Font::Bold, 0}, {"italic", 0, kStart, Font::Italic, 0},
                   {"normal", 0, kStart, Font::Normal, 0}},
                  ""},
        ParseCase{"LineBreaksStartLines",
                  "one\ntwo  \n#05c805ffthree",
                  {{"one", 0, kStart, Font::Normal, 0}, {"two", 2, kStart, Font::Normal, 1},
                   {"three", 0, kGreen, Font::Normal, 2}},
                  ""},
        ParseCase{"ATrailingColourCodeKeepsEveryWord",
                  "#000000ffSwipe to the #05c805ffright#000000ff",
                  {{"Swipe to the", 1, engine::Color::Black(), Font::Normal, 0}, {"right", 0, kGreen, Font::Normal, 0}},
                  ""},
        ParseCase{"NotHexadecimalStopsTheText",
                  "ok #zz0000ffgone",
                  {{"ok", 1, kStart, Font::Normal, 0}},
                  FancyLabel::kInvalidColor},
        ParseCase{"EightCharactersThatAreNotAnEscapeAreAColour", "#qqqqqqqq", {}, FancyLabel::kInvalidColor},
        ParseCase{"AnUnknownShortEscapeStopsTheText",
                  "ok #q gone",
                  {{"ok", 1, kStart, Font::Normal, 0}},
                  FancyLabel::kInvalidEscape},
        ParseCase{"AHashAtTheEndStopsTheText", "ok#", {{"ok", 0, kStart, Font::Normal, 0}}, FancyLabel::kInvalidEscape},
        ParseCase{"AShortColourStopsTheText", "#ff00ff", {}, FancyLabel::kInvalidEscape}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HexStringToInt, ReadsHexadecimalInEitherCase) {
  struct Case {
    const char* text;
    int value;
  };
  // -1 marks text with a character that is not a hexadecimal digit, so a sign, a space or the x of
  // 0x is refused, while empty text is 0. Of nine digits the last eight remain: the leading 1 of
  // 123456789 falls out of 32 bits.
  for (const Case& c : {Case{"", 0}, Case{"0", 0}, Case{"9", 9}, Case{"a", 10}, Case{"F", 15}, Case{"ff", 255},
                        Case{"FF", 255}, Case{"c8", 200}, Case{"05", 5}, Case{"1A2b", 0x1a2b},
                        Case{"7fffffff", 0x7fffffff}, Case{"123456789", 0x23456789} /* wraps, no overflow */,
                        Case{"g", -1}, Case{"-1", -1}, Case{" 1", -1},
                        Case{"0x1", -1}}) {
    EXPECT_EQ(FancyLabel::HexStringToInt(c.text), c.value) << '"' << c.text << '"';
  }
}

// Draws one marked-up text every GUI pass, as the gate does.
class MarkupDrawer : public engine::GuiBehaviour {
  ENGINE_OBJECT(MarkupDrawer, engine::GuiBehaviour)

 public:
  std::string text;
  FancyLabel::Alignment alignment = FancyLabel::Alignment::Left;

 protected:
  void OnGUI() override {
    // The rectangle spans x from 100 to 500 and starts at y 50; the drawing tests take their
    // expected edges and the centre at 300 from these numbers.
    FancyLabel::DrawTextWithSize(engine::Rect(100, 50, 400, 60), text, nullptr, nullptr, nullptr, 20, alignment, 3.0f);
  }
};

class FancyLabelDrawTest : public platform_tests::GateFixture {
 protected:
  // The fields are set before Step because that frame's OnGUI reads them. Destroying the object
  // keeps its text out of a second Draw in the same test. Other kinds of command are dropped, so
  // indexes in the result count text runs.
  std::vector<engine::GuiDrawCommand> Draw(const std::string& text, FancyLabel::Alignment alignment) {
    engine::GameObject* object = engine::GameObject::Create("markup");
    auto* drawer = object->AddComponent<MarkupDrawer>();
    drawer->text = text;
    drawer->alignment = alignment;
    Step();
    engine::Object::Destroy(object);
    std::vector<engine::GuiDrawCommand> texts;
    for (const auto& c : engine::GuiPass::lastFrame().commands()) {
      if (c.kind == engine::GuiDrawKind::Text) texts.push_back(c);
    }
    return texts;
  }
};

TEST_F(FancyLabelDrawTest, RunsSitSideBySideWithAGapPerTrailingSpace) {
  const auto texts = Draw("one  #ff0000fftwo", FancyLabel::Alignment::Left);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text.text, "one");
  EXPECT_EQ(texts[0].text.fontSize, 20);
  EXPECT_EQ(texts[0].color, engine::Color::White());  // the GUI's content colour at the start
  EXPECT_EQ(texts[1].text.text, "two");
  EXPECT_EQ(texts[1].color, kRed);
  EXPECT_FLOAT_EQ(texts[0].rect.x, 100.0f);
  EXPECT_FLOAT_EQ(texts[0].rect.y, 50.0f);
  // The two spaces are not drawn as text: the first run ends after "one" and the second starts 2 *
  // kSpaceGap further on.
  EXPECT_NEAR(texts[1].rect.x - (texts[0].rect.x + texts[0].rect.width), 2 * FancyLabel::kSpaceGap, 0.01f);
  EXPECT_FLOAT_EQ(texts[1].rect.y, texts[0].rect.y);
}

TEST_F(FancyLabelDrawTest, CentredLinesAreStackedFromTheTop) {
  const auto texts = Draw("wide first line\nsecond", FancyLabel::Alignment::Center);
  ASSERT_EQ(texts.size(), 2u);
  for (const auto& t : texts) EXPECT_NEAR(t.rect.x + t.rect.width / 2, 300.0f, 0.5f) << t.text.text;
  EXPECT_GT(texts[1].rect.y, texts[0].rect.y);
  // Centring is horizontal; the first line stays at the top edge of the rectangle.
  EXPECT_FLOAT_EQ(texts[0].rect.y, 50.0f);
}

TEST_F(FancyLabelDrawTest, RightAlignedRunsEndAtTheRightEdge) {
  const auto texts = Draw("end", FancyLabel::Alignment::Right);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0].rect.x + texts[0].rect.width, 500.0f, 0.5f);
}

TEST_F(FancyLabelDrawTest, AMalformedEscapeDrawsWhatCameBeforeAndLogsIt) {
  for (const auto& [text, log] : {std::pair{"kept #zz0000ff lost", FancyLabel::kInvalidColor},
                                  std::pair{"kept #q lost", FancyLabel::kInvalidEscape}}) {
    // Cleared for each text, so that Logged looks at the messages of this pass alone.
    logs.clear();
    const auto texts = Draw(text, FancyLabel::Alignment::Left);
    ASSERT_EQ(texts.size(), 1u) << text;
    EXPECT_EQ(texts[0].text.text, "kept");
    EXPECT_TRUE(Logged(log)) << text;
  }
}

}  // namespace
