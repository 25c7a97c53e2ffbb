// Native's device and application queries, and the host calls the game defines but does not make.
#include "engine/base/text.h"
#include "engine/platform/application.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/json.h"
#include "engine/platform/system_info.h"
#include "platform/native.h"
#include "platform/platform_data.h"

namespace zanthe {
namespace {

using engine::HostType;
using engine::HostValue;

// Flags leave as the words "true" and "false", because the queries that use this return text or
// fill JSON members that hold text.
const char* FlagText(bool value) { return value ? "true" : "false"; }

// std::get throws std::bad_variant_access when the value holds another type, so callers must have
// asked the host for HostType::String.
std::string Text(const HostValue& v) { return std::get<std::string>(v); }

bool IsBlank(const std::string& text) { return engine::Trim(text).empty(); }

}  // namespace

// NONE leaves the switch for the shared return, so a number outside the enum also reads "NONE".
// With no default case, a compiler can warn about an enumerator added later.
const char* ConnectivityTypeName(ConnectivityType type) {
  switch (type) {
    case ConnectivityType::WIFI: return "WIFI";
    case ConnectivityType::DATA: return "DATA";
    case ConnectivityType::NONE: break;
  }
  return "NONE";
}

// The activity is fetched from the bridge at the first call and kept in m_AndroidActivity. Later
// calls return that same object by reference, so the reference holds only while the member does.
const engine::HostObject& Native::Activity() {
  if (!m_AndroidActivity) m_AndroidActivity = engine::HostBridge::Current().CurrentActivity();
  return *m_AndroidActivity;
}

// Makes a static call on the device info class, with the activity as its sole argument or with
// none. The returns tag must agree with the type the caller takes out: String with std::string,
// Long with std::int64_t, Int with std::int32_t, Boolean with bool. No HostError is caught here,
// unlike in BridgeText, so one thrown by the call reaches the caller of the query.
HostValue Native::CallDeviceInfo(const char* method, HostType returns, bool withActivity) {
  engine::HostArgs args;
  if (withActivity) args.emplace_back(Activity());
  return engine::HostBridge::Current().CallStatic(kDeviceInfoClass, method, returns, args);
}

// The try block also covers fetching the singleton and the activity, so a HostError from either
// becomes empty text too. A caller cannot tell that from a host that answered with empty text.
std::string Native::BridgeText(const char* method) {
  try {
    const HostValue v = engine::HostBridge::Current().Call(Singleton(m_AndroidNativeBridge, kNativeBridgeClass), method,
                                                           HostType::String, {Activity()});
    return Text(v);
  } catch (const engine::HostError&) {
    return {};
  }
}

// The host takes a flat argument list, so the colour is split into its four components and the
// aspect mode goes as a 32-bit number. Order and types must match the host's method: eight
// arguments here.
void Native::PlayMovie(const std::string& path, const engine::Color& c, float startTime, VideoAspectMode aspectFit,
                       bool isStreamingAsset) {
  CallBridge("PlayMovieAsView", {path, c.r, c.g, c.b, c.a, startTime, static_cast<std::int32_t>(aspectFit), isStreamingAsset});
}

// Calls the same host method name as PlayMovie. The four flags at the end, which make twelve
// arguments instead of eight, are what tells the two calls apart.
void Native::PlayMovieWithProperties(const std::string& path, const engine::Color& c, float startTime,
                                     VideoAspectMode aspectFit, bool isStreamingAsset, bool closeButton,
                                     bool closeOnTouch, bool closeOnFinish, bool showMediaControls) {
  CallBridge("PlayMovieAsView", {path, c.r, c.g, c.b, c.a, startTime, static_cast<std::int32_t>(aspectFit),
                                 isStreamingAsset, closeButton, closeOnTouch, closeOnFinish, showMediaControls});
}

std::int64_t Native::TotalMemory() { return std::get<std::int64_t>(CallDeviceInfo("totalMemory", HostType::Long, true)); }
std::string Native::BundleId() { return engine::Application::identifier(); }
std::string Native::BundleVersion() { return Text(CallDeviceInfo("getAppVersionName", HostType::String, true)); }
// The host gives the code as a 32-bit number and callers get its decimal text: 42 becomes "42".
std::string Native::BundleVersionCode() {
  return std::to_string(std::get<std::int32_t>(CallDeviceInfo("getAppVersionCode", HostType::Int, true)));
}
std::string Native::Language() { return Text(CallDeviceInfo("getLanguage", HostType::String, false)); }
std::string Native::Region() { return Text(CallDeviceInfo("getCountry", HostType::String, false)); }
// Two separate host calls joined with a dash: "en" and "US" give "en-US".
std::string Native::Locale() {
  const std::string language = Language();
  return language + "-" + Region();
}
// The list has exactly one entry, the current locale.
std::vector<std::string> Native::PreferredLanguages() { return {Locale()}; }
std::string Native::OperatingSystemVersion() {
  return std::to_string(std::get<std::int32_t>(CallDeviceInfo("getOSVersion", HostType::Int, false)));
}
std::string Native::TimeZone() { return Text(CallDeviceInfo("getTimeZone", HostType::String, false)); }
std::string Native::VendorId() { return Text(CallDeviceInfo("getAndroidId", HostType::String, false)); }
std::string Native::AndroidDeviceArchitecture() { return Text(CallDeviceInfo("getArchitecture", HostType::String, false)); }
std::string Native::AndroidBoard() { return Text(CallDeviceInfo("getBoard", HostType::String, false)); }

ConnectivityType Native::InternetConnectionType() {
  switch (engine::Application::internetReachability()) {
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return ConnectivityType::DATA;
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return ConnectivityType::WIFI;
    case engine::NetworkReachability::NotReachable: break;
  }
  return ConnectivityType::NONE;
}

// The values are the texts "true" and "false", not JSON booleans, so a reader must compare
// strings. The camera entry is the one that asks the host; a HostError there leaves the caller
// with no object at all.
engine::Json Native::PlatformFeatures() {
  engine::Json features = engine::Json::object();
  features["Accelerometer"] = FlagText(engine::SystemInfo::supportsAccelerometer());
  features["Gyroscope"] = FlagText(engine::SystemInfo::supportsGyroscope());
  features["Location Service"] = FlagText(engine::SystemInfo::supportsLocationService());
  features["Vibration"] = FlagText(engine::SystemInfo::supportsVibration());
  features["Has Camera"] = FlagText(std::get<bool>(CallDeviceInfo("hasCamera", HostType::Boolean, true)));
  return features;
}

// The rectangle starts at the origin and spans the full screen, with no inset subtracted: 1080 by
// 1920 gives {0, 0, 1080, 1920}.
engine::Rect Native::SafeAreaRect() {
  return {0.0f, 0.0f, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())};
}

// The host answers with a package name. Two of them are turned into short store names, and any
// other answer, an empty one included, is passed on unchanged.
std::string Native::AppStoreName() {
  const std::string store = Text(CallDeviceInfo("getAppStoreName", HostType::String, true));
  if (store == "com.amazon.venezia") return "Amazon";
  if (store == "com.android.vending") return "GooglePlay";
  return store;
}

std::string Native::DisplayName() { return Text(CallDeviceInfo("getAppDisplayName", HostType::String, true)); }

// The configured name wins unless it is blank, spaces alone counting as blank; then the host is
// asked for the app's display name. ReadData may load the platform data at this point if nothing
// has read it yet.
std::string Native::AnalyticsName() {
  const std::string& name = PlatformAPI::Instance().ReadData().AnalyticsName;
  return IsBlank(name) ? DisplayName() : name;
}

std::string Native::Manufacturer() { return Text(CallDeviceInfo("getManufacturer", HostType::String, false)); }
std::string Native::Brand() { return Text(CallDeviceInfo("getBrand", HostType::String, false)); }
std::int64_t Native::AvailableMemory() {
  return std::get<std::int64_t>(CallDeviceInfo("availableMemory", HostType::Long, true));
}
std::string Native::LowMemory() { return FlagText(std::get<bool>(CallDeviceInfo("isLowMemory", HostType::Boolean, true))); }
bool Native::HasFrontCamera() { return std::get<bool>(CallDeviceInfo("hasFrontCamera", HostType::Boolean, true)); }
bool Native::HasRearCamera() { return std::get<bool>(CallDeviceInfo("hasRearCamera", HostType::Boolean, true)); }
std::string Native::DeviceModel() { return engine::SystemInfo::deviceModel(); }
std::string Native::DeviceName() { return engine::SystemInfo::deviceName(); }

// Empty on any failure: of the host, or of its answer as a JSON object.
std::map<std::string, engine::Json> Native::GetRemoteConfigs() {
  std::map<std::string, engine::Json> configs;
  // A failed host call arrives here as empty text, which is not valid JSON, so the one check below
  // handles it together with a malformed answer.
  const auto json = engine::ParseJson(BridgeText("GetRemoteConfigs"));
  if (!json || !json->is_object()) return configs;
  for (auto it = json->begin(); it != json->end(); ++it) configs.emplace(it.key(), it.value());
  return configs;
}

// These three go through BridgeText, so a HostError gives empty text instead of reaching the
// caller.
std::string Native::GetFirebaseInstallationIdToken() { return BridgeText("GetFirebaseInstallationID"); }
std::string Native::GetFirebaseProjectName() { return BridgeText("QaToolGetFirebaseProjectName"); }
std::string Native::GetFirebaseInstallationAuthToken() { return BridgeText("GetFirebaseInstallationToken"); }
void Native::FetchAndActivateRemoteConfig() { CallBridge("qaToolFetchAndActivateRemoteConfig", {Activity()}); }

// The debug switches are static calls on the logging class, so they need neither the bridge
// singleton nor the activity.
void Native::EnableDebugMode() { engine::HostBridge::Current().CallStatic(kLoggingClass, "enableDebugging", HostType::Void); }
void Native::DisableDebugMode() { engine::HostBridge::Current().CallStatic(kLoggingClass, "disableDebugging", HostType::Void); }
bool Native::IsDebuggingEnabled() {
  return std::get<bool>(engine::HostBridge::Current().CallStatic(kLoggingClass, "isDebuggingEnabled", HostType::Boolean));
}

}  // namespace zanthe
