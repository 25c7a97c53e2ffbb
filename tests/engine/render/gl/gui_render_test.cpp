// The GUI pass's draw list drawn over the cameras, offscreen, read back in GUI pixels (y down).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/gui/gui_pass.h"
#include "engine/render/texture.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/engine/render/gl/gl_fixture.h"

using namespace engine;
using testing_support::NearColor;

namespace {

// Puts a blue camera picture under the GUI and offers checks in GUI pixels. The GUI pass keeps
// static state, so it is reset on both sides of each test.
class GuiRenderTest : public testing_support::GlRenderTest {
 protected:
  void SetUp() override {
    GuiPass::Reset();
    GlRenderTest::SetUp();
    // A skip or a fatal failure returns only from the base SetUp, so it has to be asked for here
    // before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    MakeCamera("Camera", {0, 0, -10});  // a blue background
  }
  void TearDown() override {
    GuiPass::Reset();
    GlRenderTest::TearDown();
  }
  // The function runs during later frames, so whatever it captures by reference must live until
  // the last Frame() of the test.
  void Draw(std::function<void()> draw) { GameObject::Create("gui")->AddComponent<gui_test::Drawer>(std::move(draw)); }
  // The image's pixel at GUI pixel (x, y).
  static Color32 At(const Picture& image, int x, int y) { return image.Pixel(x, image.height - 1 - y); }
  // Tests the pixel's centre against the rect grown by margin, or shrunk when it is negative. For
  // Rect(8, 12, 20, 10), a margin of -1 accepts columns 9 to 26 and a margin of 1 accepts 7 to 28,
  // so columns 7, 8, 27 and 28 are left unchecked at the edges.
  static bool Inside(const Rect& r, int x, int y, float margin) {
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    return px > r.x - margin && px < r.x + r.width + margin && py > r.y - margin && py < r.y + r.height + margin;
  }
};

TEST_F(GuiRenderTest, ARectCommandCoversItsPixelsBlendedInListOrder) {
  Texture2D white(1, 1, "white");
  white.SetPixel(0, 0, Color::White());
  white.Apply();
  struct Case {
    const char* what;
    Rect rect;
    Color color;
    Color expected;  // over the blue background
  };
  const Case cases[] = {
      {"green", Rect(8, 12, 20, 10), Color::Green(), Color::Green()},
      {"yellow, off centre", Rect(30, 40, 16, 20), Color(1, 1, 0, 1), Color(1, 1, 0, 1)},
      {"half-alpha red blends", Rect(2, 50, 30, 10), Color(1, 0, 0, 0.5f), Color(0.5f, 0, 0.5f, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* g = GameObject::Create("gui");
    g->AddComponent<gui_test::Drawer>([&] {
      // The texture is white, so the tint alone decides the colour: red at half alpha over blue
      // gives (0.5, 0, 0.5).
      GUI::SetColor(c.color);
      GUI::DrawTexture(c.rect, &white);
    });
    const Picture image = Frame();
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (Inside(c.rect, x, y, -1)) {
          EXPECT_TRUE(NearColor(At(image, x, y), c.expected)) << "inside at " << x << ", " << y;
        } else if (!Inside(c.rect, x, y, 1)) {
          EXPECT_TRUE(NearColor(At(image, x, y), Color::Blue())) << "outside at " << x << ", " << y;
        }
      }
    }
    // Without this the drawer would go on drawing its rect over the next case's picture.
    Object::Destroy(g);
    Frame();
  }
}

TEST_F(GuiRenderTest, ATextureIsUprightAndTheLaterCommandIsInFront) {
  // Its bottom row red, its top row green.
  Texture2D picture(1, 2, "picture");
  picture.SetPixel(0, 0, Color::Red());
  picture.SetPixel(0, 1, Color::Green());
  // Point sampling and clamping keep a hard edge between the two texels, with no mix of red and
  // green at the middle or the ends.
  picture.SetFilterMode(FilterMode::Point);
  picture.SetWrapMode(TextureWrapMode::Clamp);
  picture.Apply();
  Texture2D white(1, 1, "white");
  white.SetPixel(0, 0, Color::White());
  white.Apply();
  Draw([&] {
    // Covers y from 10 to 50 and changes texel at y = 30, so (14, 20) shows the top row and (14,
    // 40) the bottom one. The white rect overlaps it at x 20 to 30 and y 10 to 15, which is where
    // (25, 12) lies.
    GUI::DrawTexture(Rect(10, 10, 20, 40), &picture);
    GUI::DrawTexture(Rect(20, 0, 20, 15), &white);
  });
  const Picture image = Frame();
  EXPECT_TRUE(NearColor(At(image, 14, 20), Color::Green()));
  EXPECT_TRUE(NearColor(At(image, 14, 40), Color::Red()));
  EXPECT_TRUE(NearColor(At(image, 25, 12), Color::White())) << "the later rect over the earlier";
  EXPECT_TRUE(NearColor(At(image, 25, 20), Color::Green()));
}

TEST_F(GuiRenderTest, ALabelsGlyphInkLandsInsideItsRecordedRect) {
  GUIStyle style;
  style.fontSize = 16;
  style.textColor = Color::White();
  Draw([&] { GUI::Label(Rect(6, 20, 50, 24), "Hig", style); });
  const Picture image = Frame();
  // The list recorded for the frame just rendered, so its glyph boxes belong to the pixels in the
  // image.
  const GuiDrawList& list = GuiPass::lastFrame();
  ASSERT_EQ(list.size(), 1u);
  const GuiDrawCommand& label = list[0];
  ASSERT_EQ(label.kind, GuiDrawKind::Text);
  ASSERT_EQ(label.text.glyphs.size(), 3u);
  std::vector<int> inkPerGlyph(label.text.glyphs.size(), 0);
  int stray = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Whatever differs from the background by more than 8 in a channel counts as ink, soft glyph
      // edges included.
      if (NearColor(At(image, x, y), Color::Blue(), 8)) continue;
      bool placed = false;
      for (std::size_t i = 0; i < label.text.glyphs.size(); ++i) {
        // The boxes are widened by 1.5 pixels for soft edges, so neighbours may overlap and one
        // pixel can count for more than one glyph. Ink in no box is stray.
        if (Inside(label.text.glyphs[i].rect, x, y, 1.5f)) {
          ++inkPerGlyph[i];
          placed = true;
        }
      }
      if (!placed) ++stray;
      EXPECT_TRUE(Inside(label.rect, x, y, 0)) << "ink outside the label's rect at " << x << ", " << y;
    }
  }
  EXPECT_EQ(stray, 0) << "ink outside every glyph's box";
  // Asks for real ink from each letter, since a glyph that was not drawn would pass the stray
  // check.
  for (int n : inkPerGlyph) EXPECT_GT(n, 15);
}

}  // namespace
