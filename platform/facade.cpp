#include "platform/facade.h"

#include <optional>

#include "engine/platform/json.h"
#include "platform/platform_data.h"

#include "platform/analytics.h"
#include "platform/controller.h"
#include "platform/native.h"

namespace zanthe {
namespace {

std::optional<engine::Json>& HeldDeviceInfo() {
  static std::optional<engine::Json> deviceInfo;
  return deviceInfo;
}

engine::Json BuildDeviceInfo(Native& native) {
  const int width = Native::ScreenWidth();
  const int height = Native::ScreenHeight();
  const EdgeInsets insets = Native::SafeAreaInsets();
  const engine::Rect area = Native::SafeAreaRect();
  engine::Json info = engine::Json::object();
  info["TotalMemory"] = native.TotalMemory();
  info["BundleId"] = Native::BundleId();
  info["BundleVersion"] = native.BundleVersion();
  info["BundleVersionCode"] = native.BundleVersionCode();
  info["InternetConnectionType"] = ConnectivityTypeName(Native::InternetConnectionType());
  info["Language"] = native.Language();
  info["Locale"] = native.Locale();
  info["PreferredLanguages"] = native.PreferredLanguages();
  info["OperatingSystem"] = Native::OperatingSystem();
  info["OperatingSystemVersion"] = native.OperatingSystemVersion();
  info["Platform"] = PlatformUtil::VendorName(PlatformUtil::ActiveVendor());
  info["PlatformFeatures"] = native.PlatformFeatures();
  info["Region"] = native.Region();
  info["ScreenDensity"] = engine::JsonFloat(Native::ScreenDensity());
  info["ScreenOrientation"] = engine::ScreenOrientationName(Native::ScreenOrientation());
  info["ScreenHeight"] = height;
  info["ScreenWidth"] = width;
  info["ScreenAdjustedHeight"] = Native::ScreenAdjustedHeight();
  info["ScreenAdjustedWidth"] = Native::ScreenAdjustedWidth();
  info["TimeZone"] = native.TimeZone();
  info["UrlScheme"] = Native::UrlScheme();
  info["VendorId"] = native.VendorId();
  info["OmbrixvorlixSdkVersion"] = Native::kLibraryVersion;
  info["SafeAreaInsets"] = {{"Top", insets.Top}, {"Left", insets.Left}, {"Bottom", insets.Bottom}, {"Right", insets.Right}};
  info["SafeAreaRect"] = {{"x", area.x}, {"y", area.y}, {"width", area.width}, {"height", area.height}};
  info["AspectRatioType"] = static_cast<int>(Native::AspectRatioType());
  info["AndroidDeviceArchitecture"] = native.AndroidDeviceArchitecture();
  info["AndroidBoard"] = native.AndroidBoard();
  return info;
}

}  // namespace

void Facade::OnApplicationStart() {
  if (Controller* c = Controller::Instance()) c->OnApplicationStart();
}

void Facade::PlayIntroMovie(const std::string& filename) {
  if (Native* native = Controller::NativeOrNull()) native->PlayIntroMovie(filename);
}

void Facade::ShowGUI(bool, bool hidePromo) {
  if (Controller* c = Controller::Instance()) c->ShowGUI(false, hidePromo);
}

void Facade::HideGUI(bool animated) {
  if (Controller* c = Controller::Instance()) c->HideGUI(animated);
}

const engine::Json* Facade::DeviceInfo() {
  Native* native = Controller::NativeOrNull();
  std::optional<engine::Json>& held = HeldDeviceInfo();
  if (!held && native != nullptr) held = BuildDeviceInfo(*native);
  return held ? &*held : nullptr;
}

void Facade::Reset() { HeldDeviceInfo().reset(); }

bool Facade::IsParentalLockVisible() {
  Controller::NativeOrNull();  // the root is made here, as for every call
  return false;
}

bool Facade::IsModalOpen() {
  const Native* native = Controller::NativeOrNull();
  return native != nullptr && (native->isParentsWebViewVisible || native->isWebViewVisible);
}

void Facade::TrackEvent(const std::string& eventName, const engine::Json* eventInfo, bool addInAppPrefix) {
  Analytics* analytics = Controller::AnalyticsOrNull();
  if (analytics == nullptr) return;
  analytics->TrackEvent(addInAppPrefix ? InAppPrefix + eventName : eventName, eventInfo);
}

bool Facade::IsTrackingEnabled() { return Controller::TrackingEnabled(); }

}  // namespace zanthe
