/*
 * Runs drawing code inside the GUI pass and checks the draw list it leaves: order, rectangles,
 * colours, text and reported errors. Most tests give a lambda to AddDrawer, step one frame and
 * read the result through Drawn(). The lambdas often capture locals by reference, so those locals
 * must outlive the steps. Expected text sizes are calculated from the font's own units and not
 * from measured pixels.
 */
#include "engine/gui/gui_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/gui/gui_layout.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {

using gui_test::Drawer;
using gui_test::GuiFixture;

// DejaVu Sans, in font units of its 2048-unit em.
constexpr float kEm = 2048.0f;
constexpr float kAdvanceH = 1540.0f;
// The advance of the lower-case i, the letter the tests draw with it.
constexpr float kAdvanceI = 569.0f;
constexpr float kAdvanceM = 1767.0f;
constexpr float kLineHeight = 2384.0f;
constexpr float kAscent = 1901.0f;

// Scales font units to pixels at a font size: 1540 units at size 20 are 1540 * 20 / 2048, about
// 15.04 pixels.
float Units(float units, int size) { return units * static_cast<float>(size) / kEm; }

void ExpectRect(const Rect& actual, const Rect& expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.width, expected.width, eps);
  EXPECT_NEAR(actual.height, expected.height, eps);
}

class GuiPassTest : public GuiFixture {};

TEST_F(GuiPassTest, AFrameRecordsWhatItsDrawersDrawInOrder) {
  auto pixel = MakePixelTexture(Color(1.0f, 0.0f, 0.0f, 0.5f));
  Texture2D picture(64, 32, "picture");
  AddDrawer([&] {
    GUI::DrawTexture(Rect(0, 0, 800, 600), pixel.get());
    GUI::SetColor(Color(1.0f, 1.0f, 1.0f, 0.25f));
    GUI::DrawTexture(Rect(10, 20, 300, 100), &picture);
    GUI::Label(Rect(10, 20, 300, 100), "Hi");
  });
  Step();
  const GuiDrawList& list = Drawn();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].kind, GuiDrawKind::Texture);
  EXPECT_EQ(list[0].rect, Rect(0, 0, 800, 600));
  EXPECT_EQ(list[0].texture.Get(), pixel.get());
  // The first command stays white although the same drawer sets another colour later: a command
  // keeps the colour in force when it was drawn.
  EXPECT_EQ(list[0].color, Color::White());
  EXPECT_EQ(pixel->width(), 1);
  // An alpha of 0.5 is 127.5 on the byte scale and is stored as 128.
  EXPECT_EQ(pixel->GetPixel32(0, 0), Color32(255, 0, 0, 128));
  EXPECT_EQ(list[1].texture.Get(), &picture);
  EXPECT_EQ(list[1].rect, Rect(10, 20, 300, 100));
  EXPECT_EQ(list[1].color, Color(1.0f, 1.0f, 1.0f, 0.25f));
  EXPECT_EQ(list[2].kind, GuiDrawKind::Text);
  EXPECT_EQ(list[2].text.text, "Hi");
  ASSERT_EQ(list[2].text.glyphs.size(), 2u);

  // The next frame records afresh.
  Step();
  EXPECT_EQ(Drawn().size(), 3u);
}

TEST_F(GuiPassTest, TheFrameIsOrderedByDepthBackToFront) {
  auto panel = MakePixelTexture(Color::White());
  auto overlay = MakePixelTexture(Color::Black());
  auto badge = MakePixelTexture(Color::Red());
  // The panel's drawer comes first but draws in front of the overlay, as a gate over its dimmed
  // background does; a later depth change in one drawer only moves what follows it.
  AddDrawer([&] {
    GUI::SetDepth(0);
    GUI::DrawTexture(Rect(100, 100, 200, 100), panel.get());
    GUI::SetDepth(-5);
    GUI::DrawTexture(Rect(110, 110, 10, 10), badge.get());
  }, "panel");
  AddDrawer([&] {
    GUI::SetDepth(1);
    GUI::DrawTexture(Rect(0, 0, 800, 600), overlay.get());
  }, "overlay");
  // Sets no depth of its own, so it shows that the depth of 1 set by the drawer before it does not
  // carry over.
  AddDrawer([&] { GUI::DrawTexture(Rect(5, 5, 5, 5), panel.get()); }, "starts at depth 0");
  Step();
  const GuiDrawList& list = Drawn();
  ASSERT_EQ(list.size(), 4u);
  // Larger depths lie further back and come first: 1, then the two at 0, then -5. The two commands
  // at depth 0 keep the order in which they were drawn, the panel before the small rectangle.
  EXPECT_EQ(list[0].texture.Get(), overlay.get());
  EXPECT_EQ(list[0].depth, 1);
  EXPECT_EQ(list[1].texture.Get(), panel.get());
  EXPECT_EQ(list[1].rect, Rect(100, 100, 200, 100));
  EXPECT_EQ(list[2].rect, Rect(5, 5, 5, 5));
  EXPECT_EQ(list[2].depth, 0);
  EXPECT_EQ(list[3].texture.Get(), badge.get());
}

TEST_F(GuiPassTest, ALabelsRectComesFromTheFontsOwnMetricsAndItsColourFromStyleAndGui) {
  GUIStyle style;
  style.fontSize = 20;
  style.textColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
  style.padding = RectOffset{4, 0, 2, 0};
  AddDrawer([&] {
    GUI::SetColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
    GUI::SetContentColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
    GUI::Label(Rect(10, 20, 300, 100), "Hi", style);
  });
  Step();
  ASSERT_EQ(Drawn().size(), 1u);
  const GuiDrawCommand& label = Drawn()[0];
  EXPECT_EQ(label.rect, Rect(10, 20, 300, 100));
  // The three colours are multiplied channel by channel: green is 1 * 1 * 0.5 = 0.5 and alpha is 1
  // * 0.5 * 1 = 0.5.
  EXPECT_EQ(label.color, Color(0.0f, 0.5f, 0.0f, 0.5f));
  EXPECT_EQ(label.text.fontSize, 20);
  ASSERT_NE(label.text.font.Get(), nullptr);
  EXPECT_EQ(label.text.font->familyName(), "DejaVu Sans");
  // The text starts at the label's corner plus the left and top padding, 10 + 4 and 20 + 2. Its
  // width is the sum of both advances, about 20.6 pixels, and its height is one line, about 23.28,
  // while the command's own rectangle stays as passed.
  ExpectRect(label.text.rect, Rect(14, 22, Units(kAdvanceH + kAdvanceI, 20), Units(kLineHeight, 20)));
  // The baseline lies one ascent below the top of the text: 22 + 1901 * 20 / 2048, about 40.56.
  const float baseline = 22 + Units(kAscent, 20);
  EXPECT_NEAR(label.text.glyphs[0].origin.x, 14, 1e-3f);
  EXPECT_NEAR(label.text.glyphs[0].origin.y, baseline, 1e-3f);
  EXPECT_NEAR(label.text.glyphs[1].origin.x, 14 + Units(kAdvanceH, 20), 1e-3f);
  // Ink boxes: from the outlines, standing on the baseline for these letters.
  for (const PlacedGlyph& g : label.text.glyphs) {
    EXPECT_NEAR(g.rect.yMax(), baseline, 1e-3f) << static_cast<char>(g.codepoint);
    EXPECT_GT(g.rect.width, 0.0f);
    EXPECT_GE(g.rect.x, g.origin.x);
    EXPECT_LE(g.rect.xMax(), g.origin.x + g.advance);
  }
}

TEST_F(GuiPassTest, MeasuredWidthsScaleWithSizeAndDifferByLetter) {
  GUIStyle small, large;
  small.fontSize = 20;
  large.fontSize = 40;
  EXPECT_NEAR(GUI::CalcSize("M", small).x, Units(kAdvanceM, 20), 1e-3f);
  // The tight tolerance means widths may not be rounded to whole pixels, or doubling the size
  // would not double them.
  EXPECT_NEAR(GUI::CalcSize("M", large).x, 2.0f * GUI::CalcSize("M", small).x, 1e-3f);
  EXPECT_LT(GUI::CalcSize("iiii", small).x, GUI::CalcSize("MMMM", small).x);
  EXPECT_NEAR(GUI::CalcSize("a\nbb", small).y, 2.0f * Units(kLineHeight, 20), 1e-3f);
  // The order is left, right, top, bottom, so the width grows by 1 + 2 = 3 and the height by 3 + 4
  // = 7.
  small.padding = RectOffset{1, 2, 3, 4};
  EXPECT_NEAR(GUI::CalcSize("M", small).x, Units(kAdvanceM, 20) + 3.0f, 1e-3f);
  EXPECT_NEAR(GUI::CalcSize("M", small).y, Units(kLineHeight, 20) + 7.0f, 1e-3f);
}

// An anchor with the share of the free space that goes before the text on each axis. With 100
// pixels free, 0.5 puts the text 50 pixels in.
struct AlignCase {
  TextAnchor anchor;
  float h;  // 0 left, 0.5 centre, 1 right
  float v;  // 0 top, 0.5 middle, 1 bottom
};

class LabelAlignment : public GuiFixture, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(LabelAlignment, PlacesTheTextInsideThePadding) {
  GUIStyle style;
  style.fontSize = 16;
  style.alignment = GetParam().anchor;
  style.padding = RectOffset{10, 20, 5, 15};
  const Rect area(100, 50, 400, 200);
  AddDrawer([&] { GUI::Label(area, "Hello", style); });
  Step();
  ASSERT_EQ(Drawn().size(), 1u);
  const Rect text = Drawn()[0].text.rect;
  // The label's area less its padding: 100 + 10, 50 + 5, 400 - 10 - 20 and 200 - 5 - 15.
  const Rect inner(110, 55, 370, 180);
  EXPECT_NEAR(text.x, inner.x + (inner.width - text.width) * GetParam().h, 1e-3f);
  EXPECT_NEAR(text.y, inner.y + (inner.height - text.height) * GetParam().v, 1e-3f);
  EXPECT_NEAR(text.height, Units(kLineHeight, 16), 1e-3f);
}

// Pairs each of the three horizontal shares with each of the three vertical ones, nine cases in
// all.
INSTANTIATE_TEST_SUITE_P(Gui, LabelAlignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0}, AlignCase{TextAnchor::UpperCenter, 0.5f, 0},
                                           AlignCase{TextAnchor::UpperRight, 1, 0}, AlignCase{TextAnchor::MiddleLeft, 0, 0.5f},
                                           AlignCase{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                                           AlignCase{TextAnchor::MiddleRight, 1, 0.5f}, AlignCase{TextAnchor::LowerLeft, 0, 1},
                                           AlignCase{TextAnchor::LowerCenter, 0.5f, 1}, AlignCase{TextAnchor::LowerRight, 1, 1}));

TEST_F(GuiPassTest, EachLineOfALabelIsAlignedOnItsOwn) {
  GUIStyle style;
  style.fontSize = 20;
  style.alignment = TextAnchor::UpperCenter;
  AddDrawer([&] { GUI::Label(Rect(0, 0, 200, 100), "MM\ni", style); });
  Step();
  const TextRun& run = Drawn()[0].text;
  // The line break produces no glyph, so index 2 is the i on the second line.
  ASSERT_EQ(run.glyphs.size(), 3u);
  // Two M are about 34.51 pixels wide and start at about 82.74, while the single i is about 5.56
  // wide and starts at about 97.22. Centring the block as a whole would give both lines the same
  // start.
  EXPECT_NEAR(run.glyphs[0].origin.x, (200 - Units(2 * kAdvanceM, 20)) / 2, 1e-3f);
  EXPECT_NEAR(run.glyphs[2].origin.x, (200 - Units(kAdvanceI, 20)) / 2, 1e-3f);
  EXPECT_NEAR(run.glyphs[2].origin.y - run.glyphs[0].origin.y, Units(kLineHeight, 20), 1e-3f);
  // The run's rectangle takes the width of its widest line.
  EXPECT_NEAR(run.rect.width, Units(2 * kAdvanceM, 20), 1e-3f);
}

TEST_F(GuiPassTest, FlexibleRowsCentreOrPushTheirRunsWithFixedGaps) {
  GUIStyle style;
  style.fontSize = 20;
  // Makes each label 3 pixels taller than its text, so the row positions below show that padding
  // counts towards row height.
  style.padding.bottom = 3;
  const Rect area(100, 50, 400, 200);
  AddDrawer([&] {
    GUILayout::BeginArea(area);
    GUILayout::BeginVertical();
    GUILayout::BeginHorizontal();  // centred: flexible space on both sides
    GUILayout::FlexibleSpace();
    GUILayout::Label("M", style);
    GUILayout::Space(5);
    GUILayout::Label("ii", style);
    GUILayout::FlexibleSpace();
    GUILayout::EndHorizontal();
    GUILayout::BeginHorizontal();  // right: flexible space before only
    GUILayout::FlexibleSpace();
    GUILayout::Label("i", style);
    GUILayout::EndHorizontal();
    GUILayout::BeginHorizontal();  // left
    GUILayout::Label("H", style);
    GUILayout::EndHorizontal();
    GUILayout::EndVertical();
    GUILayout::EndArea();
  });
  Step();
  const GuiDrawList& list = Drawn();
  ASSERT_EQ(list.size(), 4u);
  const float m = Units(kAdvanceM, 20), ii = Units(2 * kAdvanceI, 20), row = Units(kLineHeight, 20) + 3;
  // The run is about 17.26 + 5 + 11.11 = 33.37 pixels wide. The two flexible spaces share the
  // remaining 366.63 equally, which puts its left edge at about 283.32.
  const float left = 100 + (400 - (m + 5 + ii)) / 2;
  ExpectRect(list[0].rect, Rect(left, 50, m, row));
  ExpectRect(list[1].rect, Rect(left + m + 5, 50, ii, row));
  // A single flexible space takes all the free width, so the label ends at the area's right edge,
  // 100 + 400 = 500. Rows follow each other with no gap, so this one starts exactly one row height
  // down.
  ExpectRect(list[2].rect, Rect(500 - Units(kAdvanceI, 20), 50 + row, Units(kAdvanceI, 20), row));
  ExpectRect(list[3].rect, Rect(100, 50 + 2 * row, Units(kAdvanceH, 20), row));
  EXPECT_EQ(list[1].text.text, "ii");
}

TEST_F(GuiPassTest, LayoutOutsideAnAreaFillsTheScreen) {
  AddDrawer([] {
    GUILayout::BeginHorizontal();
    GUILayout::FlexibleSpace();
    GUILayout::Label("M");
    GUILayout::EndHorizontal();
  });
  Step();
  ASSERT_EQ(Drawn().size(), 1u);
  // The flexible space pushes the label against the right edge of the fixture's 800 pixel wide
  // screen.
  EXPECT_NEAR(Drawn()[0].rect.xMax(), 800, 1e-3f);
  EXPECT_NEAR(Drawn()[0].rect.y, 0, 1e-3f);
}

TEST_F(GuiPassTest, UnbalancedLayoutCallsAreReportedAndStillDrawn) {
  test_support::LogRecorder log;
  AddDrawer([] {
    GUILayout::EndHorizontal();  // nothing to end
    GUILayout::BeginArea(Rect(0, 0, 100, 100));
    GUILayout::BeginHorizontal();
    GUILayout::Label("left open");
  });
  Step();
  EXPECT_EQ(Drawn().size(), 1u);
  // One error for the stray end and at least one for the groups left open. The check is a lower
  // bound, so it does not fix how many reports the two open groups cause.
  EXPECT_GE(log.errors().size(), 2u);
}

TEST_F(GuiPassTest, OnlyEnabledActiveDrawersDrawAndAFailingOneCostsOnlyItself) {
  test_support::LogRecorder log;
  auto pixel = MakePixelTexture(Color::White());
  Drawer* off = AddDrawer([&] { GUI::DrawTexture(Rect(1, 1, 1, 1), pixel.get()); }, "disabled");
  off->SetEnabled(false);
  // The object is switched off here, whereas the drawer before it is disabled as a component; each
  // must be enough to stop drawing.
  AddDrawer([&] { GUI::DrawTexture(Rect(2, 2, 2, 2), pixel.get()); }, "inactive")->gameObject()->SetActive(false);
  // Draws before it throws. The rectangle already recorded stays in the list, the next drawer
  // still runs, and the exception becomes a single logged error.
  AddDrawer([&] {
    GUI::DrawTexture(Rect(3, 3, 3, 3), pixel.get());
    throw std::runtime_error("broken drawer");
  }, "throws");
  AddDrawer([&] { GUI::DrawTexture(Rect(4, 4, 4, 4), pixel.get()); }, "fine");
  Step();
  ASSERT_EQ(Drawn().size(), 2u);
  EXPECT_EQ(Drawn()[0].rect, Rect(3, 3, 3, 3));
  EXPECT_EQ(Drawn()[1].rect, Rect(4, 4, 4, 4));
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(GuiPassTest, DrawingOutsideThePassIsRefusedWithAnError) {
  test_support::LogRecorder log;
  auto pixel = MakePixelTexture(Color::White());
  // None of these three calls runs inside a drawer, so none of them may reach the list of the
  // frame that follows.
  GUI::DrawTexture(Rect(0, 0, 1, 1), pixel.get());
  GUI::Label(Rect(0, 0, 1, 1), "x");
  GUILayout::Label("x");
  Step();
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(log.errors().size(), 1u);  // once a frame
  AddDrawer([] { GUI::DrawTexture(Rect(0, 0, 1, 1), nullptr); });
  Step();
  EXPECT_TRUE(Drawn().empty());
  // The recorder still holds the first error, so a total of 2 means that the null texture added
  // exactly one.
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(GuiPassTest, TextThatIsNotValidUtf8DrawsReplacementGlyphs) {
  // The byte FF can never occur in UTF-8 and becomes one replacement glyph. C3 and A9 form a valid
  // pair and become the single code point E9, so four bytes give three glyphs.
  AddDrawer([] { GUI::Label(Rect(0, 0, 100, 20), std::string("a\xff\xc3") + "\xa9"); });
  Step();
  const TextRun& run = Drawn()[0].text;
  ASSERT_EQ(run.glyphs.size(), 3u);
  EXPECT_EQ(run.glyphs[0].codepoint, U'a');
  EXPECT_EQ(run.glyphs[1].codepoint, U'\xFFFD');
  EXPECT_EQ(run.glyphs[2].codepoint, U'\xE9');
}

TEST(Font, LoadingSomethingThatIsNotAFontFails) {
  test_support::TempDir dir;
  {
    std::FILE* f = std::fopen((dir / "bad.ttf").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a font", f);
    // Closing flushes the buffered text to disk before the font loader reads the file.
    std::fclose(f);
  }
  std::string error;
  EXPECT_EQ(Font::Load(dir / "bad.ttf", &error), nullptr);
  EXPECT_NE(error.find("not a font"), std::string::npos) << error;
  EXPECT_EQ(Font::Load(dir / "missing.ttf", &error), nullptr);
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  EXPECT_EQ(Font::FromBytes({}, "empty", &error), nullptr);
}

}  // namespace
}  // namespace engine
