#pragma once
// The component on the library's child "Native": the only caller of the Android host's classes.
// It builds every host call with boxed arguments, keeps the tiles' visibility and readiness
// flags, and takes the host's call-backs addressed to "Native". Host failures reach the caller.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/platform/host_value.h"
#include "engine/platform/json_fwd.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/platform/screen.h"
#include "platform/service.h"

namespace zanthe {

enum class ConnectivityType : int { WIFI = 0, DATA = 1, NONE = 2 };
enum class DeviceAspectRatioType : int { Normal = 0, ExtraTall = 1, ExtraWide = 2 };
enum class VideoAspectMode : int { AspectFit = 1, AspectFill = 2, Fill = 3 };
const char* ConnectivityTypeName(ConnectivityType type);

// Screen insets in pixels, in the order the constructor takes them.
struct EdgeInsets {
  float Top = 0.0f, Left = 0.0f, Bottom = 0.0f, Right = 0.0f;
  bool operator==(const EdgeInsets&) const = default;
};

class Native : public engine::Behaviour {
  ENGINE_OBJECT(Native, engine::Behaviour)

 public:
  static constexpr const char* kNativeBridgeClass = "com.ombrixvale.NativeBridge";
  static constexpr const char* kDeviceInfoClass = "com.ombrixvale.plugin.AndroidDeviceInfo";
  static constexpr const char* kAnalyticsManagerClass = "com.ombrixvale.plugin.AnalyticsManager";
  static constexpr const char* kAdjustClass = "com.ombrixvale.plugin.AdjustHelper";
  static constexpr const char* kLoggingClass = "com.ombrixvale.Logging";
  // The library's version, as the host and the cross-promotion service are told it.
  static constexpr const char* kLibraryVersion = "2.3.1";

  static void DeclareMethods(engine::MethodTable<Native>& t);

  bool isPromoWebViewVisible = false;
  bool isParentsWebViewVisible = false;
  bool isSettingsTileVisible = false;
  bool isParentsTileVisible = false;
  bool isPromoTileVisible = false;
  bool isWebViewVisible = false;  // no call-back sets it

  bool SettingsTileReady = false;
  bool ParentsWebViewReady = false;
  bool ParentsTileReady = false;
  bool PromoWebViewReady = false;
  bool PromoTileReady = false;
  std::optional<std::string> SettingsTileError, ParentsWebViewError, ParentsTileError, PromoWebViewError,
      PromoTileError;

  void SetGuiEnabled(bool enabled);
  // Only the Panasonic host has a close button; other vendors make no call.
  void ShowCloseButton();
  void PlayIntroMovie(const std::string& filename);
  void OpenWebView(const std::string& url);
  void OpenNativeWebView(const std::string& url);
  void OpenParentsWebView(const std::string& url, bool defer);
  // settingsString: the registered settings (AndroidSettings::GetSettingsString).
  void ShowSettings(const std::string& settingsString);
  void ShowSettingsTile();
  void HideSettingsTile();
  void ShowParentsTile(bool animated);
  void HideParentsTile(bool animated);
  void HidePromoTile(bool animated);
  // With the current promotion record's image address (empty without one).
  void ShowPromoTile();
  // The host's answer to which of these apps are installed, read back as the same records.
  // A host failure or an answer that is no list of apps throws (engine::HostError).
  std::vector<App> CheckAppsAvailability(const std::vector<App>& apps);
  // Dropped while tracking is off; the name alone when properties is null or empty, else the
  // name and the properties as one compact JSON object in their order.
  void TrackEvent(const std::string& name, const engine::Json* properties);
  void AdjustEvent(const std::string& token);
  void AdjustPurchaseEvent(const std::string& token, double revenue, const std::string& currency);

  void PreLoadSettingsTile() { SettingsTileReady = true; }
  void PreLoadParentsWebView() { ParentsWebViewReady = true; }
  void PreLoadPromoWebView() { PromoWebViewReady = true; }
  void PreLoadPromoTile() { PromoTileReady = true; }
  bool PromoWebViewSupported() const { return true; }

  // Movies the game does not play (the intro goes through PlayIntroMovie).
  void PlayMovie(const std::string& path, const engine::Color& backgroundColor, float startTime,
                 VideoAspectMode aspectFit, bool isStreamingAsset);
  void PlayMovieWithProperties(const std::string& path, const engine::Color& backgroundColor, float startTime,
                               VideoAspectMode aspectFit, bool isStreamingAsset, bool closeButton, bool closeOnTouch,
                               bool closeOnFinish, bool showMediaControls);
  void CloseWebView() {}
  void SetUseAnimatedAutorotation(bool) {}

  // Device and application facts (native_queries.cpp). The host's answers; its failures reach
  // the caller, except the remote-configuration and installation queries, which answer empty.
  std::int64_t TotalMemory();
  static std::string BundleId();
  static std::string UrlScheme() { return BundleId(); }
  std::string BundleVersion();
  std::string BundleVersionCode();
  std::string Language();
  std::string Region();
  std::string Locale();
  std::vector<std::string> PreferredLanguages();
  static std::string OperatingSystem() { return "Android"; }
  std::string OperatingSystemVersion();
  std::string TimeZone();
  std::string VendorId();
  std::string AndroidDeviceArchitecture();
  std::string AndroidBoard();
  static ConnectivityType InternetConnectionType();
  // "Accelerometer", "Gyroscope", "Location Service", "Vibration", "Has Camera": "true" or "false".
  engine::Json PlatformFeatures();
  static float ScreenDensity() { return engine::Screen::dpi(); }
  static engine::ScreenOrientation ScreenOrientation() { return engine::Screen::orientation(); }
  static int ScreenWidth() { return engine::Screen::width(); }
  static int ScreenHeight() { return engine::Screen::height(); }
  static int ScreenAdjustedWidth() { return ScreenWidth(); }
  static int ScreenAdjustedHeight() { return ScreenHeight(); }
  static EdgeInsets SafeAreaInsets() { return {}; }
  static engine::Rect SafeAreaRect();
  std::string AppStoreName();
  std::string DisplayName();
  // The platform data's AnalyticsName unless blank, else DisplayName.
  std::string AnalyticsName();
  std::string Manufacturer();
  std::string Brand();
  std::int64_t AvailableMemory();
  std::string LowMemory();
  bool HasFrontCamera();
  bool HasRearCamera();
  static std::string DeviceModel();
  static std::string DeviceName();
  std::map<std::string, engine::Json> GetRemoteConfigs();
  std::string GetFirebaseInstallationIdToken();
  std::string GetFirebaseProjectName();
  std::string GetFirebaseInstallationAuthToken();
  void FetchAndActivateRemoteConfig();
  void EnableDebugMode();
  void DisableDebugMode();
  bool IsDebuggingEnabled();

  // The arguments ShowSettings passes to the host beside the settings text.
  static std::string CrossPromoModeText();
  static std::string ParentsPath(const std::string& parentsUrl);
  static DeviceAspectRatioType AspectRatioType(int width, int height, engine::ScreenOrientation orientation);
  static DeviceAspectRatioType AspectRatioType();

 private:
  // Host call-backs on "Native".
  void OnSettingsTileReadyToShow() { SettingsTileReady = true; }
  void OnParentsWebViewReadyToShow() { ParentsWebViewReady = true; }
  void OnPromoWebViewReadyToShow() { PromoWebViewReady = true; }
  void OnPromoTileReadyToShow() { PromoTileReady = true; }

  // The host's singletons, read from their class's "INSTANCE" on first use and kept.
  const engine::HostObject& Singleton(std::optional<engine::HostObject>& cache, const char* className);
  void CallBridge(const char* method, const engine::HostArgs& args);
  engine::HostValue CallDeviceInfo(const char* method, engine::HostType returns, bool withActivity);
  std::string BridgeText(const char* method);  // with the activity; empty on any failure
  const engine::HostObject& Activity();
  void OpenWebViewWith(const std::string& url, const char* willAppear, const char* didDisappear, bool a, bool b, bool c);

  std::optional<engine::HostObject> m_AndroidNativeBridge;
  std::optional<engine::HostObject> m_AndroidAnalyticsManager;
  std::optional<engine::HostObject> m_AndroidAdjust;
  std::optional<engine::HostObject> m_AndroidActivity;
};

}  // namespace zanthe
