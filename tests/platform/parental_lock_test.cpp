// The parents' gate: its size by screen, its text by language, and how it closes, driven by
// engine touches and keys through the gesture recognizer on a fixed clock.
#include "platform/parental_lock.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/gui_pass.h"
#include "engine/platform/recording_host.h"
#include "engine/platform/screen.h"
#include "platform/facade.h"
#include "platform/native.h"
#include "tests/platform/gate_fixture.h"

namespace {

using engine::SwipeDirection;
using Resolution = DisplayMetricsUtil::ResolutionType;
using Size = ParentalLock::ParentalLockSize;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests open a gate, feed touches and keys into the engine, advance frames, then read the
// gate's state, the frame's draw commands or the outcomes reported to the callback. A finished
// gate leaves three traces checked together: visible becomes false, Gate() becomes null and
// outcomes gains one entry. Touches and keys act when a frame is stepped, so input comes before a
// Step. A step is 1/64 s, as 24 steps make 0.375 s and 32 make 0.5 s, the length of the whole
// hide.
class ParentalLockTest : public platform_tests::GateFixture {};

// One row of the screen table. The name becomes the test's suffix, so it must be unique and hold
// only letters and digits.
struct SizeCase {
  const char* name;
  float dpi;
  int width, height;
  Resolution resolution;
  Size size;
};

class SizeTable : public ParentalLockTest, public ::testing::WithParamInterface<SizeCase> {};

// Two stages are checked apart: dpi alone gives the resolution, then resolution with width and
// height gives the size. A failure therefore shows which stage moved.
TEST_P(SizeTable, ClassifiesTheScreen) {
  const SizeCase& c = GetParam();
  engine::Screen::SetSize(c.width, c.height, c.dpi);
  EXPECT_EQ(DisplayMetricsUtil::GetResolutionType(), c.resolution);
  EXPECT_EQ(ParentalLock::SizeFor(c.resolution, c.width, c.height), c.size);
}

// The class follows dpi / 160, with each upper bound inclusive: 120 / 160 = 0.75 is still ldpi and
// 121 is mdpi; 240 / 160 = 1.5 is still hdpi and 241 is xhdpi. Zero dpi counts as ratio 1. Within
// mdpi, width 600 is Small and 601 is Medium.
INSTANTIATE_TEST_SUITE_P(
    Screens, SizeTable,
    ::testing::Values(SizeCase{"XhdpiBigBothWaysIsLarge", 320, 1920, 1200, Resolution::xhdpi, Size::Large},
                      SizeCase{"XhdpiEightHundredHighIsMedium", 320, 1280, 800, Resolution::xhdpi, Size::Medium},
                      SizeCase{"RatioOneAndAHalfIsHdpi", 240, 480, 320, Resolution::hdpi, Size::Medium},
                      SizeCase{"JustAboveOneAndAHalfIsXhdpi", 241, 480, 320, Resolution::xhdpi, Size::Medium},
                      SizeCase{"ZeroDpiCountsAsMdpi", 0, 600, 400, Resolution::mdpi, Size::Small},
                      SizeCase{"MdpiWiderThanSixHundredIsMedium", 0, 601, 400, Resolution::mdpi, Size::Medium},
                      SizeCase{"ThreeQuartersIsLdpi", 120, 480, 320, Resolution::ldpi, Size::Small},
                      SizeCase{"JustAboveThreeQuartersIsMdpi", 121, 480, 320, Resolution::mdpi, Size::Small}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParentalLockTest, EachSizeHasItsTextureSuffix) {
  EXPECT_STREQ(ParentalLock::AssetSuffix(Size::Small), "");
  EXPECT_STREQ(ParentalLock::AssetSuffix(Size::Medium), "-hd");
  EXPECT_STREQ(ParentalLock::AssetSuffix(Size::Large), "-hd2");
}

TEST_F(ParentalLockTest, ALargeScreenDrawsTheLargePanelOverADimmedScreen) {
  // The size is set before Open because the gate picks its panel texture for the screen it finds.
  engine::Screen::SetSize(1920, 1200, 320.0f);
  Open();
  ParentalLock* gate = Gate();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->Size(), Size::Large);
  ASSERT_NE(gate->background.Get(), nullptr);
  EXPECT_EQ(gate->background->width(), 816);
  EXPECT_EQ(gate->background->height(), 457);
  Step();

  // The pointers collected below point into this frame's command list, so no further frame may be
  // stepped while they are in use.
  const auto& frame = engine::GuiPass::lastFrame();
  const engine::GuiDrawCommand* panel = nullptr;
  const engine::GuiDrawCommand* overlay = nullptr;
  std::vector<const engine::GuiDrawCommand*> texts;
  for (const auto& c : frame.commands()) {
    if (c.kind == engine::GuiDrawKind::Text) texts.push_back(&c);
    // The panel is recognised by texture identity, the overlay by its rectangle covering the whole
    // screen. The panel is 816 wide, so it cannot match the second test.
    if (c.kind == engine::GuiDrawKind::Texture && c.texture.Get() == gate->background.Get()) panel = &c;
    if (c.kind == engine::GuiDrawKind::Texture && c.rect == engine::Rect(0, 0, 1920, 1200)) overlay = &c;
  }
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(overlay, nullptr);
  // The panel is centred: (1920 - 816) / 2 = 552 and (1200 - 457) / 2 = 371.5. The half pixel is
  // kept, not rounded.
  EXPECT_EQ(panel->rect, engine::Rect(552, 371.5f, 816, 457));
  EXPECT_EQ(panel->depth, 0);
  // A larger depth lies further back, so the overlay at 1 is drawn before the panel at 0.
  EXPECT_EQ(overlay->depth, 1);
  ASSERT_NE(overlay->texture.Get(), nullptr);
  const auto* pixel = dynamic_cast<const engine::Texture2D*>(overlay->texture.Get());
  ASSERT_NE(pixel, nullptr);
  // Alpha 128 of 255 is about half, which dims the screen instead of hiding it.
  EXPECT_EQ(pixel->GetPixel32(0, 0), engine::Color32(0, 0, 0, 128));
  // The overlay is behind the panel and the texts.
  EXPECT_LT(overlay - frame.commands().data(), panel - frame.commands().data());
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front()->text.text, "For grown-ups");
  EXPECT_EQ(texts.front()->text.fontSize, 80);
  // The title's colour comes from the markup #3a445cff in its localized text, and the marker
  // itself is not drawn.
  EXPECT_EQ(texts.front()->color, engine::Color(0x3a / 255.0f, 0x44 / 255.0f, 0x5c / 255.0f, 1.0f));
  EXPECT_EQ(texts.front()->text.font->familyName(), "DejaVu Sans");
}

TEST_F(ParentalLockTest, TheMessageShowsTheDirectionWordInGreen) {
  Open();
  ParentalLock* gate = Gate();
  ASSERT_NE(gate, nullptr);
  // The drawn direction is random, so it is overwritten before the frame that is inspected.
  gate->direction = SwipeDirection::Left;
  Step();
  std::vector<std::pair<std::string, engine::Color>> runs;
  for (const auto& c : engine::GuiPass::lastFrame().commands()) {
    // Filtering by the message's font size keeps the title out of the runs.
    if (c.kind == engine::GuiDrawKind::Text && c.text.fontSize == gate->MessageFontSize()) runs.emplace_back(c.text.text, c.color);
  }
  const engine::Color green(5 / 255.0f, 200 / 255.0f, 5 / 255.0f, 1.0f);
  // Each colour marker starts a new run. The space before the word is in neither run, and the
  // closing #000000ff, with no text after it, draws nothing.
  EXPECT_THAT(runs, ElementsAre(std::pair{std::string("Swipe two fingers"), engine::Color::Black()},
                                std::pair{std::string("left"), green}));
}

struct MessageCase {
  SwipeDirection direction;
  const char* message;
};

class MessageTable : public ParentalLockTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageTable, FormatsTheDirectionsMessageWithItsColours) {
  Open();
  ParentalLock* gate = Gate();
  ASSERT_NE(gate, nullptr);
  gate->direction = GetParam().direction;
  EXPECT_EQ(gate->LocalizedMessage(), GetParam().message);
}

// Colours are written inline as # and eight hex digits, red, green, blue, alpha: 05c805ff is 5,
// 200, 5, opaque. None has no message, so it gives an empty string without any markup.
INSTANTIATE_TEST_SUITE_P(
    Directions, MessageTable,
    ::testing::Values(
        MessageCase{SwipeDirection::Right, "#000000ffSwipe two fingers #05c805ffright#000000ff"},
        MessageCase{SwipeDirection::Left, "#000000ffSwipe two fingers #05c805ffleft#000000ff"},
        MessageCase{SwipeDirection::Up, "#000000ffSwipe two fingers #05c805ffup#000000ff"},
        MessageCase{SwipeDirection::Down, "#000000ffSwipe two fingers #05c805ffdown#000000ff"},
        MessageCase{SwipeDirection::None, ""}));

TEST_F(ParentalLockTest, TheDevicesLanguageChoosesTheTexts) {
  // The host's answer is in place before Open, so the gate finds it when it asks for the language.
  host().SetAnswer(zanthe::Native::kDeviceInfoClass, "getLanguage", std::string("de"));
  Open();
  ASSERT_NE(Gate(), nullptr);
  EXPECT_EQ(zanthe::Localization::Get(Gate()->language, "parental-lock-title"), "#3a445cffFür Erwachsene");
  EXPECT_EQ(Gate()->fontPadding, 2);
  EXPECT_FALSE(Logged("No language found for de"));
}

TEST_F(ParentalLockTest, ALanguageWithoutTextsFallsBackToTheDefault) {
  host().SetAnswer(zanthe::Native::kDeviceInfoClass, "getLanguage", std::string("xx"));
  Open();
  ASSERT_NE(Gate(), nullptr);
  EXPECT_EQ(zanthe::Localization::Get(Gate()->language, "parental-lock-title"), "#3a445cffFor grown-ups");
  // The fallback is not silent: the missing language is logged by its code.
  EXPECT_TRUE(Logged("No language found for xx"));
}

// The four texts fail in different ways: the root is an array, neither "fr" nor "default" exists,
// the default is a number, and the text does not parse.
TEST_F(ParentalLockTest, MalformedLocalizationGivesNoTextsAndAnError) {
  for (const char* json : {"[1, 2]", "{\"en\": {}}", "{\"default\": 3}", "{nope"}) {
    // Cleared for each text, so a message from an earlier one cannot satisfy the check.
    logs.clear();
    EXPECT_THAT(zanthe::Localization::FromJsonText(json, "fr"), IsEmpty()) << json;
    EXPECT_FALSE(logs.empty()) << json;
  }
}

TEST_F(ParentalLockTest, TheAskedSwipeThenLiftingBothFingersSucceedsAfterTheHide) {
  Open();
  ASSERT_NE(Gate(), nullptr);
  Step();
  Swipe(0, 1, Gate()->direction);
  EXPECT_TRUE(Logged("OnFingerDown -> Fingers down: 2"));
  Up(0);
  Up(1);
  // Four steps are 0.0625 s, still short of the 0.1 s at which the panel goes.
  Step(4);
  EXPECT_TRUE(Gate()->guiActive);
  Step(8);  // past 0.1 s: the panel is gone, the overlay stays
  ASSERT_NE(Gate(), nullptr);
  EXPECT_FALSE(Gate()->guiActive);
  EXPECT_TRUE(ParentalLock::visible);
  Step(12);  // 0.375 s
  EXPECT_TRUE(ParentalLock::visible);
  EXPECT_THAT(outcomes, IsEmpty());
  Step(8);  // 0.5 s
  EXPECT_FALSE(ParentalLock::visible);
  EXPECT_EQ(Gate(), nullptr);
  // A further second shows that the callback is not run again after the gate is gone.
  StepSeconds(1.0f);
  EXPECT_THAT(outcomes, ElementsAre(true));
  // The count is logged before the lifted finger is taken off, so two lifts log 2 and then 1.
  EXPECT_TRUE(Logged("OnFingerUp -> Fingers down: 2"));
  EXPECT_TRUE(Logged("OnFingerUp -> Fingers down: 1"));
}

TEST_F(ParentalLockTest, LiftingOneFingerKeepsTheGateOpen) {
  Open();
  Step();
  Swipe(0, 1, Gate()->direction);
  Up(0);
  // One second is twice the hide's length, so a hide started by the first lift would have finished
  // by now.
  StepSeconds(1.0f);
  EXPECT_TRUE(ParentalLock::visible);
  ASSERT_NE(Gate(), nullptr);
  EXPECT_TRUE(Gate()->guiActive);
  Up(1);
  StepSeconds(0.5f);
  EXPECT_THAT(outcomes, ElementsAre(true));
}

// The gate counts fingers that went down while it was open. Lifting an older one is logged and
// otherwise ignored, otherwise the tap that opened the gate could close it.
TEST_F(ParentalLockTest, AFingerDownBeforeTheGateOpenedDoesNotCloseIt) {
  Down(0, {300, 300});
  Step(4);
  Open();
  Step();
  Up(0);
  StepSeconds(1.0f);
  EXPECT_TRUE(Logged("Finger up without being down"));
  EXPECT_TRUE(ParentalLock::visible);
  EXPECT_THAT(outcomes, IsEmpty());
}

TEST_F(ParentalLockTest, TheBackKeyClosesTheGateWithFailure) {
  Open();
  Step();
  engine::Input::QueueKey(engine::KeyCode::Escape, true);
  Step();
  engine::Input::QueueKey(engine::KeyCode::Escape, false);
  StepSeconds(0.25f);
  // The back key goes through the same half-second hide as the fingers, so the gate is still
  // visible halfway.
  EXPECT_TRUE(ParentalLock::visible);
  StepSeconds(0.25f);
  EXPECT_FALSE(ParentalLock::visible);
  EXPECT_THAT(outcomes, ElementsAre(false));
}

// A wrong swipe does not settle the outcome while a finger stays down; a later correct swipe turns
// the result to true.
TEST_F(ParentalLockTest, AWrongSwipeThenTheAskedOneSucceeds) {
  Open();
  Step();
  const SwipeDirection asked = Gate()->direction;
  Swipe(0, 1, Opposite(asked));
  EXPECT_FALSE(Gate()->result);
  // A third finger holds the gate while the first two are lifted; a fourth makes a new pair.
  Down(2, {200, 200});
  Step();
  Up(0);
  Up(1);
  Step();
  EXPECT_TRUE(ParentalLock::visible);
  Swipe(2, 3, asked);
  Up(2);
  Up(3);
  StepSeconds(0.5f);
  EXPECT_THAT(outcomes, ElementsAre(true));
}

// The gate closes on the last lift whatever the swipe was, and the result held at that moment is
// reported.
TEST_F(ParentalLockTest, AWrongSwipeFails) {
  Open();
  Step();
  Swipe(0, 1, Opposite(Gate()->direction));
  Up(0);
  Up(1);
  StepSeconds(0.5f);
  EXPECT_THAT(outcomes, ElementsAre(false));
}

TEST_F(ParentalLockTest, ASecondShowWhileOpenIsDroppedAndTheFirstCompletesOnce) {
  Open();
  // Shared ownership lets the callback keep the vector alive for as long as the callback itself is
  // held.
  auto second = std::make_shared<std::vector<bool>>();
  ParentalLock::Show([second](bool ok) { second->push_back(ok); });
  EXPECT_EQ(runtime_.FindObjectsOfType<ParentalLock>().size(), 1u);
  Step();
  // The back key and the last finger within one hide.
  Swipe(0, 1, Gate()->direction);
  // Both closing causes arrive for the same hide. The single true shows that the swipe's result
  // stands and that the second cause reports nothing more.
  engine::Input::QueueKey(engine::KeyCode::Escape, true);
  Up(0);
  Up(1);
  StepSeconds(2.0f);
  EXPECT_THAT(outcomes, ElementsAre(true));
  // The dropped callback is not told false either; it simply never runs.
  EXPECT_THAT(*second, IsEmpty());
  EXPECT_TRUE(zanthe::Facade::IsParentalLockVisible() == false);
}

TEST_F(ParentalLockTest, EachGateDrawsItsOwnDirectionAndStartsWithoutAResult) {
  // The directions are the bits 1, 2, 4 and 8, used directly as indices, hence nine slots.
  std::vector<int> seen(9, 0);
  // With four equally likely directions, 40 draws miss one of them about 4 times in 100,000 runs.
  for (int i = 0; i < 40; ++i) {
    Open();
    ParentalLock* gate = Gate();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->result);
    const int d = static_cast<int>(gate->direction);
    // Checked before the value is used as an index, and fatal, so a bad direction cannot write
    // outside the vector.
    ASSERT_TRUE(d == 1 || d == 2 || d == 4 || d == 8) << d;
    ++seen[static_cast<std::size_t>(d)];
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    Step();
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
    // The hide must end before the next Open, or that gate would be dropped as a second one.
    StepSeconds(0.5f);
  }
  EXPECT_EQ(outcomes.size(), 40u);
  for (int d : {1, 2, 4, 8}) EXPECT_GT(seen[static_cast<std::size_t>(d)], 0) << d;
}

TEST_F(ParentalLockTest, AGateThatGoesWithItsSceneIsNoLongerVisible) {
  Open();
  Step();
  // Destroying the object skips the hide, yet the waiting caller still gets its answer, false, and
  // the gate must be openable again.
  engine::Object::Destroy(Gate()->gameObject());
  Step();
  EXPECT_FALSE(ParentalLock::visible);
  EXPECT_THAT(outcomes, ElementsAre(false));
  Open();
  EXPECT_NE(Gate(), nullptr);
}

}  // namespace
