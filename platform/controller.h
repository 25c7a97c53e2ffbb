#pragma once
// The platform library's root: the object "OmbrixVorlix", kept across scene loads, with its
// children "Analytics", "Lock", "Parents", "Promo", "Native", "Service" and "Settings", made on
// first use while the game plays. It keeps the home-screen GUI's state and decides when the
// host's three tiles are shown, hidden or reloaded. None while quitting or outside play.
#include <functional>

#include "engine/base/object.h"
#include "engine/base/wall_clock.h"
#include "engine/object/behaviour.h"
#include "engine/platform/json_fwd.h"
#include "engine/loop/routine.h"
#include "platform/platform_data.h"
#include "platform/subscription_list.h"

namespace zanthe {

class Analytics;
class Native;
class Parents;
class Promo;
class Service;
class Settings;
enum class ServiceMode : int;

enum class ControllerState : int { Unknown = 0, Starting = 1, Started = 2, Visible = 3, SansPromoVisible = 4, Hidden = 5 };
const char* ControllerStateName(ControllerState state);

class Controller : public engine::Behaviour {
  ENGINE_OBJECT(Controller, engine::Behaviour)

 public:
  static constexpr const char* kRootName = "OmbrixVorlix";
  // Promotion content older than this is fetched again at the next reload.
  static constexpr double kPromoLifetimeSeconds = 120.0;

  static void DeclareMethods(engine::MethodTable<Controller>& t);

  // The root, made on first use; null while quitting, outside play, or without a runtime.
  static Controller* Instance();
  static Native* NativeOrNull();
  static Analytics* AnalyticsOrNull();

  Analytics* analytics() const;
  Native* native() const;
  Settings* settings() const;
  Parents* parents() const;
  Promo* promo() const;
  Service* service() const;

  static const PlatformData& GetPlatformData() { return PlatformAPI::Instance().ReadData(); }
  static bool SettingsEnabled();
  static bool TrackingEnabled() { return GetPlatformData().IsTrackingEnabled; }
  static bool ParentsEnabled() { return GetPlatformData().ParentsEnabled; }
  static bool PromoEnabled() { return GetPlatformData().PromoEnabled; }
  // The service's mode from the platform data; Local while a local service address is in use.
  ServiceMode GetServiceMode() const;
  static ServiceMode CurrentServiceMode();
  // A developer's own stand-in of the service at this address, for this run only (the stored
  // local address is left as it is).
  static void UseLocalService(const std::string& baseUrl);
  // Seconds on the wall clock since the root was made.
  static float RealtimeSinceStartup();
  bool IsExpired() const;

  ControllerState State = ControllerState::Unknown;
  bool IsVideoPlaying = false;
  bool CloseButtonVisible = false;
  bool ShouldReloadPromoAfterWebViewClose = false;
  bool ShouldReloadParentsAfterWebViewClose = false;

  // What the host's web views, videos and links tell the game. The URL lists get one text.
  using Notice = SubscriptionList<>;
  using UrlNotice = SubscriptionList<const std::string&>;
  Notice OnPromoWebViewWillAppear, OnPromoWebViewDidDisappear, OnParentsWebViewWillAppear,
      OnParentsWebViewDidDisappear, OnWebViewDidAppear, OnWebViewDidDisappear, OnVideoDidAppear, OnVideoDidDisappear,
      OnCloseButtonClicked;
  UrlNotice OnOpenURLEventHandler, OnWebNavigation, DeferOpenWebView;

  void OnApplicationStart();
  void ShowGUI(bool animated, bool hidePromo);
  void HideGUI(bool animated);

  void TurnSettingsContentOn(bool animated);
  void TurnSettingsContentOff(bool animated);
  void TurnParentsContentOn(bool animated);
  void TurnParentsContentOff(bool animated);
  void TurnPromoContentOn(bool animated);
  void TurnPromoContentOff(bool animated);
  void ReloadSettingsContent();
  void ReloadParentsContent(bool forceReload);
  void ReloadPromoContent(bool forceReload);

  // Opens the parents' gate for a caller of the facade with the host GUI off, and switches the
  // GUI back on when it closes; then `successAction` or `canceledOrFailedAction` (each may be
  // empty).
  void ShowParentalLock(std::function<void()> successAction, std::function<void()> canceledOrFailedAction);

  // The platform data's parent settings, in order, into AndroidSettings: "parents_enabled" and
  // "cross_promotion_enabled" only while those tiles exist; types the host does not show skipped.
  static void RegisterSettings();
  void SendEventAppStarted();

  // A fresh process: no root, not quitting, no local service.
  static void Reset();

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override { IsQuitting = true; }

 private:
  bool Shown() const { return State == ControllerState::Visible || State == ControllerState::SansPromoVisible; }
  void OnServiceComplete(Service& service);
  void OnServiceError(Service& service);
  void OnPromoComplete();
  void OnPromoError();
  void SendPromoImpression();
  void OnPause();
  void OnResume();

  // The whole game's sound fades out over a second while a web view or video covers it, and
  // back in after.
  engine::Routine PauseAudio();
  engine::Routine ResumeAudio();

  // Host call-backs on "OmbrixVorlix".
  void InvokeOnWebViewWillAppear(const std::string& data);
  void InvokeOnWebViewDidDisappear(const std::string& data);
  void InvokeOnCloseButtonClicked(const std::string& data);
  void disableGui();
  void enableGui();
  void OnAudioFocusChange(const std::string&) {}
  void OnOpenURL(const std::string& url);
  void OnParentsDeferred(const std::string& url);
  void OnWebViewCustomLink(const std::string& url);
  void InvokeOnPromoWebViewWillAppear(const std::string& data);
  void InvokeOnPromoWebViewDidDisappear(const std::string& data);
  void InvokeOnParentsWebViewWillAppear(const std::string& data);
  void InvokeOnParentsWebViewDidDisappear(const std::string& data);
  void InvokeOnVideoWillAppear();
  void InvokeOnVideoDidDisappear(const std::string& data);
  void OnPromoTap(const std::string& data);
  // The settings and for-parents tiles open their screen only behind the parents' gate.
  void OnSettingsTap();
  void OnParentsTap();
  // The host GUI goes off while a gate is open; `context` names the tile in the analytics event.
  void OpenGate(const char* context, std::function<void()> onSuccess);

  static inline bool IsQuitting = false;
  static inline bool s_LocalService = false;
  static inline engine::DateTime s_StartedAt{};
  static inline engine::Handle<Controller> s_Instance;

  engine::Handle<Analytics> m_Analytics;
  engine::Handle<Native> m_Native;
  engine::Handle<Settings> m_Settings;
  engine::Handle<Parents> m_Parents;
  engine::Handle<Promo> m_Promo;
  engine::Handle<Service> m_Service;
  int _previousScreenWidth = 0;
  int _previousScreenHeight = 0;
};

}  // namespace zanthe
