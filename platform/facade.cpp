/*
 * Static entry points through which the game reaches the platform library; most calls look up the
 * Controller, its Native or its Analytics and pass their arguments on. The lookup gives null while
 * quitting or outside play, and the call then does nothing or gives a plain answer such as false,
 * an empty string or a default token. Two things are held here rather than in the root: the device
 * info, built once and kept until Reset, and one lock shared by the add and remove calls of the
 * event lists.
 */
#include "platform/facade.h"

#include <mutex>
#include <optional>
#include <stdexcept>

#include "engine/platform/json.h"
#include "platform/platform_data.h"

#include "platform/analytics.h"
#include "platform/android_settings.h"
#include "platform/controller.h"
#include "platform/native.h"
#include "platform/parental_lock.h"
#include "platform/promo.h"

namespace zanthe {
namespace {

// The slot for the device info, empty until DeviceInfo first fills it. As a static inside the
// function it outlives each call, which lets DeviceInfo hand out a pointer into it.
std::optional<engine::Json>& HeldDeviceInfo() {
  static std::optional<engine::Json> deviceInfo;
  return deviceInfo;
}

// Values are read at the moment of the call, so size, orientation, insets and connection type are
// a snapshot, not live. Connection type, platform and orientation go in as names, AspectRatioType
// as its enum number, so renumbering that enum changes what readers of the JSON see.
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

// One mutex for all the lists. It is not recursive: a change run under it must not call an add or
// remove of the facade, or the thread would block on itself.
std::mutex& SubscriptionLock() {
  static std::mutex lock;
  return lock;
}

// Runs change on the root's list under the facade's lock; the default answer without a root.
template <class List, class Change>
auto ChangeList(List Controller::*list, Change change) {
  using Answer = decltype(change(std::declval<List&>()));
  // The root is fetched before the lock is taken, so making it on first use does not happen with
  // the lock held. Answer is whatever change returns, which lets one helper serve both adding (a
  // token) and removing (a bool).
  Controller* c = Controller::Instance();
  if (c == nullptr) return Answer{};
  std::lock_guard lock(SubscriptionLock());
  return change(c->*list);
}

template <class List, class Callback>
Facade::Token AddTo(List Controller::*list, Callback callback) {
  // Capturing by reference works because ChangeList runs the lambda before it returns. Without a
  // root the callback is dropped, not kept for later, so it has to be added again once a root
  // exists.
  return ChangeList(list, [&](List& l) { return l.Add(std::move(callback)); });
}

template <class List>
bool RemoveFrom(List Controller::*list, Facade::Token token) {
  // Only the given list is searched, so a token must go to the remove call that pairs with the add
  // that issued it.
  return ChangeList(list, [&](List& l) { return l.Remove(token); });
}

// Both close-button calls run this before they look for the root, so on another vendor they throw
// even when there is no root, instead of giving a default answer.
void RequireCloseButtonVendor() {
  if (PlatformUtil::ActiveVendor() != Vendor::Panasonic) throw std::logic_error(Facade::kCloseButtonVendorError);
}

}  // namespace

void Facade::OnApplicationStart() {
  if (Controller* c = Controller::Instance()) c->OnApplicationStart();
}

void Facade::PlayIntroMovie(const std::string& filename) {
  if (Native* native = Controller::NativeOrNull()) native->PlayIntroMovie(filename);
}

void Facade::ShowGUI(bool, bool hidePromo) {
  // The caller's first argument is ignored and false goes on as `animated`; HideGUI does pass its
  // own along.
  if (Controller* c = Controller::Instance()) c->ShowGUI(false, hidePromo);
}

void Facade::HideGUI(bool animated) {
  if (Controller* c = Controller::Instance()) c->HideGUI(animated);
}

// Null only when nothing is held and no Native can be had. Once built, the same object is returned
// on later calls, even while quitting. The facade owns it, and the pointer stays valid until
// Reset.
const engine::Json* Facade::DeviceInfo() {
  Native* native = Controller::NativeOrNull();
  std::optional<engine::Json>& held = HeldDeviceInfo();
  if (!held && native != nullptr) held = BuildDeviceInfo(*native);
  return held ? &*held : nullptr;
}

// Destroys the held info, so pointers from earlier DeviceInfo calls must not be used afterwards;
// the next call builds it anew from the values of that time.
void Facade::Reset() { HeldDeviceInfo().reset(); }

bool Facade::IsParentalLockVisible() {
  Controller::NativeOrNull();  // the root is made here, as for every call
  return ParentalLock::visible;
}

// Without a root neither callback runs, so a caller must not wait for one of them to go on.
void Facade::ShowParentalLock(std::function<void()> successAction, std::function<void()> canceledOrFailedAction) {
  if (Controller* c = Controller::Instance()) c->ShowParentalLock(std::move(successAction), std::move(canceledOrFailedAction));
}

// The parents' pages and the settings screen (which can wipe the child's progress) are for
// grown-ups: both open only when the parents' gate lets the player through.
void Facade::OpenParentalLockedWebView(const std::string& url) {
  // The url is copied into the lambda because the gate may be answered after the caller's string
  // is gone. Native is looked up again at that point, since the root may no longer be available.
  // The nullptr becomes an empty cancel callback.
  ShowParentalLock([url] {
    if (Native* n = Controller::NativeOrNull()) n->OpenParentsWebView(url, false);
  }, nullptr);
}

void Facade::ShowSettings() {
  ShowParentalLock([] {
    // The settings string is read once the gate has let the player through, not when ShowSettings
    // is called, so the screen gets the values of that moment.
    if (Native* n = Controller::NativeOrNull()) n->ShowSettings(AndroidSettings::GetSettingsString());
  }, nullptr);
}

// Covers the two web view flags only; a playing video or an open gate is reported by
// isVideoVisible and IsParentalLockVisible.
bool Facade::IsModalOpen() {
  const Native* native = Controller::NativeOrNull();
  return native != nullptr && (native->isParentsWebViewVisible || native->isWebViewVisible);
}

void Facade::TrackEvent(const std::string& eventName, const engine::Json* eventInfo, bool addInAppPrefix) {
  Analytics* analytics = Controller::AnalyticsOrNull();
  if (analytics == nullptr) return;
  // The prefix is joined directly to the name, with no separator added here.
  analytics->TrackEvent(addInAppPrefix ? InAppPrefix + eventName : eventName, eventInfo);
}

bool Facade::IsTrackingEnabled() { return Controller::TrackingEnabled(); }

bool Facade::isVideoVisible() {
  const Controller* c = Controller::Instance();
  return c != nullptr && c->IsVideoPlaying;
}

void Facade::TrackAdjustEvent(const std::string& token) {
  if (Analytics* a = Controller::AnalyticsOrNull()) a->TrackAdjustEvent(token);
}

void Facade::TrackAdjustPurchaseEvent(const std::string& token, double revenue, const std::string& currency) {
  if (Analytics* a = Controller::AnalyticsOrNull()) a->TrackAdjustPurchaseEvent(token, revenue, currency);
}

// In the three Firebase getters an empty string is also the answer when there is no Native.
std::string Facade::GetFirebaseInstallationIdToken() {
  Native* native = Controller::NativeOrNull();
  return native != nullptr ? native->GetFirebaseInstallationIdToken() : std::string();
}

std::string Facade::GetFirebaseProjectName() {
  Native* native = Controller::NativeOrNull();
  return native != nullptr ? native->GetFirebaseProjectName() : std::string();
}

std::string Facade::GetFirebaseInstallationAuthToken() {
  Native* native = Controller::NativeOrNull();
  return native != nullptr ? native->GetFirebaseInstallationAuthToken() : std::string();
}

void Facade::FetchAndActivateRemoteConfig() {
  if (Native* native = Controller::NativeOrNull()) native->FetchAndActivateRemoteConfig();
}

// aspectFit is the number of a VideoAspectMode value and is cast as it stands, so callers must
// pass one the enum defines. PlayMovieWithProperties takes it the same way.
void Facade::PlayMovie(const std::string& path, const engine::Color& backgroundColor, float startTime, int aspectFit,
                       bool isStreamingAsset) {
  if (Native* native = Controller::NativeOrNull()) {
    native->PlayMovie(path, backgroundColor, startTime, static_cast<VideoAspectMode>(aspectFit), isStreamingAsset);
  }
}

void Facade::PlayMovieWithProperties(const std::string& path, const engine::Color& backgroundColor, float startTime,
                                     int aspectFit, bool isStreamingAsset, bool closeButton, bool closeOnTouch,
                                     bool closeOnFinish, bool showMediaControls) {
  if (Native* native = Controller::NativeOrNull()) {
    native->PlayMovieWithProperties(path, backgroundColor, startTime, static_cast<VideoAspectMode>(aspectFit),
                                    isStreamingAsset, closeButton, closeOnTouch, closeOnFinish, showMediaControls);
  }
}

void Facade::OpenWebView(const std::string& url) {
  if (Native* native = Controller::NativeOrNull()) native->OpenWebView(url);
}

void Facade::OpenNativeWebView(const std::string& url) {
  if (Native* native = Controller::NativeOrNull()) native->OpenNativeWebView(url);
}

// Asks the root's promo object, the same one SetCrossPromoDisabledByRemoteConfig informs, rather
// than the PromoEnabled flag of the platform data.
bool Facade::IsCrossPromoEnabled() {
  const Controller* c = Controller::Instance();
  return c != nullptr && c->promo()->IsEnabled();
}

bool Facade::IsAppInstalled(const std::string& bundleID) { return Analytics::IsAppInstalled(bundleID); }

Vendor Facade::GetActivePlatform() { return PlatformUtil::ActiveVendor(); }

void Facade::SetUseAnimatedAutorotation(bool enabled) {
  if (Native* native = Controller::NativeOrNull()) native->SetUseAnimatedAutorotation(enabled);
}

void Facade::SetCrossPromoDisabledByRemoteConfig(bool disabled) {
  if (Controller* c = Controller::Instance()) c->promo()->CrossPromoDisabledByRemoteConfig(disabled);
}

// Each pair names its list by member pointer, and both halves must name the same one, or the
// remove would search a list that never held the token. Callers keep the token, as removal takes
// nothing else.
Facade::Token Facade::AddOnPromoWebViewWillAppear(Notice cb) { return AddTo(&Controller::OnPromoWebViewWillAppear, std::move(cb)); }
bool Facade::RemoveOnPromoWebViewWillAppear(Token t) { return RemoveFrom(&Controller::OnPromoWebViewWillAppear, t); }
Facade::Token Facade::AddOnPromoWebViewDidDisappear(Notice cb) { return AddTo(&Controller::OnPromoWebViewDidDisappear, std::move(cb)); }
bool Facade::RemoveOnPromoWebViewDidDisappear(Token t) { return RemoveFrom(&Controller::OnPromoWebViewDidDisappear, t); }
Facade::Token Facade::AddOnParentsWebViewWillAppear(Notice cb) { return AddTo(&Controller::OnParentsWebViewWillAppear, std::move(cb)); }
bool Facade::RemoveOnParentsWebViewWillAppear(Token t) { return RemoveFrom(&Controller::OnParentsWebViewWillAppear, t); }
Facade::Token Facade::AddOnParentsWebViewDidDisappear(Notice cb) { return AddTo(&Controller::OnParentsWebViewDidDisappear, std::move(cb)); }
bool Facade::RemoveOnParentsWebViewDidDisappear(Token t) { return RemoveFrom(&Controller::OnParentsWebViewDidDisappear, t); }
// This pair is bound to the OnWebViewDidAppear list, so a callback added here runs when that list
// is raised.
Facade::Token Facade::AddOnWebViewWillAppear(Notice cb) { return AddTo(&Controller::OnWebViewDidAppear, std::move(cb)); }
bool Facade::RemoveOnWebViewWillAppear(Token t) { return RemoveFrom(&Controller::OnWebViewDidAppear, t); }
Facade::Token Facade::AddOnWebViewDidDisappear(Notice cb) { return AddTo(&Controller::OnWebViewDidDisappear, std::move(cb)); }
bool Facade::RemoveOnWebViewDidDisappear(Token t) { return RemoveFrom(&Controller::OnWebViewDidDisappear, t); }
// Callbacks of this pair and the next take a string; those of the other pairs take no argument.
Facade::Token Facade::AddOnWebNavigation(UrlNotice cb) { return AddTo(&Controller::OnWebNavigation, std::move(cb)); }
bool Facade::RemoveOnWebNavigation(Token t) { return RemoveFrom(&Controller::OnWebNavigation, t); }
Facade::Token Facade::AddDeferOpenWebView(UrlNotice cb) { return AddTo(&Controller::DeferOpenWebView, std::move(cb)); }
bool Facade::RemoveDeferOpenWebView(Token t) { return RemoveFrom(&Controller::DeferOpenWebView, t); }

Facade::Token Facade::AddOnCloseButtonClicked(Notice cb) {
  RequireCloseButtonVendor();
  return AddTo(&Controller::OnCloseButtonClicked, std::move(cb));
}

bool Facade::RemoveOnCloseButtonClicked(Token t) {
  // Removal throws on another vendor just as adding does, so clean-up code shared between vendors
  // must guard this call too.
  RequireCloseButtonVendor();
  return RemoveFrom(&Controller::OnCloseButtonClicked, t);
}

}  // namespace zanthe
