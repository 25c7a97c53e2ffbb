// The device and application facts the native bridge asks the host for, and how it words them.
#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "engine/platform/json.h"
#include "platform/controller.h"
#include "platform/native.h"
#include "tests/platform/platform_fixture.h"

using namespace zanthe;
using engine::HostArgs;
using engine::HostObject;
using engine::RecordingHost;

namespace {

// Plants answers on the recording host, asks Native the matching question and checks the wording
// that comes back. Answers are filed by class and method: the helper uses the device-info class,
// while remote configuration and the installation id sit on the bridge class. Where arguments
// matter, the host's record of calls is read afterwards. Failures are staged by removing a method
// or class, or by an answer that is not JSON.
class NativeQueriesTest : public platform_tests::PlatformFixture {
 protected:
  Native& native() { return *Controller::NativeOrNull(); }
  // The value's type is part of the answer, which is why callers spell out std::string, int32_t
  // and int64_t.
  void Answer(const char* method, engine::HostValue value) {
    host().SetAnswer(Native::kDeviceInfoClass, method, std::move(value));
  }
};

TEST_F(NativeQueriesTest, DeviceFactsComeFromTheHostsStaticQueries) {
  Answer("getLanguage", std::string("de"));
  Answer("getCountry", std::string("AT"));
  Answer("getAppVersionCode", std::int32_t{20301});
  Answer("getOSVersion", std::int32_t{34});
  // More than 32 bits can hold, so a narrowed total would show.
  Answer("totalMemory", std::int64_t{6'000'000'000});
  Answer("hasCamera", true);
  EXPECT_EQ(native().Locale(), "de-AT");
  EXPECT_EQ(native().PreferredLanguages(), std::vector<std::string>{"de-AT"});
  EXPECT_EQ(native().BundleVersionCode(), "20301");
  EXPECT_EQ(native().OperatingSystemVersion(), "34");
  EXPECT_EQ(native().TotalMemory(), 6'000'000'000);
  const engine::Json features = native().PlatformFeatures();
  std::vector<std::string> keys;
  for (auto it = features.begin(); it != features.end(); ++it) keys.push_back(it.key());
  // "Has Camera" would be third in alphabetical order; its place at the end shows that the JSON
  // object does not sort its keys.
  EXPECT_EQ(keys, (std::vector<std::string>{"Accelerometer", "Gyroscope", "Location Service", "Vibration", "Has Camera"}));
  EXPECT_EQ(features["Has Camera"], "true");

  const auto memory = host().CallsTo("totalMemory");
  ASSERT_EQ(memory.size(), 1u);
  EXPECT_EQ(memory[0].kind, RecordingHost::CallKind::Static);
  ASSERT_EQ(memory[0].args.size(), 1u);
  EXPECT_EQ(std::get<HostObject>(memory[0].args[0]).className, RecordingHost::kActivityClass)
      << "queries about the app take the activity";
  EXPECT_TRUE(host().CallsTo("getLanguage")[0].args.empty());
}

TEST_F(NativeQueriesTest, TheStoreNameAndTheAnalyticsNameAreWorded) {
  // Two known package names become store names; an unknown one and an empty one pass through
  // unchanged.
  const std::pair<const char*, const char*> stores[] = {
      {"com.amazon.venezia", "Amazon"}, {"com.android.vending", "GooglePlay"}, {"org.fdroid", "org.fdroid"}, {"", ""}};
  for (const auto& [answer, name] : stores) {
    Answer("getAppStoreName", std::string(answer));
    EXPECT_EQ(native().AppStoreName(), name) << answer;
  }
  Answer("getAppDisplayName", std::string("Zanthe"));
  PlatformData d;
  // A name of blanks counts as unset, so the app's display name is used until a real one is
  // configured.
  d.AnalyticsName = "  ";
  PlatformAPI::Instance().SetData(d);
  EXPECT_EQ(native().AnalyticsName(), "Zanthe");
  d.AnalyticsName = "Zanthe GP";
  PlatformAPI::Instance().SetData(d);
  EXPECT_EQ(native().AnalyticsName(), "Zanthe GP");
}

TEST_F(NativeQueriesTest, TheConnectionTypeFollowsTheEnginesReachability) {
  using R = engine::NetworkReachability;
  const std::pair<R, const char*> cases[] = {
      {R::ReachableViaCarrierDataNetwork, "DATA"}, {R::ReachableViaLocalAreaNetwork, "WIFI"}, {R::NotReachable, "NONE"}};
  for (const auto& [reachability, name] : cases) {
    engine::Application::SetInternetReachability(reachability);
    EXPECT_STREQ(ConnectivityTypeName(Native::InternetConnectionType()), name);
  }
}

TEST_F(NativeQueriesTest, RemoteConfigurationAndInstallationQueriesAnswerEmptyOnAnyFailure) {
  host().SetAnswer(Native::kNativeBridgeClass, "GetRemoteConfigs", std::string(R"({"promo_enabled": false, "n": 3})"));
  host().SetAnswer(Native::kNativeBridgeClass, "GetFirebaseInstallationID", std::string("fid-1"));
  const auto configs = native().GetRemoteConfigs();
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(configs.at("promo_enabled"), false);
  EXPECT_EQ(native().GetFirebaseInstallationIdToken(), "fid-1");

  // Text that does not parse and a method that is gone must look alike to the caller, who gets an
  // empty result and no exception.
  host().SetAnswer(Native::kNativeBridgeClass, "GetRemoteConfigs", std::string("not json"));
  EXPECT_TRUE(native().GetRemoteConfigs().empty());
  host().RemoveMethod(Native::kNativeBridgeClass, "GetRemoteConfigs");
  host().RemoveMethod(Native::kNativeBridgeClass, "GetFirebaseInstallationID");
  EXPECT_TRUE(native().GetRemoteConfigs().empty());
  EXPECT_EQ(native().GetFirebaseInstallationIdToken(), "");
}

TEST_F(NativeQueriesTest, OtherHostFailuresReachTheCaller) {
  // Unlike the two queries in the test above, TimeZone lets the host's error through, so its
  // caller has to be ready for HostError.
  host().RemoveClass(Native::kDeviceInfoClass);
  EXPECT_THROW(native().TimeZone(), engine::HostError);
}

TEST_F(NativeQueriesTest, MoviesAreAskedForWithTheirBoxedArguments) {
  native().PlayMovieWithProperties("intro.mp4", engine::Color(1.0f, 0.5f, 0.25f, 1.0f), 2.0f, VideoAspectMode::Fill, true,
                                   true, false, true, false);
  const auto calls = host().CallsTo("PlayMovieAsView");
  ASSERT_EQ(calls.size(), 1u);
  // The colour is unpacked into four floats, and Fill goes over as the 32-bit integer 3. The
  // colour parts are exact in binary, which makes plain equality work, and the five flags must
  // keep the order of the call.
  EXPECT_EQ(calls[0].args, (HostArgs{std::string("intro.mp4"), 1.0f, 0.5f, 0.25f, 1.0f, 2.0f, std::int32_t{3}, true, true,
                                     false, true, false}));
}

}  // namespace
