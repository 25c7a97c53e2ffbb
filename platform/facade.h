#pragma once
// The static front of the platform library that the game calls. Every call reaches the library's
// root first, which is made on first use.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/math/color.h"
#include "engine/platform/json_fwd.h"
#include "platform/platform_data.h"

namespace zanthe {

class Facade {
 public:
  static constexpr const char* InAppPrefix = "[In App]-";

  static void OnApplicationStart();
  static void PlayIntroMovie(const std::string& filename);
  // The controller always gets animated = false.
  static void ShowGUI(bool animated, bool hidePromo);
  static void HideGUI(bool animated);
  // Device, application and screen facts, built on the first call and then kept unchanged for
  // the process (so the screen is the first call's, whatever turned since). Null without a root.
  static const engine::Json* DeviceInfo();
  // A fresh process: no record yet.
  static void Reset();

  // A parents' gate is open.
  static bool IsParentalLockVisible();
  static bool IsModalOpen();
  // eventInfo: the properties in order, or null; addInAppPrefix puts InAppPrefix before the name.
  static void TrackEvent(const std::string& eventName, const engine::Json* eventInfo, bool addInAppPrefix);
  static void TrackEvent(const std::string& eventName, bool addInAppPrefix) {
    TrackEvent(eventName, nullptr, addInAppPrefix);
  }
  static bool IsTrackingEnabled();

  // The wider library front, which this game does not call.
  static bool isVideoVisible();
  static void TrackAdjustEvent(const std::string& token);
  static void TrackAdjustPurchaseEvent(const std::string& token, double revenue, const std::string& currency);
  static std::string GetFirebaseInstallationIdToken();
  static std::string GetFirebaseProjectName();
  static std::string GetFirebaseInstallationAuthToken();
  static void FetchAndActivateRemoteConfig();
  // aspectFit: VideoAspectMode's value (1 fit, 2 fill, 3 stretch).
  static void PlayMovie(const std::string& path, const engine::Color& backgroundColor, float startTime, int aspectFit,
                        bool isStreamingAsset);
  static void PlayMovieWithProperties(const std::string& path, const engine::Color& backgroundColor, float startTime,
                                      int aspectFit, bool isStreamingAsset, bool closeButton, bool closeOnTouch,
                                      bool closeOnFinish, bool showMediaControls);
  static void OpenWebView(const std::string& url);
  static void OpenNativeWebView(const std::string& url);
  // Both open only behind the parents' gate, and only when it lets the player through.
  static void OpenParentalLockedWebView(const std::string& url);
  static void ShowSettings();
  // The parents' gate, with the host GUI off while it is open; either action may be empty.
  static void ShowParentalLock(std::function<void()> successAction, std::function<void()> canceledOrFailedAction);
  static void CloseWebView() {}
  static bool IsCrossPromoEnabled();
  static bool IsAppInstalled(const std::string& bundleID);
  static Vendor GetActivePlatform();
  static void SetUseAnimatedAutorotation(bool enabled);
  static void SetCrossPromoDisabledByRemoteConfig(bool disabled);

  // Subscriptions to the root's lists, serialised by one lock. Add answers the token for Remove,
  // 0 when nothing was added (no root, or an empty call-back); Remove answers whether one went.
  using Token = std::uint64_t;
  using Notice = std::function<void()>;
  using UrlNotice = std::function<void(const std::string&)>;
  static Token AddOnPromoWebViewWillAppear(Notice callback);
  static bool RemoveOnPromoWebViewWillAppear(Token token);
  static Token AddOnPromoWebViewDidDisappear(Notice callback);
  static bool RemoveOnPromoWebViewDidDisappear(Token token);
  static Token AddOnParentsWebViewWillAppear(Notice callback);
  static bool RemoveOnParentsWebViewWillAppear(Token token);
  static Token AddOnParentsWebViewDidDisappear(Notice callback);
  static bool RemoveOnParentsWebViewDidDisappear(Token token);
  // The root calls this list when any web view has appeared.
  static Token AddOnWebViewWillAppear(Notice callback);
  static bool RemoveOnWebViewWillAppear(Token token);
  static Token AddOnWebViewDidDisappear(Notice callback);
  static bool RemoveOnWebViewDidDisappear(Token token);
  static Token AddOnWebNavigation(UrlNotice callback);
  static bool RemoveOnWebNavigation(Token token);
  static Token AddDeferOpenWebView(UrlNotice callback);
  static bool RemoveDeferOpenWebView(Token token);
  // Only the Panasonic host has a close button: on any other vendor these throw
  // std::logic_error (kCloseButtonVendorError) and change nothing.
  static constexpr const char* kCloseButtonVendorError = "OnCloseButtonClicked is only meant to be used with vendor Panasonic.";
  static Token AddOnCloseButtonClicked(Notice callback);
  static bool RemoveOnCloseButtonClicked(Token token);
};

}  // namespace zanthe
