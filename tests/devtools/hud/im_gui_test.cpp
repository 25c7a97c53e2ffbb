/*
 * Checks the immediate widgets, which developer code calls anew in each frame and which answer
 * with a value at once. A test gives the Caller component a closure that calls ImGUI, runs frames
 * or taps the widget, then looks at what the calls returned and at the widget object under the
 * Debug panel. A widget lives as long as it is called, so both the closure and the HUD's
 * visibility decide whether it exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "devtools/hud/im_gui.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/devtools/devtools_fixture.h"

namespace devtools_test {
namespace {

using zanthe::ImGUI;

// Developer code that calls the immediate widgets in its Update, every frame.
class Caller : public engine::Behaviour {
  ENGINE_OBJECT(Caller, engine::Behaviour)

 public:
  // May be empty, and then Update does nothing. The tests capture their locals by reference, so no
  // frame may run once the test body has ended.
  std::function<void()> call;

 protected:
  void Update() override {
    if (call) call();
  }
};

class ImGuiTest : public DevtoolsTest {
 protected:
  void SetUp() override {
    Install();
    caller = engine::GameObject::Create("Caller")->AddComponent<Caller>();
  }
  // Looks the widget up afresh, since one that is no longer called is destroyed; null means it
  // does not exist now.
  engine::GameObject* Widget(const std::string& label) const {
    engine::Transform* t = root->transform()->Find("HUD/Panels/Debug/" + label);
    return t != nullptr ? t->gameObject() : nullptr;
  }
  Caller* caller = nullptr;
};

TEST_F(ImGuiTest, AClickedButtonReportsTrueExactlyOnce) {
  manager->SetHudActive(true);
  int trues = 0;
  caller->call = [&] { trues += ImGUI::Button("Spawn") ? 1 : 0; };
  Frame();
  ASSERT_NE(Widget("Spawn"), nullptr);
  // The tap takes two frames and five more follow, so a click that was not used up by the first
  // call to see it would be counted again.
  Tap(Widget("Spawn"));
  Frames(5);
  EXPECT_EQ(trues, 1);
}

TEST_F(ImGuiTest, APlayersToggleWinsOnceThenTheCallersValueWinsAgain) {
  manager->SetHudActive(true);
  bool callerValue = false;
  std::vector<bool> seen;
  caller->call = [&] { seen.push_back(ImGUI::Toggle("Mute", callerValue)); };
  Frames(2);
  Tap(Widget("Mute"));  // the player switches it on; the caller keeps passing false
  Frames(2);
  // Two frames, two for the tap and two more give 6 calls, with a single true among them.
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 1) << "the change is seen in one call";
  EXPECT_FALSE(seen.back());
  EXPECT_FALSE(Widget("Mute")->GetComponent<engine::Toggle>()->isOn()) << "the caller's value pushed back";
}

TEST_F(ImGuiTest, AReadOnlySliderReturnsItsValueAndNeverMovesEvenWithTheHudHidden) {
  float read = 0.0f;
  // There is no fifth argument, so no caller's value is pushed back: 3 is just the start, and the
  // 7 set on the widget is what later calls return.
  caller->call = [&] { read = ImGUI::Slider("Speed", 3.0f, 0.0f, 10.0f); };
  Frame();
  EXPECT_FLOAT_EQ(read, 3.0f);
  ASSERT_NE(Widget("Speed"), nullptr) << "made under the hidden HUD";
  Widget("Speed")->GetComponent<engine::Slider>()->SetValue(7.0f);  // as a drag would
  Frames(2);
  EXPECT_FLOAT_EQ(read, 7.0f);
  EXPECT_FLOAT_EQ(Widget("Speed")->GetComponent<engine::Slider>()->value(), 7.0f);
}

TEST_F(ImGuiTest, AWidgetNobodyCallsGoesAtTheEndOfTheFrameAndComesBackWithItsInitialValue) {
  manager->SetHudActive(true);
  bool calling = true;
  float got = 0.0f;
  caller->call = [&] {
    if (calling) got = ImGUI::Slider("Zoom", 0.5f, 0.0f, 1.0f, 0.25f);
  };
  Frames(2);
  // The fifth argument, 0.25, decides the value and not the second, 0.5.
  EXPECT_FLOAT_EQ(got, 0.25f);
  calling = false;
  Frames(2);
  EXPECT_EQ(Widget("Zoom"), nullptr);
  EXPECT_EQ(ImGUI::widgetCount(), 0u);
  calling = true;
  Frames(2);
  ASSERT_NE(Widget("Zoom"), nullptr);
  EXPECT_FLOAT_EQ(got, 0.25f);
}

TEST_F(ImGuiTest, WithTheHudHiddenEveryCallReturnsTheCallersValueAndMakesNothing) {
  caller->call = [&] {
    EXPECT_FALSE(ImGUI::Button("B"));
    EXPECT_TRUE(ImGUI::Toggle("T", true));
    EXPECT_FLOAT_EQ(ImGUI::Slider("S", 1.0f, 0.0f, 2.0f, 1.5f), 1.5f);
    EXPECT_EQ(ImGUI::Dropdown("D", {"a", "b"}, 1), 1);
    ImGUI::Text("X", "shown");
  };
  Frames(3);
  EXPECT_EQ(ImGUI::widgetCount(), 0u);
}

TEST_F(ImGuiTest, ALabelReusedByAnotherKindIsLoggedOnceAndAnsweredWithTheCallersValue) {
  manager->SetHudActive(true);
  bool toggled = false;
  caller->call = [&] {
    // The slider call comes first in the frame and so owns the label. The toggle call then gets
    // back the true it passed, and three frames of the clash log one message.
    ImGUI::Slider("Shared", 0.5f, 0.0f, 1.0f, 0.5f);
    toggled = ImGUI::Toggle("Shared", true);
  };
  Frames(3);
  EXPECT_TRUE(toggled);
  EXPECT_EQ(LoggedCount("'Shared' is a slider, not a toggle"), 1);
  EXPECT_NE(Widget("Shared")->GetComponent<engine::Slider>(), nullptr);
}

}  // namespace
}  // namespace devtools_test
