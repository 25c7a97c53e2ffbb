// The library's wider front: subscriptions to the root's lists and the calls this game does not
// make, through the recording host.
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/recording_host.h"
#include "platform/controller.h"
#include "platform/facade.h"
#include "platform/native.h"
#include "tests/platform/platform_fixture.h"

namespace {

using namespace zanthe;
using ::testing::ElementsAre;

// Drives the library's static calls against the recording host in both directions. Outgoing calls
// are read back from the host's record, while incoming events are queued with Send, addressed to
// the root object by name, and handled in the frame that Send runs. SetUp configures the Unknown
// vendor, and tests switch with UseVendor where the vendor matters. Subscribers capture locals by
// reference, so each test takes out what it subscribed before those locals go.
class FacadeTest : public platform_tests::PlatformFixture {
 protected:
  void SetUp() override { UseVendor(Vendor::Unknown); }
  // Builds the data anew from TrackingOn() instead of editing what is set, so a switch of vendor
  // in mid-test keeps the other settings. The deferred-link test expects the parents' address
  // fixed here.
  static void UseVendor(Vendor vendor) {
    PlatformData d = TrackingOn();
    d.Vendor = vendor;
    d.ParentsURL = "https://example.org/parents";
    PlatformAPI::Instance().SetData(d);
  }
  // SendCallback queues the event and delivery comes with a frame, so without the Frame call the
  // expectations after a Send would run too early.
  void Send(const char* method, const char* argument = "") {
    engine::RecordingHost::SendCallback(Controller::kRootName, method, argument);
    runtime_.Frame(kStep);
  }
};

struct NoticeCase {
  Facade::Token (*add)(Facade::Notice);
  bool (*remove)(Facade::Token);
  const char* method;
};

TEST_F(FacadeTest, SubscriptionsReachTheRootsListsUntilRemoved) {
  const NoticeCase cases[] = {
      {Facade::AddOnPromoWebViewWillAppear, Facade::RemoveOnPromoWebViewWillAppear, "InvokeOnPromoWebViewWillAppear"},
      {Facade::AddOnPromoWebViewDidDisappear, Facade::RemoveOnPromoWebViewDidDisappear, "InvokeOnPromoWebViewDidDisappear"},
      {Facade::AddOnParentsWebViewWillAppear, Facade::RemoveOnParentsWebViewWillAppear, "InvokeOnParentsWebViewWillAppear"},
      {Facade::AddOnParentsWebViewDidDisappear, Facade::RemoveOnParentsWebViewDidDisappear,
       "InvokeOnParentsWebViewDidDisappear"},
      // the front's "will appear" is the root's "did appear"
      {Facade::AddOnWebViewWillAppear, Facade::RemoveOnWebViewWillAppear, "InvokeOnWebViewWillAppear"},
      {Facade::AddOnWebViewDidDisappear, Facade::RemoveOnWebViewDidDisappear, "InvokeOnWebViewDidDisappear"},
  };
  for (const NoticeCase& c : cases) {
    int heard = 0;
    // `heard` belongs to one pass of the loop, so the removal below must come before the pass
    // ends.
    const Facade::Token token = c.add([&] { ++heard; });
    ASSERT_NE(token, 0u) << c.method;
    Send(c.method);
    EXPECT_TRUE(c.remove(token)) << c.method;
    // A token works once: the second removal finds nothing, and the event sent after it must leave
    // the count at 1.
    EXPECT_FALSE(c.remove(token)) << c.method;
    Send(c.method);
    EXPECT_EQ(heard, 1) << c.method;
  }
}

TEST_F(FacadeTest, LinkSubscriptionsGetTheirText) {
  std::vector<std::string> heard;
  const auto link = Facade::AddOnWebNavigation([&](const std::string& url) { heard.push_back("link " + url); });
  const auto defer = Facade::AddDeferOpenWebView([&](const std::string& url) { heard.push_back("defer " + url); });
  Send("OnWebViewCustomLink", "app://page");
  // The argument sent here does not reach the subscriber. It hears the configured parents' address
  // instead, which is why the expected text differs.
  Send("OnParentsDeferred", "app://other");
  EXPECT_TRUE(Facade::RemoveOnWebNavigation(link));
  EXPECT_TRUE(Facade::RemoveDeferOpenWebView(defer));
  Send("OnWebViewCustomLink", "app://again");
  EXPECT_THAT(heard, ElementsAre("link app://page", "defer https://example.org/parents"));
}

TEST_F(FacadeTest, TheCloseButtonListIsOnlyForPanasonic) {
  int heard = 0;
  try {
    Facade::AddOnCloseButtonClicked([&] { ++heard; });
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "OnCloseButtonClicked is only meant to be used with vendor Panasonic.");
  }
  EXPECT_THROW(Facade::RemoveOnCloseButtonClicked(1), std::logic_error);
  EXPECT_TRUE(Controller::Instance()->OnCloseButtonClicked.empty());

  UseVendor(Vendor::Panasonic);
  const Facade::Token token = Facade::AddOnCloseButtonClicked([&] { ++heard; });
  Send("InvokeOnCloseButtonClicked");
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  // The close event also asks the application to quit. That request is held behind static calls,
  // so it is cleared rather than left set.
  engine::Application::ClearQuitRequest();
  EXPECT_TRUE(Facade::RemoveOnCloseButtonClicked(token));
}

TEST_F(FacadeTest, ASubscriberMayLeaveWhileBeingCalled) {
  int heard = 0;
  Facade::Token token = 0;
  // Capturing `token` by reference matters: it is still 0 when the lambda is built and is read
  // when the lambda runs. Removing the entry from inside its own call must work, and the second
  // event must find nobody.
  token = Facade::AddOnWebViewDidDisappear([&] {
    ++heard;
    EXPECT_TRUE(Facade::RemoveOnWebViewDidDisappear(token));
  });
  Send("InvokeOnWebViewDidDisappear");
  Send("InvokeOnWebViewDidDisappear");
  EXPECT_EQ(heard, 1);
}

TEST_F(FacadeTest, AnEmptyCallbackIsNotSubscribed) {
  // Token 0 means nothing was subscribed, which is why the table test above asserts a non-zero
  // token.
  EXPECT_EQ(Facade::AddOnWebViewDidDisappear({}), 0u);
  EXPECT_TRUE(Controller::Instance()->OnWebViewDidDisappear.empty());
}

TEST_F(FacadeTest, WebViewsOpenOnTheHostWithTheirOwnCallbacks) {
  Facade::OpenWebView("https://a");
  Facade::OpenNativeWebView("https://b");
  Facade::CloseWebView();
  // Both ways of opening reach the same host method, and the name of the will-appear callback
  // tells them apart. CloseWebView must not add a third entry.
  const auto calls = host().CallsTo("OpenWebView");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "https://a");
  EXPECT_EQ(std::get<std::string>(calls[0].args[1]), "InvokeOnPromoWebViewWillAppear");
  EXPECT_EQ(std::get<std::string>(calls[1].args[0]), "https://b");
  EXPECT_EQ(std::get<std::string>(calls[1].args[1]), "InvokeOnWebViewWillAppear");
}

TEST_F(FacadeTest, VideoVisibilityFollowsTheHost) {
  EXPECT_FALSE(Facade::isVideoVisible());
  Send("InvokeOnVideoWillAppear");
  EXPECT_TRUE(Facade::isVideoVisible());
  Send("InvokeOnVideoDidDisappear");
  EXPECT_FALSE(Facade::isVideoVisible());
}

TEST_F(FacadeTest, RemoteConfigurationCanSwitchThePromotionOff) {
  EXPECT_TRUE(Facade::IsCrossPromoEnabled());
  Facade::SetCrossPromoDisabledByRemoteConfig(true);
  EXPECT_FALSE(Facade::IsCrossPromoEnabled());
  Facade::SetCrossPromoDisabledByRemoteConfig(false);
  EXPECT_TRUE(Facade::IsCrossPromoEnabled());
}

TEST_F(FacadeTest, TheActivePlatformIsTheConfiguredVendor) {
  UseVendor(Vendor::Panasonic);
  EXPECT_EQ(Facade::GetActivePlatform(), Vendor::Panasonic);
}

struct InstalledCase {
  const char* answer;
  bool installed;
};

// Before the service has loaded, the host is asked about the one app.
TEST_F(FacadeTest, AnAppIsInstalledWhenTheHostMarksItSo) {
  const InstalledCase cases[] = {
      {R"([{"bundle_id":"com.a","name":"","installed":true,"url_scheme":"com.a","company_name":""}])", true},
      {R"([{"bundle_id":"com.a","name":"","installed":false,"url_scheme":"com.a","company_name":""}])", false},
      {R"([{"bundle_id":"com.b","name":"","installed":true,"url_scheme":"com.b","company_name":""}])", false},
      {R"([])", false},
      {R"({"not":"a list"})", false},
      {R"(not json)", false},
  };
  // Each pass replaces the host's answer. Another app marked installed (com.b) does not count for
  // com.a, and an empty list, an object in place of a list and text that is not JSON read as not
  // installed instead of throwing.
  for (const InstalledCase& c : cases) {
    host().SetAnswer(Native::kDeviceInfoClass, "getInstalledAppsWithPackageNames", std::string(c.answer));
    EXPECT_EQ(Facade::IsAppInstalled("com.a"), c.installed) << c.answer;
  }
  // The question has the shape of the answer: a list with one entry, sent with `installed` false.
  const auto asked = host().CallsTo("getInstalledAppsWithPackageNames").back();
  EXPECT_EQ(std::get<std::string>(asked.args[1]),
            R"([{"bundle_id":"com.a","name":"","installed":false,"url_scheme":"com.a","company_name":""}])");
}

TEST_F(FacadeTest, AHostFailureMeansNotInstalled) {
  host().RemoveMethod(Native::kDeviceInfoClass, "getInstalledAppsWithPackageNames");
  EXPECT_FALSE(Facade::IsAppInstalled("com.a"));
}

}  // namespace
