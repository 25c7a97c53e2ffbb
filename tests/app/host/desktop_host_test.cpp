/*
 * Drives the desktop host through string-named calls, as the Android bridge would, and checks what
 * comes back by three routes: the returned value, the engine log's lines and the call-backs that
 * reach a root object. Call-backs are queued in HostCallbacks, a static queue, and arrive only
 * when the driver steps a frame, so tests make the root first, then call, then step. A movie with
 * a length also holds frames back through the driver's hook. The remaining tests cover the
 * analytics file, the facts about the machine, refused calls and the parsing of locale names.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/host/desktop_host.h"
#include "app/host/machine_facts.h"
#include "engine/base/time.h"
#include "engine/loop/headless_driver.h"
#include "engine/loop/runtime.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/platform/files.h"
#include "engine/platform/host_callbacks.h"
#include "engine/platform/json.h"
#include "tests/engine/platform/test_support.h"

using namespace engine;
using app::DesktopHost;
using ::testing::Contains;
using ::testing::MatchesRegex;
using Lines = std::vector<std::string>;

namespace {

// The bridge and the analytics class are reached through an object in their static INSTANCE field.
// The device class has no such field, and its methods are called statically.
constexpr const char* kBridge = "com.ombrixvale.NativeBridge";
constexpr const char* kDeviceInfo = "com.ombrixvale.plugin.AndroidDeviceInfo";
constexpr const char* kAnalytics = "com.ombrixvale.plugin.AnalyticsManager";

// The root's side of the call-backs the host sends after a movie or a web view.
class RootReceiver : public Behaviour {
  ENGINE_OBJECT(RootReceiver, Behaviour)
 public:
  // Pauses and call-backs go into the same list, so a test can compare their order with each other
  // and not just their presence.
  Lines received;
  // The strings are the names the host sends and must match them exactly. VideoWillAppear is the
  // one handler here that takes no data; the others take one string, which they append to the
  // recorded name.
  static void DeclareMethods(MethodTable<RootReceiver>& t) {
    t.Add("InvokeOnVideoWillAppear", &RootReceiver::VideoWillAppear);
    t.Add("InvokeOnVideoDidDisappear", &RootReceiver::VideoDidDisappear);
    t.Add("InvokeOnPromoWebViewWillAppear", &RootReceiver::PromoWillAppear);
    t.Add("InvokeOnPromoWebViewDidDisappear", &RootReceiver::PromoDidDisappear);
  }
  void OnApplicationPause(bool paused) override { received.push_back(paused ? "pause" : "resume"); }
  void VideoWillAppear() { received.push_back("InvokeOnVideoWillAppear"); }
  void VideoDidDisappear(std::string data) { received.push_back("InvokeOnVideoDidDisappear " + data); }
  void PromoWillAppear(std::string data) { received.push_back("InvokeOnPromoWebViewWillAppear " + data); }
  void PromoDidDisappear(std::string data) { received.push_back("InvokeOnPromoWebViewDidDisappear " + data); }
};

// The journal: the engine log's plain lines.
class JournalLines {
 public:
  // The listener captures this, so the object has to stay at one address until the destructor
  // unsubscribes it. It may run on whichever thread logs, hence the mutex. Warnings and errors are
  // dropped because only the plain Log type is kept.
  JournalLines() {
    id_ = Debug::SubscribeThreaded([this](const LogMessage& m) {
      std::lock_guard lock(mutex_);
      if (m.type == LogType::Log) lines_.push_back(m.message);
    });
  }
  ~JournalLines() { Debug::Unsubscribe(id_); }
  // Returns a copy made under the lock, so a matcher can walk it while other threads go on
  // logging.
  Lines lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  Debug::ListenerId id_ = 0;
  std::mutex mutex_;
  Lines lines_;
};

// Clears the static call-back queue on both sides of a test, so nothing queued by one test is
// delivered in the next. The constructor's body runs after the members are built and the
// destructor's body before they are destroyed, so both clearings happen while the host and the
// runtime exist.
class DesktopHostTest : public ::testing::Test {
 public:
  DesktopHostTest() { HostCallbacks::Clear(); }
  ~DesktopHostTest() override { HostCallbacks::Clear(); }

  // std::get throws if the field holds something other than an object, so a wrong answer fails the
  // test here instead of passing an empty handle on.
  HostObject Bridge() { return std::get<HostObject>(host.GetStaticField(kBridge, "INSTANCE", HostType::Object)); }
  HostValue Device(const char* method, HostType returns, HostArgs args = {}) {
    return host.CallStatic(kDeviceInfo, method, returns, args);
  }
  std::string DeviceText(const char* method) { return std::get<std::string>(Device(method, HostType::String)); }
  // The object must carry the name the host addresses its call-backs to. The step gives the new
  // component a frame of its own before a test makes the host send anything.
  RootReceiver* MakeRoot() {
    RootReceiver* root = GameObject::Create(DesktopHost::kRootObject)->AddComponent<RootReceiver>();
    driver.Step();
    return root;
  }

  // Order matters: the journal listens before the host is built, the folder exists before its path
  // goes into the host's options, and the driver holds a reference to the runtime declared above
  // it. Destruction runs the other way round.
  test_support::LogRecorder log;
  JournalLines journal;
  test_support::TempDir dataDir;
  DesktopHost host{app::DesktopHostOptions::ForProgram(dataDir.path())};
  Runtime runtime;
  HeadlessDriver driver{runtime, DriverOptions{}};
};

}  // namespace

// The default options give the intro movie no length, so it is over before Call returns. The
// call-backs still wait in the queue: the root has nothing right after the call, and both entries
// after one step.
TEST_F(DesktopHostTest, WithoutAMovieLengthTheIntroMovieEndsAtOnce) {
  RootReceiver* root = MakeRoot();
  host.Call(Bridge(), "PlayIntroMovie", HostType::Void, {std::string("intro_hd")});
  EXPECT_THAT(journal.lines(), Contains("host: intro movie 'intro_hd' skipped"));
  EXPECT_TRUE(root->received.empty());
  EXPECT_FALSE(host.isShowingMovie());
  driver.Step();
  EXPECT_EQ(root->received, (Lines{"InvokeOnVideoWillAppear", "InvokeOnVideoDidDisappear intro_hd"}));
}

TEST_F(DesktopHostTest, TheIntroMovieHoldsTheGameForItsLengthThenEndsAndResumesIt) {
  app::DesktopHostOptions options = app::DesktopHostOptions::ForProgram("");
  // At the driver's 1/60 s per step, 0.5 s comes to 30 held steps.
  options.introMovieSeconds = 0.5f;
  DesktopHost movieHost(options);
  // Puts movieHost in place of the fixture's host for this test. It is declared after movieHost,
  // so it is destroyed first.
  ScopedHost installed(movieHost);
  RootReceiver* root = MakeRoot();
  // The driver asks this hook about each step. While the movie plays the host answers that the
  // frame is held, and the dt it receives is what counts the movie down.
  driver.holdFrame = [&movieHost](float dt) { return movieHost.HoldFrame(dt); };
  const std::int64_t frame = Time::frameCount();
  const std::int64_t counted = driver.framesRun();
  // The bridge handle comes from the fixture's host, yet movieHost takes it: the object it stands
  // for is known to both.
  movieHost.Call(Bridge(), "PlayIntroMovie", HostType::Void, {std::string("intro_hd")});
  EXPECT_THAT(journal.lines(), Contains("host: intro movie 'intro_hd' playing for 0.5 s; the game pauses"));
  int held = 0;
  // The limit of 100 turns a movie that never ends into a failed count instead of an endless loop.
  // The checks come before the step, so they look at the state the previous held step left behind.
  for (; movieHost.isShowingMovie() && held < 100; ++held) {
    EXPECT_EQ(Time::frameCount(), frame) << "no frame runs while the movie covers the game";
    EXPECT_TRUE(root->received.empty());
    driver.Step();
  }
  // One step of slack either way allows for rounding when float frame times are summed up to 0.5.
  EXPECT_NEAR(held, 30, 1) << "0.5 s of 1/60 s frames";
  EXPECT_EQ(Time::frameCount(), frame + 1) << "the frame the movie ends in runs";
  EXPECT_EQ(driver.framesRun(), counted + 1) << "held frames are not counted";
  // All four entries arrive in the step that ends the movie, since the list was still empty at the
  // last check in the loop. Pause and resume come ahead of the movie's own call-backs.
  EXPECT_EQ(root->received, (Lines{"pause", "resume", "InvokeOnVideoWillAppear", "InvokeOnVideoDidDisappear intro_hd"}));
  EXPECT_THAT(journal.lines(), Contains("host: intro movie 'intro_hd' ended; the game resumes"));
}

// Unlike the movie, whose call-back names are fixed, a web view is told in its second and third
// arguments which names to send. The view closes as soon as it opens, so one step delivers both,
// each with the address as its data.
TEST_F(DesktopHostTest, AWebViewOpensAndClosesWithTheCallbacksNamedInTheCall) {
  RootReceiver* root = MakeRoot();
  host.Call(Bridge(), "OpenWebView", HostType::Void,
            {std::string("https://example.org/promo"), std::string("InvokeOnPromoWebViewWillAppear"),
             std::string("InvokeOnPromoWebViewDidDisappear"), true, false, true});
  driver.Step();
  EXPECT_EQ(root->received, (Lines{"InvokeOnPromoWebViewWillAppear https://example.org/promo",
                                   "InvokeOnPromoWebViewDidDisappear https://example.org/promo"}));
  EXPECT_THAT(journal.lines(), Contains("host: web view 'https://example.org/promo' opened and closed"));
}

TEST_F(DesktopHostTest, TilesGuiAndSettingsScreenAreJournalLinesWithoutCallbacks) {
  struct Case {
    const char* method;
    HostArgs args;
    const char* line;
  };
  const Case cases[] = {
      {"ToggleSettings", {true}, "host: settings tile shown"},
      {"ToggleGrownups", {false}, "host: for-parents tile hidden"},
      {"TogglePromo", {true, std::string("https://cdn.example.org/tile.png")}, "host: promotion tile shown with 'https://cdn.example.org/tile.png'"},
      {"TogglePromo", {false, std::string()}, "host: promotion tile hidden"},
      {"ToggleGuiEnabled", {false}, "host: GUI disabled"},
      {"ShowFlightCloseButton", {}, "host: close button shown"},
      {"ShowSettings", {std::string("[]"), std::string("2.3.1"), std::string(""), std::string("faq")},
       "host: settings screen shown (version 2.3.1, cross-promotion mode '', parents path 'faq'): []"},
  };
  for (const Case& c : cases) {
    // Clearing for each case allows an exact comparison, which also catches a call that logs a
    // second line.
    journal.Clear();
    host.Call(Bridge(), c.method, HostType::Void, c.args);
    EXPECT_EQ(journal.lines(), Lines{c.line}) << c.method;
  }
  // No driver step has run, so a call-back sent by one of the cases would still be in the queue
  // and be counted here.
  EXPECT_EQ(HostCallbacks::QueuedCount(), 0u);
}

// Each accepted event adds one JSON object on its own line. Properties keep the order they were
// given in, and their values stay strings, so "12.50" does not become a number.
TEST_F(DesktopHostTest, AnalyticsEventsAreAppendedAsJsonLinesInTheDataFolder) {
  const HostObject analytics = std::get<HostObject>(host.GetStaticField(kAnalytics, "INSTANCE", HostType::Object));
  host.Call(analytics, "trackEvent", HostType::Void, {std::string("App Started")});
  host.Call(analytics, "trackEventWithProperties", HostType::Void,
            {std::string("User Exists Room"), std::string(R"({"Location Name":"Lobby","Duration":"12.50"})")});
  // The first text does not parse; the second parses but is a list, and properties must be an
  // object. Both are refused before anything is written, which is why the file below holds just
  // the two good events.
  EXPECT_THROW(host.Call(analytics, "trackEventWithProperties", HostType::Void, {std::string("Broken"), std::string("{not json")}),
               HostError);
  EXPECT_THROW(host.Call(analytics, "trackEventWithProperties", HostType::Void, {std::string("List"), std::string("[1]")}),
               HostError);
  EXPECT_EQ(host.analyticsPath(), dataDir / "analytics.jsonl");
  EXPECT_EQ(Files::ReadText(host.analyticsPath()),
            "{\"event\":\"App Started\"}\n"
            "{\"event\":\"User Exists Room\",\"properties\":{\"Location Name\":\"Lobby\",\"Duration\":\"12.50\"}}\n");
  EXPECT_THAT(journal.lines(), Contains("host: analytics {\"event\":\"App Started\"}"));
}

TEST_F(DesktopHostTest, DeviceAndAppQueriesAnswerFromThisMachine) {
  const HostObject activity = host.CurrentActivity();
  utsname name{};
  ASSERT_EQ(::uname(&name), 0);
  // HostValue equality compares the held type as well as the number, so an answer of the right
  // size in the wrong integer type fails.
  EXPECT_EQ(Device("totalMemory", HostType::Long, {activity}), HostValue(app::machine::TotalMemoryBytes()));
  EXPECT_GT(std::get<std::int64_t>(Device("totalMemory", HostType::Long, {activity})), 0);
  EXPECT_EQ(Device("getAppVersionName", HostType::String, {activity}), HostValue(std::string(ZANTHE_TEST_VERSION)));
  EXPECT_GT(std::get<std::int32_t>(Device("getAppVersionCode", HostType::Int, {activity})), 0);
  EXPECT_EQ(DeviceText("getLanguage"), app::machine::CurrentLocale().language);
  EXPECT_EQ(DeviceText("getCountry"), app::machine::CurrentLocale().country);
  EXPECT_GT(std::get<std::int32_t>(Device("getOSVersion", HostType::Int)), 0);
  EXPECT_EQ(DeviceText("getArchitecture"), name.machine);
  EXPECT_FALSE(DeviceText("getTimeZone").empty());
  EXPECT_FALSE(DeviceText("getBoard").empty());
  const std::string id = DeviceText("getAndroidId");
  // Either 16 lowercase hex digits or nothing, for a machine that offers no id. The second query
  // checks that the id is stable from call to call.
  EXPECT_THAT(id, MatchesRegex("([0-9a-f]{16})?"));
  EXPECT_EQ(DeviceText("getAndroidId"), id);
  EXPECT_EQ(Device("hasCamera", HostType::Boolean, {activity}), HostValue(app::machine::HasCamera()));
}

// The list comes back with "installed" set to false whatever it said before: app A changes from
// true, and app B, which had no such key, gets one at its end. Other keys and their order are
// kept.
TEST_F(DesktopHostTest, NoAppOfThePhoneIsInstalledHere) {
  const std::string apps =
      R"([{"bundle_id":"com.example.a","name":"A","installed":true,"url_scheme":"a://"},{"bundle_id":"com.example.b","name":"B"}])";
  const HostValue answer =
      Device("getInstalledAppsWithPackageNames", HostType::String, {host.CurrentActivity(), apps});
  EXPECT_EQ(std::get<std::string>(answer),
            R"([{"bundle_id":"com.example.a","name":"A","installed":false,"url_scheme":"a://"},)"
            R"({"bundle_id":"com.example.b","name":"B","installed":false}])");
  EXPECT_THROW(Device("getInstalledAppsWithPackageNames", HostType::String, {host.CurrentActivity(), std::string("{")}),
               HostError);
}

// A call is matched on class, member, argument types and return type, and on whether it is static.
// The cases break one of these at a time, starting with unknown names and a string where a boolean
// belongs.
TEST_F(DesktopHostTest, CallsTheAndroidHostWouldNotTakeThrow) {
  const HostObject bridge = Bridge();
  EXPECT_THROW(host.CallStatic("com.ombrixvale.Missing", "anything", HostType::Void), HostError);
  EXPECT_THROW(host.GetStaticField(kDeviceInfo, "INSTANCE", HostType::Object), HostError);
  EXPECT_THROW(host.GetStaticField(kBridge, "OTHER", HostType::Object), HostError);
  EXPECT_THROW(host.Call(bridge, "NoSuchCall", HostType::Void), HostError);
  EXPECT_THROW(host.Call(bridge, "ToggleSettings", HostType::Void, {std::string("yes")}), HostError);
  // A known method is refused when called on the class instead of its object. The next lines do
  // the same for a missing activity argument, a String method asked for an Int, and an object
  // number the host never gave out.
  EXPECT_THROW(host.CallStatic(kBridge, "ToggleSettings", HostType::Void, {true}), HostError);
  EXPECT_THROW(Device("totalMemory", HostType::Long), HostError);
  EXPECT_THROW(Device("getLanguage", HostType::Int), HostError);
  EXPECT_THROW(host.Call(HostObject{77, kBridge}, "ToggleSettings", HostType::Void, {true}), HostError);
  // Written as a try block because the text matters too: it names the signature that was asked for
  // and the one the host has. An int of 1 is not converted to a boolean.
  try {
    host.Call(bridge, "ToggleSettings", HostType::Void, {std::int32_t{1}});
    ADD_FAILURE() << "no error";
  } catch (const HostError& e) {
    EXPECT_STREQ(e.what(), "no method void com.ombrixvale.NativeBridge.ToggleSettings(int); the host has void "
                           "com.ombrixvale.NativeBridge.ToggleSettings(boolean)");
  }
}

// The part before the underscore is the language and the part after it the country, with anything
// from a dot or an at sign onward cut off. "C", "POSIX" and an empty value name no language and
// become English without a country.
TEST(MachineFacts, LocalesAreReadFromTheEnvironmentsForm) {
  using app::machine::Locale;
  using app::machine::ParseLocale;
  EXPECT_EQ(ParseLocale("de_DE.UTF-8"), (Locale{"de", "DE"}));
  EXPECT_EQ(ParseLocale("pt_BR@latin"), (Locale{"pt", "BR"}));
  EXPECT_EQ(ParseLocale("fr"), (Locale{"fr", ""}));
  EXPECT_EQ(ParseLocale("C.UTF-8"), (Locale{"en", ""}));
  EXPECT_EQ(ParseLocale("POSIX"), (Locale{"en", ""}));
  EXPECT_EQ(ParseLocale(""), (Locale{"en", ""}));
}
