#pragma once
// The component on the library's child "Native": the only caller of the Android host's classes.
// It builds every host call with boxed arguments, keeps the tiles' visibility and readiness
// flags, and takes the host's call-backs addressed to "Native". Host failures reach the caller.
#include <optional>
#include <string>

#include "engine/object/behaviour.h"
#include "engine/platform/host_value.h"
#include "engine/platform/json_fwd.h"
#include "engine/platform/screen.h"

namespace zanthe {

enum class ConnectivityType : int { WIFI = 0, DATA = 1, NONE = 2 };
enum class DeviceAspectRatioType : int { Normal = 0, ExtraTall = 1, ExtraWide = 2 };

class Native : public engine::Behaviour {
  ENGINE_OBJECT(Native, engine::Behaviour)

 public:
  static constexpr const char* kNativeBridgeClass = "com.ombrixvale.NativeBridge";
  static constexpr const char* kDeviceInfoClass = "com.ombrixvale.plugin.AndroidDeviceInfo";
  static constexpr const char* kAnalyticsManagerClass = "com.ombrixvale.plugin.AnalyticsManager";
  static constexpr const char* kAdjustClass = "com.ombrixvale.plugin.AdjustHelper";
  static constexpr const char* kLoggingClass = "com.ombrixvale.Logging";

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
  void OpenWebViewWith(const std::string& url, const char* willAppear, const char* didDisappear, bool a, bool b, bool c);

  std::optional<engine::HostObject> m_AndroidNativeBridge;
  std::optional<engine::HostObject> m_AndroidAnalyticsManager;
  std::optional<engine::HostObject> m_AndroidAdjust;
};

}  // namespace zanthe
