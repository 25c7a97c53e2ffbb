// The cross-promotion client, the promotion tile and the controller's tile rules, against a
// service of the test's own on 127.0.0.1 and the recording host.
#include <gmock/gmock.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/wall_clock.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/host_callbacks.h"
#include "engine/platform/json.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/platform/web_request.h"
#include "platform/controller.h"
#include "platform/facade.h"
#include "platform/native.h"
#include "platform/promo.h"
#include "platform/service.h"
#include "tests/platform/platform_fixture.h"

namespace {

using namespace zanthe;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// This list is used twice: the server returns it as the app list, and SetUp makes it the host's
// answer to the installed-apps query. A change here therefore affects both the parsed ConfigData
// and the data the title-tile request is built from.
constexpr const char* kApps = R"([{"bundle_id":"com.a","name":"A","installed":false,"url_scheme":"a","company_name":"Ombrix Vale"}])";
constexpr const char* kTile =
    R"({"image_url":"%streamingAssetsPath%/t.png?%streamingAssetsPath%","page_url":"https://p/%streamingAssetsPath%","campaign_id":"c","campaign_name":"n","promo_id":"p"})";

// The service: each path answers what the test set, counts its requests and keeps their bodies.
// The server's threads and the test share the answers under one lock.
class FakeService {
 public:
  // Handlers are registered and the port is bound before the listening thread starts, and the
  // constructor returns only once the server reports that it is running. No test can then send a
  // request, or destroy the object, before the server listens.
  FakeService() {
    answers_["/api/appList"].body = kApps;
    answers_["/api/titleTile"].body = kTile;
    // One request per connection: no server thread is left waiting on an idle connection when the
    // server is stopped.
    server_.set_keep_alive_max_count(1);
    for (const char* path : {"/api/appList", "/api/titleTile"}) {
      // The path is captured as a pointer, which is sound because it points to a string literal
      // that outlives the loop.
      server_.Post(path, [this, path](const httplib::Request& req, httplib::Response& res) {
        // The request is recorded before any stall, so a test can see that it arrived while its
        // answer is still held back. Status and body are fixed here too: a SetStatus or SetBody
        // during the stall applies to the next request.
        const Answer a = Record(path, req);
        // A stall ends when the test clears it, when the server shuts down, or after 500 sleeps of
        // 10 ms, about 5 seconds. The lock is taken only inside Stalls, never across the sleep, so
        // the test's setters are not blocked meanwhile.
        for (int i = 0; i < 500 && !stopping_ && Stalls(path); ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        res.status = a.status;
        res.set_content(a.body, "application/json");
      });
    }
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The flag goes up first so that a stalled handler leaves its loop at its next check, instead of
  // holding up the shutdown for seconds. The join must come before the members are destroyed,
  // since the handlers use the mutex and the answers.
  ~FakeService() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  // The path must be one the constructor entered; at() throws for another one instead of quietly
  // adding an answer that no handler serves.
  void SetStatus(const std::string& path, int status) {
    std::lock_guard lock(mutex_);
    answers_.at(path).status = status;
  }
  void SetBody(const std::string& path, const std::string& body) {
    std::lock_guard lock(mutex_);
    answers_.at(path).body = body;
  }
  // Unlike status and body, this is read again throughout a stall, so clearing it also releases a
  // request that is already waiting.
  void SetStall(const std::string& path, bool stall) {
    std::lock_guard lock(mutex_);
    answers_.at(path).stall = stall;
  }
  // The bodies come in order of arrival, as a copy, so the caller can index them while server
  // threads go on adding to the original.
  std::vector<std::string> Bodies(const std::string& path) { return Copy(path).bodies; }
  std::vector<std::string> ContentTypes(const std::string& path) { return Copy(path).contentTypes; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  struct Answer {
    int status = 200;
    std::string body;
    bool stall = false;
    std::vector<std::string> bodies;
    std::vector<std::string> contentTypes;
  };

  Answer Copy(const std::string& path) {
    std::lock_guard lock(mutex_);
    return answers_.at(path);
  }
  Answer Record(const std::string& path, const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    Answer& a = answers_.at(path);
    a.bodies.push_back(req.body);
    a.contentTypes.push_back(req.get_header_value("Content-Type"));
    return a;
  }
  bool Stalls(const std::string& path) {
    std::lock_guard lock(mutex_);
    return answers_.at(path).stall;
  }

  httplib::Server server_;
  std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  // Atomic because the handlers read it without taking the mutex.
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  std::thread thread_;
};

class ServiceTest : public platform_tests::PlatformFixture {
 protected:
  void SetUp() override {
    PlatformData d = TrackingOn();
    d.PromoEnabled = true;
    d.ParentsEnabled = true;
    // Debug mode selects the second address given to ServiceEndpoints, the test's server. The
    // first uses the reserved .invalid domain, so a client that picked the wrong one would reach
    // nothing.
    d.CrossPromoApiMode = PlatformData::Mode::Debug;
    d.Vendor = Vendor::GooglePlay;
    PlatformAPI::Instance().SetData(d);
    ServiceEndpoints::Set({"https://production.invalid", server.url(), 5.0f});
    engine::Application::SetStreamingAssetsPath("/assets");
    host().SetAnswer(Native::kDeviceInfoClass, "getInstalledAppsWithPackageNames", std::string(kApps));
    // The wall clock gets a fixed start because the age of loaded content is judged by it; the
    // expiry test moves it by hand.
    engine::WallClock::Set(engine::DateTime::FromCivil(2026, 1, 1, 9, 0));
  }

  Controller& root() { return *Controller::Instance(); }
  Service& service() { return *root().service(); }
  Promo& promo() { return *root().promo(); }

  // Frames until the load ends (real time passes for the server; the game clock steps).
  void LoadToEnd() {
    // At most 2000 frames, with 2 ms of real time after each unfinished one, so the server has at
    // least 4 seconds to answer. Running out is not reported here: callers must check State or
    // Error themselves.
    for (int i = 0; i < 2000 && !service().IsLoaded(); ++i) {
      runtime_.Frame(kStep);
      if (!service().IsLoaded()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::vector<std::string> PromoToggles() {
    std::vector<std::string> toggles;
    for (const auto& call : host().CallsTo("TogglePromo")) {
      // The second argument is read only for a call that switches the tile on, giving for example
      // "on /assets/t.png?/assets"; other calls become plain "off".
      toggles.push_back(std::get<bool>(call.args[0]) ? "on " + std::get<std::string>(call.args[1]) : "off");
    }
    return toggles;
  }

  // The GUI shown, and a frame after the service's answers, for the tile to take them.
  void ShowLoaded() {
    Facade::ShowGUI(false, false);
    LoadToEnd();
    runtime_.Frame(kStep);
  }

  void StartLoad() {
    // Load starts only from the Unknown state, so without Clear a second StartLoad in the same
    // test would do nothing and leave the previous result to be checked.
    service().Clear();
    service().Load();
    LoadToEnd();
  }

  FakeService server;
};

TEST_F(ServiceTest, LoadsBothAnswersAndReplacesTheAssetsFolder) {
  int completed = 0;
  // Subscribed before StartLoad calls Clear; the count of 1 shows that Clear keeps the subscribers
  // and that completion is announced once for the two downloads.
  service().OnComplete.push_back([&](Service&) { ++completed; });
  StartLoad();
  ASSERT_EQ(service().State, ServiceState::Complete) << service().Error.value_or("");
  EXPECT_EQ(completed, 1);
  ASSERT_TRUE(service().ConfigData);
  ASSERT_EQ(service().ConfigData->Apps.size(), 1u);
  EXPECT_EQ(service().ConfigData->Apps[0].BundleId, "com.a");
  ASSERT_TRUE(service().PromoData);
  EXPECT_EQ(service().PromoData->ImageUrl, "/assets/t.png?/assets");
  EXPECT_EQ(service().PromoData->PageUrl, "https://p//assets");
  EXPECT_EQ(server.ContentTypes("/api/appList"), std::vector<std::string>{"application/json"});
  EXPECT_EQ(server.Bodies("/api/appList"),
            std::vector<std::string>{R"({"platform":"GooglePlay","ombrixvorlix_sdk_version":"2.3.1"})"});
}

TEST_F(ServiceTest, TheTitleTileBodyHasItsKeysInOrder) {
  StartLoad();
  ASSERT_EQ(server.Bodies("/api/titleTile").size(), 1u);
  const auto body = engine::ParseJson(server.Bodies("/api/titleTile")[0]);
  ASSERT_TRUE(body && body->is_object());
  std::vector<std::string> keys;
  for (auto it = body->begin(); it != body->end(); ++it) keys.push_back(it.key());
  // The expected order is not alphabetical, so this also relies on ParseJson keeping the keys in
  // the order of the text.
  EXPECT_THAT(keys, ElementsAre("total_memory", "bundle_id", "bundle_version", "bundle_version_code", "apps",
                                "internet_connection_type", "language", "locale", "operating_system",
                                "operating_system_version", "platform", "platform_features", "region", "screen_density",
                                "screen_orientation", "screen_height", "screen_width", "screen_adjusted_height",
                                "screen_adjusted_width", "time_zone", "url_scheme", "vendor_id", "company_name",
                                "ombrixvorlix_sdk_version", "android_device_architecture"));
  // The app list travels as a string value, not as a nested array.
  EXPECT_TRUE((*body)["apps"].is_string());
  EXPECT_EQ((*body)["company_name"], "Ombrix Vale");
  std::vector<std::string> features;
  for (auto it = (*body)["platform_features"].begin(); it != (*body)["platform_features"].end(); ++it) {
    features.push_back(it.key());
  }
  EXPECT_THAT(features, ElementsAre("accelerometer", "gyroscope", "location _service", "vibration", "has _camera"));
}

TEST_F(ServiceTest, UnknownModeFailsAfterAFrame) {
  PlatformData d = PlatformAPI::Instance().ReadData();
  d.CrossPromoApiMode = PlatformData::Mode::Unknown;
  PlatformAPI::Instance().SetData(d);
  int errors = 0;
  service().OnError.push_back([&](Service&) { ++errors; });
  // Load itself reports nothing: the state is still Unknown when it returns, and the error and its
  // callback come with the next frame. A caller can thus subscribe right after calling Load.
  service().Load();
  EXPECT_EQ(service().State, ServiceState::Unknown);
  runtime_.Frame(kStep);
  EXPECT_EQ(service().State, ServiceState::Error);
  EXPECT_EQ(service().Error, "Could not retrieve a valid ConfigUrl");
  EXPECT_EQ(errors, 1);
}

TEST_F(ServiceTest, AddressesThatAreNotHttpsOrThisMachineAreRefused) {
  // In turn: plain http to another host, a scheme other than http on this machine, no address, and
  // a host name that merely begins with 127.0.0.1. The last one shows that comparing the start of
  // the address is not enough.
  for (const char* base : {"http://example.com", "ftp://127.0.0.1", "", "http://127.0.0.1.example.com"}) {
    ServiceEndpoints::Set({"", base, 5.0f});
    StartLoad();
    EXPECT_EQ(service().Error, "Could not retrieve a valid ConfigUrl") << base;
  }
  EXPECT_TRUE(server.Bodies("/api/appList").empty());
}

TEST_F(ServiceTest, FailedAppListWithHeadersSkipsTheTitleTile) {
  server.SetStatus("/api/appList", 500);
  StartLoad();
  ASSERT_EQ(service().State, ServiceState::Error);
  EXPECT_THAT(*service().Error, StartsWith("Could not download config data.\n-> Response Header: {\n\t"));
  EXPECT_THAT(*service().Error, HasSubstr("\tContent-Type = application/json\n"));
  // A response did arrive, so the message lists its headers before the status line. The config
  // message has no space after this arrow while the promo message has one, and the tests match
  // each exactly.
  EXPECT_THAT(*service().Error, HasSubstr("}\n\n->Actual Error: HTTP/1.1 500"));
  EXPECT_TRUE(server.Bodies("/api/titleTile").empty());
}

TEST_F(ServiceTest, FailedTitleTileNamesItsHeaders) {
  server.SetStatus("/api/titleTile", 404);
  StartLoad();
  EXPECT_THAT(*service().Error, StartsWith("Could not download promo data.\n-> Response Header: {\n"));
  EXPECT_THAT(*service().Error, HasSubstr("}\n\n-> Actual Error: HTTP/1.1 404"));
  // The app list had already succeeded, yet a load that fails at its second step leaves no load
  // time behind.
  EXPECT_EQ(service().Timestamp, 0.0f);
}

TEST_F(ServiceTest, NoServerGivesTheNoHeadersForm) {
  // Nothing is expected to listen on port 1, so the connection fails before there is any response
  // whose headers could be listed.
  ServiceEndpoints::Set({"", "http://127.0.0.1:1", 5.0f});
  StartLoad();
  EXPECT_THAT(*service().Error, StartsWith("Could not download config data.\n-> No response headers. \n->Actual Error: "));
}

TEST_F(ServiceTest, AStalledServerTimesOut) {
  // The limit of 0.3 seconds is far below the 5 seconds a stall can last, so it is the client that
  // gives up, not the server that finally answers.
  ServiceEndpoints::Set({"", server.url(), 0.3f});
  server.SetStall("/api/appList", true);
  StartLoad();
  EXPECT_THAT(service().Error.value_or(""), StartsWith("Could not download config data.\n-> No response headers."));
}

TEST_F(ServiceTest, MalformedAnswersAreErrors) {
  struct Case {
    const char* path;
    const char* answer;
    const char* error;
  };
  // An object where a list is due, a text cut short, a list where an object is due, and a number
  // where a string is due: both wrong shapes and broken JSON must end in the parse error of their
  // own step.
  for (const Case& c : {Case{"/api/appList", R"({"bundle_id":"x"})", "Could not parse config data: "},
                        Case{"/api/appList", "[{", "Could not parse config data: "},
                        Case{"/api/titleTile", "[]", "Could not parse promo data: "},
                        Case{"/api/titleTile", R"({"image_url":5})", "Could not parse promo data: "}}) {
    // Restored in each round because the cases before leave a malformed app list, which would stop
    // the title-tile cases at the first step.
    server.SetBody("/api/appList", kApps);
    server.SetBody(c.path, c.answer);
    StartLoad();
    EXPECT_EQ(service().State, ServiceState::Error) << c.answer;
    EXPECT_THAT(service().Error.value_or(""), StartsWith(c.error)) << c.answer;
  }
  EXPECT_FALSE(service().PromoData);
}

TEST_F(ServiceTest, AFailingHostQueryEndsTheLoadInError) {
  // Both server answers stay well formed here; the missing host method alone fails the load, and
  // it is reported under the promo parse message.
  host().RemoveMethod(Native::kDeviceInfoClass, "getInstalledAppsWithPackageNames");
  int errors = 0;
  service().OnError.push_back([&](Service&) { ++errors; });
  StartLoad();
  EXPECT_EQ(service().State, ServiceState::Error);
  EXPECT_THAT(service().Error.value_or(""), StartsWith("Could not parse promo data: "));
  EXPECT_EQ(errors, 1);
}

TEST_F(ServiceTest, LoadOnlyStartsFromUnknownAndClearAbortsTheRequest) {
  server.SetStall("/api/appList", true);
  service().Load();
  // Frames run until the server has recorded the request. As the answer is stalled, the load is
  // then certain to be in flight when the checks below look at it.
  for (int i = 0; i < 200 && server.Bodies("/api/appList").empty(); ++i) {
    runtime_.Frame(kStep);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(service().State, ServiceState::Loading);
  EXPECT_EQ(engine::WebRequest::ActiveCount(), 1u);
  service().Load();  // a second load while one runs does nothing
  EXPECT_EQ(server.Bodies("/api/appList").size(), 1u);
  service().Clear();
  runtime_.Frame(kStep);  // the stopped routine's frame, with its request, goes at a safe point
  EXPECT_EQ(engine::WebRequest::ActiveCount(), 0u);
  EXPECT_EQ(service().State, ServiceState::Unknown);
  server.SetStall("/api/appList", false);
  StartLoad();
  ASSERT_EQ(service().State, ServiceState::Complete);
  service().Load();  // nor after it has finished
  runtime_.Frame(kStep);
  // Two in all: the aborted request and the one that completed. Neither of the refused Load calls
  // added another.
  EXPECT_EQ(server.Bodies("/api/appList").size(), 2u);
}

// The tile after a start of the library and a shown GUI.
TEST_F(ServiceTest, TheTileIsShownOnceLoadedAndSendsItsImpression) {
  Facade::ShowGUI(true, false);
  LoadToEnd();
  EXPECT_EQ(promo().State, PromoState::Complete);  // in the frame the client completed
  EXPECT_EQ(PromoToggles().back(), "on /assets/t.png?/assets");
  bool impression = false;
  for (const auto& e : Events()) impression |= e.name == "X-Promo - Impression Icon on Home Screen";
  EXPECT_TRUE(impression);
}

TEST_F(ServiceTest, TheParentsSwitchDisablesTheTile) {
  engine::PlayerPrefs::SetInt(Promo::PromoPrefsKey, 0);
  Facade::ShowGUI(false, false);
  // Twenty frames give a load the chance to start, so the empty request list means that none was
  // wanted. The loop below also passes if the host was never told anything about the tile.
  for (int i = 0; i < 20; ++i) runtime_.Frame(kStep);
  EXPECT_FALSE(promo().IsEnabled());
  EXPECT_TRUE(server.Bodies("/api/appList").empty());
  for (const std::string& t : PromoToggles()) EXPECT_EQ(t, "off");
}

TEST_F(ServiceTest, AnEarlierTileErrorEndsTheTileInError) {
  // Set before the content arrives: the load succeeds, but the tile takes over this error instead
  // of showing itself.
  root().native()->PromoTileError = "no image";
  ShowLoaded();
  EXPECT_EQ(promo().State, PromoState::Error);
  EXPECT_EQ(promo().Error, "no image");
  EXPECT_EQ(root().native()->isPromoTileVisible, false);
}

TEST_F(ServiceTest, HidePromoKeepsTheTileOffAfterCompletion) {
  Facade::ShowGUI(false, true);
  LoadToEnd();
  runtime_.Frame(kStep);
  // Hiding does not stop the load or the tile's own progress to Complete; only its visibility is
  // held back.
  EXPECT_EQ(promo().State, PromoState::Complete);
  EXPECT_FALSE(root().native()->isPromoTileVisible);
}

// Content older than two minutes on the wall clock is fetched again at the next reload.
TEST_F(ServiceTest, ContentExpiresAfterTwoMinutes) {
  const engine::DateTime start = engine::WallClock::Now();
  ShowLoaded();
  ASSERT_EQ(service().State, ServiceState::Complete);
  const float loadedAt = service().Timestamp;
  // Timestamp is used as seconds from the start. The two clock settings put the content's age at
  // 119 and 121 seconds, one on each side of the limit, and an unforced reload fetches only at the
  // second.
  engine::WallClock::Set(start.AddSeconds(loadedAt + 119.0));
  root().ReloadPromoContent(false);
  EXPECT_EQ(service().State, ServiceState::Complete);
  EXPECT_EQ(server.Bodies("/api/appList").size(), 1u);
  engine::WallClock::Set(start.AddSeconds(loadedAt + 121.0));
  root().ReloadPromoContent(false);
  EXPECT_EQ(service().State, ServiceState::Loading);
  LoadToEnd();
  EXPECT_EQ(server.Bodies("/api/appList").size(), 2u);
}

TEST_F(ServiceTest, ARotationReloadsByForce) {
  ShowLoaded();
  ASSERT_EQ(service().State, ServiceState::Complete);
  // Swapping width and height stands for the rotation. The content is still fresh, so its age
  // alone would not cause the second request.
  engine::Screen::SetResolution(engine::Screen::height(), engine::Screen::width(), false);
  runtime_.Frame(kStep);
  EXPECT_NE(service().State, ServiceState::Complete);
  LoadToEnd();
  EXPECT_EQ(server.Bodies("/api/appList").size(), 2u);
}

TEST_F(ServiceTest, APromoWebViewClosingWithErrorReloads) {
  ShowLoaded();
  engine::RecordingHost::SendCallback(Controller::kRootName, "InvokeOnPromoWebViewWillAppear", "");
  runtime_.Frame(kStep);
  EXPECT_TRUE(root().native()->isPromoWebViewVisible);
  // The argument "error" brings the reload although the content is fresh. Each callback is
  // followed by a frame before its effect is checked.
  engine::RecordingHost::SendCallback(Controller::kRootName, "InvokeOnPromoWebViewDidDisappear", "error");
  runtime_.Frame(kStep);
  EXPECT_FALSE(root().native()->isPromoWebViewVisible);
  LoadToEnd();
  EXPECT_EQ(server.Bodies("/api/appList").size(), 2u);
}

}  // namespace
