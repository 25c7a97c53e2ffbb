/*
 * Turns the library's requests into calls on the Android host's objects. Most go through
 * CallBridge to one bridge object, while analytics and Adjust calls use objects of their own;
 * Singleton fetches each on first need and keeps it. The tile methods also record visibility in
 * flags, and the host reports readiness through the methods named in DeclareMethods. Host errors
 * are not caught here, so the order of a flag change and its call decides what state a failure
 * leaves.
 */
#include "platform/native.h"

#include "engine/base/log.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/json.h"
#include "platform/controller.h"
#include "platform/facade.h"
#include "platform/platform_data.h"
#include "framework/util/json_record.h"

namespace zanthe {
namespace {

using engine::HostArgs;
using engine::HostType;
using engine::HostValue;

constexpr const char* kParentsMarker = "for-parents/";

}  // namespace

// Each entry ties a call-back's text name to a method that sets one ready flag, so renaming a
// method must leave the text as the host sends it.
void Native::DeclareMethods(engine::MethodTable<Native>& t) {
  t.Add("OnSettingsTileReadyToShow", &Native::OnSettingsTileReadyToShow);
  t.Add("OnParentsWebViewReadyToShow", &Native::OnParentsWebViewReadyToShow);
  t.Add("OnPromoWebViewReadyToShow", &Native::OnPromoWebViewReadyToShow);
  t.Add("OnPromoTileReadyToShow", &Native::OnPromoTileReadyToShow);
}

const engine::HostObject& Native::Singleton(std::optional<engine::HostObject>& cache, const char* className) {
  if (!cache) {
    HostValue v = engine::HostBridge::Current().GetStaticField(className, "INSTANCE", HostType::Object);
    // The cache is filled only after the read and the conversion succeed, so a failed attempt is
    // repeated on the next call.
    cache = std::get<engine::HostObject>(v);
  }
  return *cache;
}

void Native::CallBridge(const char* method, const HostArgs& args) {
  engine::HostBridge::Current().Call(Singleton(m_AndroidNativeBridge, kNativeBridgeClass), method, HostType::Void, args);
}

void Native::SetGuiEnabled(bool enabled) { CallBridge("ToggleGuiEnabled", {enabled}); }

void Native::ShowCloseButton() {
  if (PlatformAPI::Instance().ReadData().Vendor != Vendor::Panasonic) return;
  CallBridge("ShowFlightCloseButton", {});
}

void Native::PlayIntroMovie(const std::string& filename) { CallBridge("PlayIntroMovie", {filename}); }

// The host gets the call-back names as plain texts. The three flags are passed by position and
// differ by caller: true, false, true for OpenWebView; false, true, true for OpenNativeWebView;
// all true for OpenParentsWebView.
void Native::OpenWebViewWith(const std::string& url, const char* willAppear, const char* didDisappear, bool a, bool b,
                             bool c) {
  CallBridge("OpenWebView", {url, std::string(willAppear), std::string(didDisappear), a, b, c});
}

void Native::OpenWebView(const std::string& url) {
  OpenWebViewWith(url, "InvokeOnPromoWebViewWillAppear", "InvokeOnPromoWebViewDidDisappear", true, false, true);
}

void Native::OpenNativeWebView(const std::string& url) {
  OpenWebViewWith(url, "InvokeOnWebViewWillAppear", "InvokeOnWebViewDidDisappear", false, true, true);
}

void Native::OpenParentsWebView(const std::string& url, bool) {
  OpenWebViewWith(url, "InvokeOnParentsWebViewWillAppear", "InvokeOnParentsWebViewDidDisappear", true, true, true);
}

std::string Native::CrossPromoModeText() {
  const PlatformData::Mode mode = PlatformAPI::Instance().ReadData().CrossPromoApiMode;
  // Release is sent as an empty text, the other modes by name.
  return mode == PlatformData::Mode::Release ? std::string() : ModeName(mode);
}

// The part after the first "for-parents/", unless the marker is missing or starts the address.
std::string Native::ParentsPath(const std::string& parentsUrl) {
  const auto at = parentsUrl.find(kParentsMarker);
  if (at == std::string::npos || at == 0) return {};
  // For "a/for-parents/en" at is 2 and the marker is 12 characters long, so the part from 14 on,
  // "en", is returned.
  return parentsUrl.substr(at + std::string_view(kParentsMarker).size());
}

void Native::ShowSettings(const std::string& settingsString) {
  const std::string mode = CrossPromoModeText();
  const std::string parents = ParentsPath(PlatformAPI::Instance().ReadData().ParentsURL);
  // The host takes these by position: settings, library version, promotion mode, parents' path.
  CallBridge("ShowSettings", {settingsString, std::string(kLibraryVersion), mode, parents});
}

void Native::ShowSettingsTile() {
  isSettingsTileVisible = true;
  CallBridge("ToggleSettings", {true});
}

void Native::HideSettingsTile() {
  // The flag is cleared after the call, so a host failure leaves the tile marked visible.
  // HideParentsTile and HidePromoTile clear theirs first.
  CallBridge("ToggleSettings", {false});
  isSettingsTileVisible = false;
}

void Native::ShowParentsTile(bool) {
  isParentsTileVisible = true;
  CallBridge("ToggleGrownups", {true});
}

void Native::HideParentsTile(bool) {
  isParentsTileVisible = false;
  CallBridge("ToggleGrownups", {false});
}

void Native::ShowPromoTile() {
  isPromoTileVisible = true;
  std::string imageUrl;
  // The image address stays empty unless the controller, its service and a promotion record are
  // all present; the tile is shown either way.
  if (const Controller* c = Controller::Instance(); c != nullptr && c->service() != nullptr && c->service()->PromoData) {
    imageUrl = c->service()->PromoData->ImageUrl;
  }
  CallBridge("TogglePromo", {true, imageUrl});
}

std::vector<App> Native::CheckAppsAvailability(const std::vector<App>& apps) {
  const std::string list = WriteJsonRecord(apps);
  const HostValue answer = engine::HostBridge::Current().CallStatic(kDeviceInfoClass, "getInstalledAppsWithPackageNames",
                                                                    HostType::String, {Activity(), list});
  std::vector<App> installed;
  std::string error;
  // The answer is JSON text again, with its keys read in the underscore naming. Unreadable text
  // throws, so it cannot pass for an empty list of installed apps.
  if (!ReadJsonRecord(std::get<std::string>(answer), installed, JsonNaming::Underscore, &error)) {
    throw engine::HostError("getInstalledAppsWithPackageNames: " + error);
  }
  return installed;
}

void Native::HidePromoTile(bool) {
  isPromoTileVisible = false;
  // TogglePromo takes two arguments in both directions, so hiding fills the image address with an
  // empty text.
  CallBridge("TogglePromo", {false, std::string()});
}

void Native::TrackEvent(const std::string& name, const engine::Json* properties) {
  // Tested before the singleton is fetched, so with tracking off the analytics object is not
  // touched.
  if (!Facade::IsTrackingEnabled()) return;
  auto& host = engine::HostBridge::Current();
  const engine::HostObject& analytics = Singleton(m_AndroidAnalyticsManager, kAnalyticsManagerClass);
  if (properties != nullptr && !properties->empty()) {
    host.Call(analytics, "trackEventWithProperties", HostType::Void, {name, engine::DumpJson(*properties)});
  } else {
    host.Call(analytics, "trackEvent", HostType::Void, {name});
  }
}

void Native::AdjustEvent(const std::string& token) {
  // Shares its cached object with AdjustPurchaseEvent; whichever runs first fetches it.
  engine::HostBridge::Current().Call(Singleton(m_AndroidAdjust, kAdjustClass), "trackAdjustEvent", HostType::Void, {token});
}

void Native::AdjustPurchaseEvent(const std::string& token, double revenue, const std::string& currency) {
  engine::HostBridge::Current().Call(Singleton(m_AndroidAdjust, kAdjustClass), "trackAdjustPurchaseEvent", HostType::Void,
                                     {token, revenue, currency});
}

DeviceAspectRatioType Native::AspectRatioType(int width, int height, engine::ScreenOrientation orientation) {
  const bool portrait = orientation == engine::ScreenOrientation::Portrait ||
                        orientation == engine::ScreenOrientation::PortraitUpsideDown;
  if (portrait) {
    // The cast avoids integer division, and a height of zero counts as Normal. 1080 x 2400 gives
    // 0.45, ExtraTall; 1080 x 1920 gives 0.5625, Normal; exactly 0.5 is still Normal.
    return height > 0 && static_cast<double>(width) / height < 0.5 ? DeviceAspectRatioType::ExtraTall
                                                                    : DeviceAspectRatioType::Normal;
  }
  // Every orientation other than the two portrait ones lands here, with the ratio turned over:
  // 2400 x 1080 gives 0.45, ExtraWide.
  return width > 0 && static_cast<double>(height) / width < 0.5 ? DeviceAspectRatioType::ExtraWide
                                                                : DeviceAspectRatioType::Normal;
}

DeviceAspectRatioType Native::AspectRatioType() {
  return AspectRatioType(engine::Screen::width(), engine::Screen::height(), engine::Screen::orientation());
}

}  // namespace zanthe
