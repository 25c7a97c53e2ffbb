// The library root's GUI states and its tile rules, through the facade and the recording host.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/object/game_object.h"
#include "engine/platform/application.h"
#include "engine/object/transform.h"
#include "engine/platform/json.h"
#include "engine/platform/screen.h"
#include "engine/platform/recording_host.h"
#include "platform/controller.h"
#include "platform/facade.h"
#include "platform/native.h"
#include "platform/service.h"
#include "tests/platform/platform_fixture.h"

namespace {

using namespace zanthe;
using ::testing::ElementsAre;

class ControllerTest : public platform_tests::PlatformFixture {
 protected:
  // Stores the data before a test touches the root, since the root is built on first use and
  // should find these settings in place.
  void SetUp() override {
    PlatformData d = TrackingOn();
    d.ParentsEnabled = true;
    d.PromoEnabled = true;
    d.CrossPromoApiMode = PlatformData::Mode::Unknown;  // no service: loads fail after a frame
    PlatformAPI::Instance().SetData(d);
  }
  // The listener gain is process-wide; a fade left half-way must not reach the next test.
  void TearDown() override { engine::AudioListener::SetVolume(1.0f); }
  Controller& root() { return *Controller::Instance(); }
  // Compares the whole name, so "[In App]-Tapped" does not count as "Tapped".
  int EventCount(const std::string& name) {
    int n = 0;
    for (const auto& e : Events()) n += e.name == name ? 1 : 0;
    return n;
  }
  // A host call-back by name on the root, delivered in the next frame.
  void Send(const char* method, const char* argument = "") {
    // Builds the root if no call has done so yet. The call-back is addressed to an object by name
    // and needs one to arrive at.
    root();
    engine::RecordingHost::SendCallback(Controller::kRootName, method, argument);
    runtime_.Frame(kStep);
  }
  // Every argument-free list of the root, each writing its own name when called.
  void HearAllNotices(std::vector<std::string>& heard) {
    const std::pair<const char*, Controller::Notice*> lists[] = {
        {"PromoWillAppear", &root().OnPromoWebViewWillAppear},
        {"PromoDidDisappear", &root().OnPromoWebViewDidDisappear},
        {"ParentsWillAppear", &root().OnParentsWebViewWillAppear},
        {"ParentsDidDisappear", &root().OnParentsWebViewDidDisappear},
        {"WebViewDidAppear", &root().OnWebViewDidAppear},
        {"WebViewDidDisappear", &root().OnWebViewDidDisappear},
        {"VideoDidAppear", &root().OnVideoDidAppear},
        {"VideoDidDisappear", &root().OnVideoDidDisappear},
        {"CloseButton", &root().OnCloseButtonClicked},
    };
    // The name is copied into each subscriber but the list of heard names is held by reference, so
    // the caller's vector must outlive every notice that is sent.
    for (const auto& [name, list] : lists) list->Add([&heard, n = std::string(name)] { heard.push_back(n); });
  }
  // Collects the first argument of each recorded call, oldest first, so a test can check the whole
  // series of on and off switches. The argument must be a bool, or std::get throws.
  std::vector<bool> Toggles(const char* method) {
    std::vector<bool> toggles;
    for (const auto& call : host().CallsTo(method)) toggles.push_back(std::get<bool>(call.args[0]));
    return toggles;
  }
};

// Even a plain question such as IsModalOpen is enough to build the root. The children are compared
// by position, so a change in the order in which they are created shows up here.
TEST_F(ControllerTest, TheFirstFacadeCallBuildsTheRootWithItsChildrenInOrder) {
  EXPECT_FALSE(Facade::IsModalOpen());
  engine::GameObject* object = root().gameObject();
  ASSERT_EQ(object->name(), "OmbrixVorlix");
  std::vector<std::string> names;
  for (int i = 0; i < object->transform()->childCount(); ++i) names.push_back(object->transform()->GetChild(i)->gameObject()->name());
  EXPECT_THAT(names, ElementsAre("Analytics", "Lock", "Parents", "Promo", "Native", "Service", "Settings"));
}

// Showing the GUI first makes the start run within the same call, so the event is out before any
// frame. The explicit start at the end must then do nothing, or the event would be counted twice.
TEST_F(ControllerTest, ShowGuiBeforeStartRunsTheStartFirst) {
  Facade::ShowGUI(true, false);
  EXPECT_EQ(root().State, ControllerState::Visible);
  EXPECT_EQ(EventCount("App Started"), 1);
  EXPECT_EQ(root().service()->State, ServiceState::Unknown);  // the load waits a frame for a mode
  // The load waits one frame for a mode. With the mode unknown it then gives up, and after two
  // frames the service is in its error state.
  runtime_.Frame(kStep);
  runtime_.Frame(kStep);
  EXPECT_EQ(root().service()->State, ServiceState::Error);
  EXPECT_EQ(Toggles("ToggleGrownups").back(), true);
  Facade::OnApplicationStart();  // once only
  EXPECT_EQ(EventCount("App Started"), 1);
}

// Hiding first uses up the start: the later OnApplicationStart sends no event and begins no load.
// The single false is the switch made by HideGUI itself.
TEST_F(ControllerTest, HideGuiBeforeStartMeansNoStartInThisProcess) {
  Facade::HideGUI(false);
  EXPECT_EQ(root().State, ControllerState::Hidden);
  Facade::OnApplicationStart();
  runtime_.Frame(kStep);
  EXPECT_EQ(root().State, ControllerState::Hidden);
  EXPECT_EQ(EventCount("App Started"), 0);
  EXPECT_EQ(root().service()->State, ServiceState::Unknown);
  EXPECT_EQ(Toggles("ToggleGrownups"), std::vector<bool>{false});
}

TEST_F(ControllerTest, PauseHidesTheTilesAndResumeBringsThemBackOnlyWhileShown) {
  Facade::ShowGUI(false, false);
  runtime_.Frame(kStep);
  // Drops the switches made by showing the GUI. The calls are not cleared between pause and
  // resume, so the second check expects both values.
  host().ClearCalls();
  runtime_.PostApplicationPause(true);
  runtime_.Frame(kStep);
  EXPECT_EQ(Toggles("ToggleGrownups"), std::vector<bool>{false});
  runtime_.PostApplicationPause(false);
  runtime_.Frame(kStep);
  EXPECT_EQ(Toggles("ToggleGrownups"), (std::vector<bool>{false, true}));
  Facade::HideGUI(false);
  host().ClearCalls();
  // Pause and resume are posted together and handled in one frame. With the GUI hidden neither may
  // touch the tiles, not even to switch them off again.
  runtime_.PostApplicationPause(true);
  runtime_.PostApplicationPause(false);
  runtime_.Frame(kStep);
  EXPECT_TRUE(Toggles("ToggleGrownups").empty());
}

// A resume during an open parents page only sets a flag, and closing the page clears it. This
// keeps the reload from happening underneath a page that is still in use.
TEST_F(ControllerTest, ResumeWithTheParentsWebViewOpenReloadsOnlyWhenItCloses) {
  Facade::ShowGUI(false, false);
  runtime_.Frame(kStep);
  engine::RecordingHost::SendCallback(Controller::kRootName, "InvokeOnParentsWebViewWillAppear", "");
  runtime_.Frame(kStep);
  EXPECT_TRUE(Facade::IsModalOpen());
  runtime_.PostApplicationPause(true);
  runtime_.PostApplicationPause(false);
  runtime_.Frame(kStep);
  EXPECT_TRUE(root().ShouldReloadParentsAfterWebViewClose);
  engine::RecordingHost::SendCallback(Controller::kRootName, "InvokeOnParentsWebViewDidDisappear", "");
  runtime_.Frame(kStep);
  EXPECT_FALSE(root().ShouldReloadParentsAfterWebViewClose);
  EXPECT_FALSE(Facade::IsModalOpen());
}

TEST_F(ControllerTest, TrackEventPutsThePrefixFirstWhenAsked) {
  Facade::TrackEvent("Tapped", true);
  Facade::TrackEvent("Tapped", false);
  EXPECT_EQ(EventCount("[In App]-Tapped"), 1);
  EXPECT_EQ(EventCount("Tapped"), 1);
}

TEST_F(ControllerTest, TheDeviceInfoRecordIsKeptAcrossARotation) {
  // Takes a copy, because Facade::DeviceInfo hands out a pointer. Comparing through two pointers
  // to one record would hold even if its values had changed.
  const engine::Json first = *Facade::DeviceInfo();
  ASSERT_EQ(first.size(), 28u);
  EXPECT_EQ(first.begin().key(), "TotalMemory");
  // Swaps width and height as a rotation would. ScreenWidth must keep its earlier value, so the
  // record describes the screen as it was when first asked for.
  engine::Screen::SetResolution(engine::Screen::height(), engine::Screen::width(), false);
  const engine::Json* second = Facade::DeviceInfo();
  EXPECT_EQ(*second, first);
  EXPECT_EQ(second->at("ScreenWidth"), first.at("ScreenWidth"));
  EXPECT_EQ(second->at("OmbrixvorlixSdkVersion"), "2.3.1");
}

// One host call-back with its argument and the names of the lists expected to fire, in order. An
// empty list means that the call is accepted without any notice.
struct NoticeCase {
  const char* method;
  const char* argument;
  std::vector<std::string> heard;
};

// A promo or parents page notifies its own list first and the general web view list second, while
// the plain web view call-backs reach only the general one. The lists named DidAppear are fired by
// the host's WillAppear calls, so a subscriber hears of the page at that point.
TEST_F(ControllerTest, HostCallbacksNotifyTheirListsInOrder) {
  const NoticeCase cases[] = {
      {"InvokeOnWebViewWillAppear", "x", {"WebViewDidAppear"}},
      {"InvokeOnWebViewDidDisappear", "x", {"WebViewDidDisappear"}},
      {"InvokeOnPromoWebViewWillAppear", "", {"PromoWillAppear", "WebViewDidAppear"}},
      {"InvokeOnPromoWebViewDidDisappear", "", {"PromoDidDisappear", "WebViewDidDisappear"}},
      {"InvokeOnParentsWebViewWillAppear", "", {"ParentsWillAppear", "WebViewDidAppear"}},
      {"InvokeOnParentsWebViewDidDisappear", "error", {"ParentsDidDisappear", "WebViewDidDisappear"}},
      {"InvokeOnVideoWillAppear", "", {"VideoDidAppear"}},
      {"InvokeOnVideoDidDisappear", "", {"VideoDidDisappear"}},
      {"OnAudioFocusChange", "loss", {}},
  };
  std::vector<std::string> heard;
  // Subscribes once, outside the loop. Doing it for each case would add further subscribers and
  // each notice would be heard several times.
  HearAllNotices(heard);
  for (const NoticeCase& c : cases) {
    heard.clear();
    Send(c.method, c.argument);
    EXPECT_EQ(heard, c.heard) << c.method;
  }
}

TEST_F(ControllerTest, TheCloseButtonNotifiesThenQuits) {
  std::vector<std::string> heard;
  HearAllNotices(heard);
  // Records whether the quit had been requested when the subscriber ran. "first" shows that
  // subscribers still get their turn before the request is made.
  root().OnCloseButtonClicked.Add([&] { heard.push_back(engine::Application::IsQuitRequested() ? "late" : "first"); });
  Send("InvokeOnCloseButtonClicked");
  EXPECT_THAT(heard, ElementsAre("CloseButton", "first"));
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  // The request is kept outside the fixture, so it is cleared to keep it from showing up in a
  // later test.
  engine::Application::ClearQuitRequest();
}

// The two ordinary links pass their argument on unchanged. The deferred one ignores its argument
// and hands over the parents address from the platform data, which is why the test fills that in
// first.
TEST_F(ControllerTest, LinksReachTheirListsAndTheDeferredOneOpensTheParentsPage) {
  PlatformData d = PlatformAPI::Instance().ReadData();
  d.ParentsURL = "https://example.org/parents";
  PlatformAPI::Instance().SetData(d);
  std::vector<std::string> heard;
  root().OnOpenURLEventHandler.Add([&](const std::string& url) { heard.push_back("open " + url); });
  root().DeferOpenWebView.Add([&](const std::string& url) { heard.push_back("defer " + url); });
  root().OnWebNavigation.Add([&](const std::string& url) { heard.push_back("link " + url); });
  Send("OnOpenURL", "app://a");
  Send("OnParentsDeferred", "app://ignored");
  Send("OnWebViewCustomLink", "app://c");
  EXPECT_THAT(heard, ElementsAre("open app://a", "defer https://example.org/parents", "link app://c"));
}

TEST_F(ControllerTest, LinksWithoutSubscribersDoNothing) {
  // Gets the start and its event out of the way before the calls are cleared, so the final check
  // sees only what the three links cause.
  Facade::OnApplicationStart();
  host().ClearCalls();
  Send("OnOpenURL", "app://a");
  Send("OnParentsDeferred", "");
  Send("OnWebViewCustomLink", "");
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  EXPECT_TRUE(Events().empty());
}

TEST_F(ControllerTest, TheHostGuiIsSwitchedOffAndOnByName) {
  Send("disableGui");
  Send("enableGui");
  EXPECT_EQ(Toggles("ToggleGuiEnabled"), (std::vector<bool>{false, true}));
}

// One step every 50 ms: with quarter-second frames each frame takes one step, after a frame's wait.
TEST_F(ControllerTest, AWebViewFadesTheSoundOutOverASecondAndBackInAfter) {
  engine::AudioListener::SetVolume(1.0f);
  Send("InvokeOnPromoWebViewWillAppear");
  // The frame run by Send only starts the fade, so the volume is still full here and the first
  // step of 0.05 shows in the next frame.
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  runtime_.Frame(kStep);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.95f);
  Wait(10.0);
  // The volume must be exactly zero. The fade takes 20 steps, or 5 s with quarter-second frames,
  // so the wait covers it twice over.
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  Send("InvokeOnPromoWebViewDidDisappear");
  runtime_.Frame(kStep);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.05f);
  Wait(10.0);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

// The playing flag is still set long after the fade has ended: it follows the host's appear and
// disappear calls and not the sound.
TEST_F(ControllerTest, AVideoFadesTheSoundLikeAWebView) {
  engine::AudioListener::SetVolume(1.0f);
  Send("InvokeOnVideoWillAppear");
  Wait(10.0);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_TRUE(root().IsVideoPlaying);
  Send("InvokeOnVideoDidDisappear");
  Wait(10.0);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_FALSE(root().IsVideoPlaying);
}

// Resuming into an open web view silences the game in that frame, whatever the volume.
TEST_F(ControllerTest, ResumingIntoAnOpenWebViewMutesAtOnce) {
  Facade::ShowGUI(false, false);
  Send("InvokeOnParentsWebViewWillAppear");
  Wait(10.0);  // the fade is over
  // The finished fade has left the volume at zero, so it is turned up again by hand. A zero after
  // the resume can then only come from the resume, and a single fade step would have given 0.95.
  engine::AudioListener::SetVolume(1.0f);
  runtime_.PostApplicationPause(true);
  runtime_.PostApplicationPause(false);
  runtime_.Frame(kStep);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_TRUE(root().ShouldReloadParentsAfterWebViewClose);
}

// The counterpart to the case above: with no page open, the same pause and resume must leave the
// volume as it was.
TEST_F(ControllerTest, ResumingWithNoWebViewLeavesTheSoundAlone) {
  Facade::ShowGUI(false, false);
  runtime_.Frame(kStep);
  engine::AudioListener::SetVolume(1.0f);
  runtime_.PostApplicationPause(true);
  runtime_.PostApplicationPause(false);
  runtime_.Frame(kStep);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

}  // namespace
