// The host calls the native bridge builds, checked against the recording host, and the
// call-backs the host sends to "Native".
#include "platform/native.h"

#include <gtest/gtest.h>

#include "platform/android_settings.h"
#include "platform/controller.h"
#include "platform/facade.h"
#include "tests/platform/platform_fixture.h"

using namespace zanthe;
using engine::HostArgs;
using engine::RecordingHost;
using Mode = PlatformData::Mode;

namespace {

// Checks what Native sends across the bridge and what it does with events sent back. Tests
// configure the platform data, call Native or its neighbours under the root, then compare the
// recorded arguments exactly. Native also keeps flags of its own: showing and hiding a tile
// changes its visible flag, while host events raise the ready flags once a frame has run. The
// host's record grows over a test, so loops that count calls clear it before each case.
class NativeTest : public platform_tests::PlatformFixture {
 protected:
  Native& native() { return *Controller::NativeOrNull(); }
  // Fills a fresh PlatformData, so fields not named here have their defaults and nothing carries
  // over from an earlier case.
  void Configure(Mode promoMode, std::string parentsUrl, Vendor vendor = Vendor::GooglePlay) {
    PlatformData d;
    d.CrossPromoApiMode = promoMode;
    d.ParentsURL = std::move(parentsUrl);
    d.Vendor = vendor;
    PlatformAPI::Instance().SetData(d);
  }
};

TEST_F(NativeTest, ShowSettingsPassesTheVersionThePromotionModeAndTheParentsPath) {
  struct Case {
    Mode mode;
    const char* url;
    const char* modeText;
    const char* path;
  };
  // Release is sent as empty text, the other two modes by name. The path is what follows the first
  // "for-parents/": a second marker stays in it, as in x/for-parents/y, and an address without the
  // marker gives an empty path.
  const Case cases[] = {
      {Mode::Release, "https://ombrixvale.com/for-parents/zanthe/", "", "zanthe/"},
      {Mode::Debug, "https://ombrixvale.com/for-parents/", "Debug", ""},
      {Mode::Unknown, "https://ombrixvale.com/parents/zanthe", "Unknown", ""},
      {Mode::Release, "for-parents/zanthe", "", ""},  // the marker at the start gives no path
      {Mode::Release, "https://a/for-parents/x/for-parents/y", "", "x/for-parents/y"},
  };
  for (const Case& c : cases) {
    host().ClearCalls();
    Configure(c.mode, c.url);
    native().ShowSettings(R"([{"Name":"music_enabled","Type":1,"DefaultValue":true}])");
    const auto calls = host().CallsTo("ShowSettings");
    ASSERT_EQ(calls.size(), 1u) << c.url;
    EXPECT_EQ(calls[0].className, Native::kNativeBridgeClass);
    EXPECT_EQ(calls[0].args, (HostArgs{std::string(R"([{"Name":"music_enabled","Type":1,"DefaultValue":true}])"),
                                       std::string("2.3.1"), std::string(c.modeText), std::string(c.path)}))
        << c.url;
  }
}

TEST_F(NativeTest, TheCloseButtonIsAskedForOnlyOnPanasonic) {
  for (Vendor vendor : {Vendor::Panasonic, Vendor::GooglePlay, Vendor::Unknown, Vendor::Kindle}) {
    host().ClearCalls();
    Configure(Mode::Release, "", vendor);
    native().ShowCloseButton();
    EXPECT_EQ(host().CallsTo("ShowFlightCloseButton").size(), vendor == Vendor::Panasonic ? 1u : 0u)
        << PlatformUtil::VendorName(vendor);
  }
}

TEST_F(NativeTest, TheAspectRatioTypeFollowsTheScreensShape) {
  using O = engine::ScreenOrientation;
  struct Case {
    int width, height;
    O orientation;
    DeviceAspectRatioType type;
  };
  // The limit is a ratio of 2 to 1 and is exclusive. In portrait 1080 / 2400 is 0.45, below one
  // half, so extra tall; in landscape 2400 / 1080 is about 2.22, above 2, so extra wide, while
  // 2160 / 1080 is exactly 2 and stays normal. A size of 0 x 0 has no ratio and must come out as
  // normal too.
  const Case cases[] = {
      {1080, 2400, O::Portrait, DeviceAspectRatioType::ExtraTall},
      {1080, 2160, O::Portrait, DeviceAspectRatioType::Normal},  // exactly one half
      {1080, 2400, O::PortraitUpsideDown, DeviceAspectRatioType::ExtraTall},
      {2400, 1080, O::LandscapeLeft, DeviceAspectRatioType::ExtraWide},
      {2160, 1080, O::LandscapeRight, DeviceAspectRatioType::Normal},
      {1920, 1080, O::LandscapeLeft, DeviceAspectRatioType::Normal},
      {0, 0, O::Portrait, DeviceAspectRatioType::Normal},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Native::AspectRatioType(c.width, c.height, c.orientation), c.type) << c.width << " x " << c.height;
  }
}

TEST_F(NativeTest, TilesAndWebViewsCallTheBridgeWithTheirArguments) {
  native().ShowSettingsTile();
  EXPECT_TRUE(native().isSettingsTileVisible);
  native().HideSettingsTile();
  native().ShowParentsTile(true);
  EXPECT_TRUE(native().isParentsTileVisible);
  native().HideParentsTile(true);
  native().HidePromoTile(false);
  native().OpenWebView("https://promo");
  native().OpenParentsWebView("https://parents", true);
  native().SetGuiEnabled(false);
  native().PlayIntroMovie("Zanthe_Intro_HD.mp4");
  EXPECT_FALSE(native().isSettingsTileVisible);
  EXPECT_FALSE(native().isParentsTileVisible);
  std::vector<std::pair<std::string, HostArgs>> bridgeCalls;
  for (const auto& call : host().calls()) {
    // Reading the bridge object is recorded as another kind of call, so this filter leaves the
    // method calls alone, in the order they were made.
    if (call.kind == RecordingHost::CallKind::Instance) bridgeCalls.emplace_back(call.member, call.args);
  }
  const std::string s = "https://promo", p = "https://parents";
  // Showing and hiding share one toggle method whose argument is true or false. The flag given to
  // HideParentsTile does not travel, since hiding with true still sends false. The two web views
  // differ in their callback names and in the middle one of the three flags.
  EXPECT_EQ(bridgeCalls, (std::vector<std::pair<std::string, HostArgs>>{
                             {"ToggleSettings", {true}},
                             {"ToggleSettings", {false}},
                             {"ToggleGrownups", {true}},
                             {"ToggleGrownups", {false}},
                             {"TogglePromo", {false, std::string()}},
                             {"OpenWebView", {s, std::string("InvokeOnPromoWebViewWillAppear"),
                                              std::string("InvokeOnPromoWebViewDidDisappear"), true, false, true}},
                             {"OpenWebView", {p, std::string("InvokeOnParentsWebViewWillAppear"),
                                              std::string("InvokeOnParentsWebViewDidDisappear"), true, true, true}},
                             {"ToggleGuiEnabled", {false}},
                             {"PlayIntroMovie", {std::string("Zanthe_Intro_HD.mp4")}},
                         }));
  EXPECT_EQ(host().CallsTo("INSTANCE").size(), 1u) << "the bridge object is read once and kept";
}

TEST_F(NativeTest, TheSettingsChildShowsAndHidesTheSettingsTile) {
  Settings* settings = Controller::Instance()->settings();
  ASSERT_NE(settings, nullptr);
  settings->TurnContentOn(true);
  settings->TurnContentOff(false);
  // The settings child has to end in the same bridge method as Native's own show and hide calls.
  const auto calls = host().CallsTo("ToggleSettings");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, HostArgs{true});
  EXPECT_EQ(calls[1].args, HostArgs{false});
  EXPECT_FALSE(native().isSettingsTileVisible);
}

TEST_F(NativeTest, ReadinessCallBacksArriveByNameOnTheNextFrame) {
  Native& n = native();
  RecordingHost::SendCallback("Native", "OnSettingsTileReadyToShow");
  RecordingHost::SendCallback("Native", "OnPromoTileReadyToShow");
  // The events are queued but no frame has run, so the flag is still down. Later, the two flags
  // whose events were not sent must stay false.
  EXPECT_FALSE(n.SettingsTileReady);
  Wait(0.25);
  EXPECT_TRUE(n.SettingsTileReady);
  EXPECT_TRUE(n.PromoTileReady);
  EXPECT_FALSE(n.ParentsWebViewReady);
  EXPECT_FALSE(n.PromoWebViewReady);
}

TEST_F(NativeTest, AnOpenParentsWebViewIsAModalWindow) {
  EXPECT_FALSE(Facade::IsModalOpen());
  // Set directly, without opening a web view. The parental lock stays hidden, so it cannot be what
  // makes the modal answer true.
  native().isParentsWebViewVisible = true;
  EXPECT_TRUE(Facade::IsModalOpen());
  EXPECT_FALSE(Facade::IsParentalLockVisible());
}

TEST_F(NativeTest, TheRootSurvivesASceneChangeWithItsChildren) {
  // Kept to compare identity: a child rebuilt in the new scene would still pass a search by name.
  // The name must go on working as well, since host events are addressed to "Native".
  Native* before = Controller::NativeOrNull();
  runtime_.CreateScene("next");
  EXPECT_EQ(runtime_.FindGameObject(Controller::kRootName), Controller::Instance()->gameObject());
  EXPECT_EQ(Controller::NativeOrNull(), before);
  EXPECT_NE(runtime_.FindGameObject("Native"), nullptr);
}

}  // namespace
