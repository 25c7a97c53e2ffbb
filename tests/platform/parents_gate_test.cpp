// The home-screen taps and the facade's grown-up entries behind the parents' gate, from the
// host's call-back to what the host is asked to open.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/player_prefs.h"
#include "engine/platform/recording_host.h"
#include "platform/android_settings.h"
#include "platform/controller.h"
#include "platform/facade.h"
#include "platform/parental_lock.h"
#include "platform/parents.h"
#include "tests/platform/gate_fixture.h"

namespace {

using namespace zanthe;
using platform_tests::HostEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Set as ParentsURL in SetUp, this address must come back unchanged as the first argument of the
// host's OpenWebView call. The tests here follow that path: a tap or facade call opens the gate
// and switches the host's GUI off, the answer switches it on again, and success alone leads to the
// page or settings screen. What happened is read from the calls the recording host has stored, in
// order.
constexpr const char* kParentsUrl = "https://example.org/for-parents/zanthe";

class ParentsGateTest : public platform_tests::GateFixture {
 protected:
  // The data is set before the controller is first asked for, so the controller starts with
  // parents enabled and analytics on. Without tracking, the event checks would have nothing to
  // read.
  void SetUp() override {
    PlatformData d = TrackingOn();
    d.ParentsEnabled = true;
    d.ParentsURL = kParentsUrl;
    PlatformAPI::Instance().SetData(d);
    Controller::Instance();
  }
  // Plays the host's side: the callback is sent to the controller's root object by name, and one
  // frame lets its effects happen.
  void Tap(const char* method) {
    engine::RecordingHost::SendCallback(Controller::kRootName, method);
    Step();
  }
  // The asked two-finger swipe, or the opposite one, then both fingers lifted and the hide over.
  void Answer(bool right) {
    // A fatal assertion in a helper leaves only the helper; the test goes on, and its own checks
    // must then fail.
    ASSERT_NE(Gate(), nullptr);
    // Read before the swipe, as the gate is gone once the hide has run.
    const engine::SwipeDirection asked = Gate()->direction;
    Swipe(0, 1, right ? asked : Opposite(asked));
    Up(0);
    Up(1);
    StepSeconds(0.5f);
  }
  // Closes the gate without a swipe. The key is held for one frame before it is released, and the
  // half second covers the hide.
  void BackKey() {
    engine::Input::QueueKey(engine::KeyCode::Escape, true);
    Step();
    engine::Input::QueueKey(engine::KeyCode::Escape, false);
    StepSeconds(0.5f);
  }
  // The switches in call order: false when the gate takes the screen, true when the GUI is given
  // back.
  std::vector<bool> GuiToggles() {
    std::vector<bool> toggles;
    for (const auto& call : host().CallsTo("ToggleGuiEnabled")) toggles.push_back(std::get<bool>(call.args[0]));
    return toggles;
  }
  // The addresses of the web views the host was asked to open, with their appear call-back.
  std::vector<std::string> WebViews() {
    std::vector<std::string> opened;
    for (const auto& call : host().CallsTo("OpenWebView")) {
      opened.push_back(std::get<std::string>(call.args[0]) + " " + std::get<std::string>(call.args[1]));
    }
    return opened;
  }
  // Properties are compared as text, so key order and the absence of spaces must match what is
  // sent. Nothing is escaped, so the arguments must not hold quotes.
  static HostEvent Impression(const char* unlocks, const char* context) {
    return {"Lock Screen - Impression", std::string("{\"unlocks\":\"") + unlocks + "\",\"context\":\"" + context + "\"}"};
  }
};

TEST_F(ParentsGateTest, TheParentsTileOpensItsPageOnlyAfterTheAskedSwipe) {
  Tap("OnParentsTap");
  EXPECT_TRUE(Facade::IsParentalLockVisible());
  EXPECT_THAT(GuiToggles(), ElementsAre(false));
  // The request must not reach the host while the gate is still waiting for its answer.
  EXPECT_THAT(WebViews(), IsEmpty());
  Answer(true);
  EXPECT_FALSE(Facade::IsParentalLockVisible());
  EXPECT_THAT(GuiToggles(), ElementsAre(false, true));
  // The click is tracked by name alone, hence the empty properties; the impression follows once
  // the gate has an outcome.
  EXPECT_THAT(Events(), ElementsAre(HostEvent{"For Parents - Clicks Home Screen Icon", ""},
                                    Impression("yes", "for parents")));
  EXPECT_THAT(WebViews(), ElementsAre(std::string(kParentsUrl) + " InvokeOnParentsWebViewWillAppear"));
}

TEST_F(ParentsGateTest, AWrongSwipeOnTheParentsGateOpensNothingAndGivesTheGuiBack) {
  Tap("OnParentsTap");
  Answer(false);
  EXPECT_THAT(GuiToggles(), ElementsAre(false, true));
  // The impression is sent on failure too, with "no", and is the last event.
  EXPECT_EQ(Events().back(), Impression("no", "for parents"));
  EXPECT_THAT(WebViews(), IsEmpty());
}

TEST_F(ParentsGateTest, TheSettingsTileOpensTheSettingsScreenOnlyAfterTheAskedSwipe) {
  Tap("OnSettingsTap");
  EXPECT_TRUE(Facade::IsParentalLockVisible());
  EXPECT_THAT(host().CallsTo("ShowSettings"), IsEmpty());
  Answer(true);
  EXPECT_THAT(Events(), ElementsAre(HostEvent{"Settings - Clicks Home Screen Icon", ""}, Impression("yes", "settings")));
  const auto shown = host().CallsTo("ShowSettings");
  ASSERT_EQ(shown.size(), 1u);
  // The host receives the registered settings as one string, the same text AndroidSettings gives
  // when asked directly.
  EXPECT_EQ(std::get<std::string>(shown[0].args[0]), AndroidSettings::GetSettingsString());
}

TEST_F(ParentsGateTest, TheBackKeyOnTheSettingsGateFailsAndGivesTheGuiBack) {
  Tap("OnSettingsTap");
  BackKey();
  EXPECT_THAT(GuiToggles(), ElementsAre(false, true));
  EXPECT_EQ(Events().back(), Impression("no", "settings"));
  EXPECT_THAT(host().CallsTo("ShowSettings"), IsEmpty());
}

TEST_F(ParentsGateTest, ASecondTapWhileTheGateIsOpenIsDropped) {
  Tap("OnParentsTap");
  Tap("OnSettingsTap");
  EXPECT_EQ(runtime_.FindObjectsOfType<ParentalLock>().size(), 1u);
  Answer(true);
  // Each tap switches the GUI off before the gate is asked for, which gives two false. The dropped
  // request gets no outcome, so a single true follows.
  EXPECT_THAT(GuiToggles(), ElementsAre(false, false, true));
  int impressions = 0;
  for (const auto& e : Events()) impressions += e.name == "Lock Screen - Impression" ? 1 : 0;
  // Impressions are counted per answered gate, not per tap.
  EXPECT_EQ(impressions, 1);
  EXPECT_THAT(host().CallsTo("ShowSettings"), IsEmpty());
  EXPECT_EQ(WebViews().size(), 1u);
}

// The facade's entries for grown-ups, which nothing in the game calls, are gated all the same.
TEST_F(ParentsGateTest, TheFacadesSettingsScreenAndParentsPageWaitForTheGate) {
  Facade::ShowSettings();
  EXPECT_TRUE(Facade::IsParentalLockVisible());
  Answer(false);
  EXPECT_THAT(host().CallsTo("ShowSettings"), IsEmpty());
  Facade::ShowSettings();
  Answer(true);
  EXPECT_EQ(host().CallsTo("ShowSettings").size(), 1u);

  // An address other than the configured one shows that the facade opens what it is given.
  Facade::OpenParentalLockedWebView("https://example.org/for-parents/other");
  BackKey();
  EXPECT_THAT(WebViews(), IsEmpty());
  Facade::OpenParentalLockedWebView("https://example.org/for-parents/other");
  Answer(true);
  EXPECT_THAT(WebViews(), ElementsAre("https://example.org/for-parents/other InvokeOnParentsWebViewWillAppear"));
  // Four gates were opened and each gave one false and one true, whether it was passed, failed or
  // closed by the back key.
  EXPECT_THAT(GuiToggles(), ElementsAre(false, true, false, true, false, true, false, true));
}

TEST_F(ParentsGateTest, ShowParentalLockRunsTheActionForTheOutcome) {
  auto said = std::make_shared<std::vector<std::string>>();
  auto open = [said] {
    Facade::ShowParentalLock([said] { said->push_back("success"); }, [said] { said->push_back("failed"); });
  };
  open();
  Answer(true);
  open();
  Answer(false);
  // Either action may be null: the gate still runs and gives the GUI back, and nothing is added to
  // said.
  Facade::ShowParentalLock(nullptr, nullptr);
  BackKey();
  EXPECT_THAT(*said, ElementsAre("success", "failed"));
  EXPECT_THAT(GuiToggles(), ElementsAre(false, true, false, true, false, true));
}

TEST_F(ParentsGateTest, TheForParentsTileIsShownOnlyWhileTheStoredSettingAllowsIt) {
  auto shown = [this] {
    std::vector<bool> toggles;
    for (const auto& call : host().CallsTo("ToggleGrownups")) toggles.push_back(std::get<bool>(call.args[0]));
    return toggles;
  };
  engine::PlayerPrefs::SetInt(Parents::ParentsPrefsKey, 0);
  Facade::ShowGUI(false, false);
  Step();
  // With the setting at 0 the host gets no ToggleGrownups call at all, not one with false.
  EXPECT_THAT(shown(), IsEmpty());
  Facade::HideGUI(false);
  engine::PlayerPrefs::SetInt(Parents::ParentsPrefsKey, 1);
  // Cleared so that calls made while hiding are not mistaken for those of the second show.
  host().ClearCalls();
  Facade::ShowGUI(false, false);
  Step();
  EXPECT_THAT(shown(), ElementsAre(true));
}

}  // namespace
