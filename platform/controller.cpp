/*
 * Runs the library's home-screen tiles (settings, parents and promotion) from one root object that
 * Instance makes on first use, with a child for each part. OnApplicationStart does its work once
 * and starts a chain: the service loads, its completion loads the promotion, and that completion
 * turns the tile on if the GUI is visible. ShowGUI and HideGUI set State, which the Turn and
 * Reload methods read to decide what may show. Web views and videos report through the methods
 * listed in DeclareMethods, which fade the audio and may reload content.
 */
#include "platform/controller.h"

#include "engine/audio/audio_listener.h"
#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/json.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "framework/util/json_record.h"
#include "platform/analytics.h"
#include "platform/android_settings.h"
#include "platform/mixpanel_constants.h"
#include "platform/native.h"
#include "platform/parental_lock.h"
#include "platform/parents.h"
#include "platform/promo.h"
#include "platform/service.h"

namespace zanthe {
namespace {

constexpr const char* kPromoImpression = "X-Promo - Impression Icon on Home Screen";
constexpr const char* kPromoClick = "X-Promo - Clicks Home Screen Icon";
constexpr const char* kLockImpression = "Lock Screen - Impression";
constexpr const char* kContextSettings = "settings";
constexpr const char* kContextParents = "for parents";
// A fade moves the listener volume by one step every 50 ms: a second from full to silent.
constexpr int kFadeSteps = 20;
constexpr float kFadeStepSeconds = 0.05f;

// A web view that closed on an error, or one that was open while the game resumed, reloads its
// tile once.
bool TakeReloadAfterClose(bool& reloadPending, const std::string& closeData) {
  const bool reload = reloadPending || closeData == "error";
  // Cleared on every close, so a pending request is used up by the first one.
  reloadPending = false;
  return reload;
}

template <class T>
T* AddChild(engine::GameObject& root, const char* name) {
  engine::GameObject* child = engine::GameObject::Create(name, root.transform());
  // With T = void the child is a bare object; the compile-time branch keeps AddComponent<void>
  // from being instantiated.
  if constexpr (std::is_void_v<T>) {
    return nullptr;
  } else {
    return child->AddComponent<T>();
  }
}

}  // namespace

const char* ControllerStateName(ControllerState state) {
  switch (state) {
    case ControllerState::Starting: return "Starting";
    case ControllerState::Started: return "Started";
    case ControllerState::Visible: return "Visible";
    case ControllerState::SansPromoVisible: return "SansPromoVisible";
    case ControllerState::Hidden: return "Hidden";
    case ControllerState::Unknown: break;
  }
  return "Unknown";
}

// The texts are the table's keys and are separate from the C++ names: renaming a method leaves its
// key as it is, and a caller that uses the text depends on that.
void Controller::DeclareMethods(engine::MethodTable<Controller>& t) {
  t.Add("InvokeOnWebViewWillAppear", &Controller::InvokeOnWebViewWillAppear);
  t.Add("InvokeOnWebViewDidDisappear", &Controller::InvokeOnWebViewDidDisappear);
  t.Add("InvokeOnCloseButtonClicked", &Controller::InvokeOnCloseButtonClicked);
  t.Add("disableGui", &Controller::disableGui);
  t.Add("enableGui", &Controller::enableGui);
  t.Add("OnAudioFocusChange", &Controller::OnAudioFocusChange);
  t.Add("OnOpenURL", &Controller::OnOpenURL);
  t.Add("OnParentsDeferred", &Controller::OnParentsDeferred);
  t.Add("OnWebViewCustomLink", &Controller::OnWebViewCustomLink);
  t.Add("InvokeOnPromoWebViewWillAppear", &Controller::InvokeOnPromoWebViewWillAppear);
  t.Add("InvokeOnPromoWebViewDidDisappear", &Controller::InvokeOnPromoWebViewDidDisappear);
  t.Add("InvokeOnParentsWebViewWillAppear", &Controller::InvokeOnParentsWebViewWillAppear);
  t.Add("InvokeOnParentsWebViewDidDisappear", &Controller::InvokeOnParentsWebViewDidDisappear);
  t.Add("InvokeOnVideoWillAppear", &Controller::InvokeOnVideoWillAppear);
  t.Add("InvokeOnVideoDidDisappear", &Controller::InvokeOnVideoDidDisappear);
  t.Add("OnPromoTap", &Controller::OnPromoTap);
  t.Add("OnSettingsTap", &Controller::OnSettingsTap);
  t.Add("OnParentsTap", &Controller::OnParentsTap);
}

// Makes the root on first use, except while quitting, outside play or without a runtime, where the
// answer is null. Code that must not bring the root back reads s_Instance directly.
Controller* Controller::Instance() {
  if (Controller* c = s_Instance.Get()) return c;
  if (IsQuitting || !engine::Application::isPlaying() || !engine::Runtime::Exists()) return nullptr;
  engine::GameObject* root = engine::GameObject::Create(kRootName);
  Controller* c = root->AddComponent<Controller>();
  // Set before the children are added, so that a child asking for Instance() meanwhile gets this
  // controller instead of making a second root.
  s_Instance = c;
  s_StartedAt = engine::WallClock::Now();
  c->m_Analytics = AddChild<Analytics>(*root, "Analytics");
  AddChild<void>(*root, "Lock");
  c->m_Parents = AddChild<Parents>(*root, "Parents");
  c->m_Promo = AddChild<Promo>(*root, "Promo");
  c->m_Native = AddChild<Native>(*root, "Native");
  c->m_Service = AddChild<Service>(*root, "Service");
  c->m_Settings = AddChild<Settings>(*root, "Settings");
  engine::Runtime::Current().DontDestroyOnLoad(root);
  return c;
}

Analytics* Controller::analytics() const { return m_Analytics.Get(); }
Native* Controller::native() const { return m_Native.Get(); }
Settings* Controller::settings() const { return m_Settings.Get(); }
Parents* Controller::parents() const { return m_Parents.Get(); }
Promo* Controller::promo() const { return m_Promo.Get(); }
Service* Controller::service() const { return m_Service.Get(); }

// Goes through Instance, so the call may itself create the root; null when that is not possible.
Native* Controller::NativeOrNull() {
  Controller* c = Instance();
  return c != nullptr ? c->native() : nullptr;
}

Analytics* Controller::AnalyticsOrNull() {
  Controller* c = Instance();
  return c != nullptr ? c->analytics() : nullptr;
}

bool Controller::SettingsEnabled() {
  return engine::Application::platform() == engine::RuntimePlatform::Android && GetPlatformData().SettingsEnabled;
}

ServiceMode Controller::GetServiceMode() const {
  if (s_LocalService) return ServiceMode::Local;
  switch (GetPlatformData().CrossPromoApiMode) {
    case PlatformData::Mode::Release: return ServiceMode::Release;
    case PlatformData::Mode::Debug: return ServiceMode::Debug;
    case PlatformData::Mode::Unknown: break;
  }
  return ServiceMode::Unknown;
}

ServiceMode Controller::CurrentServiceMode() {
  const Controller* c = Instance();
  return c != nullptr ? c->GetServiceMode() : ServiceMode::Unknown;
}

void Controller::UseLocalService(const std::string& baseUrl) {
  ServiceDebug::SetBaseUrlForThisRun(baseUrl);
  s_LocalService = true;
}

float Controller::RealtimeSinceStartup() {
  return static_cast<float>(engine::WallClock::Now().SecondsSince(s_StartedAt));
}

bool Controller::IsExpired() const {
  const Service* s = service();
  // Without a service the timestamp counts as 0, which makes the age the time since the root was
  // made.
  return RealtimeSinceStartup() - (s != nullptr ? s->Timestamp : 0.0f) > kPromoLifetimeSeconds;
}

void Controller::RegisterSettings() {
  for (const OmbrixSetting& s : GetPlatformData().Settings) {
    // The settings of the parents and promotion features are left out while their feature is off.
    if (s.Key == Parents::ParentsPrefsKey && !ParentsEnabled()) continue;
    if (s.Key == Promo::PromoPrefsKey && !PromoEnabled()) continue;
    AndroidSettings::RegisterSetting(ToAndroidSetting(s));
  }
}

void Controller::SendEventAppStarted() {
  if (Analytics* a = analytics()) a->TrackEvent(MixpanelConstants::EventAppStarted);
}

void Controller::OnApplicationStart() {
  // Unknown is the state before the first start, so a second call returns here and the callbacks
  // below are not added twice.
  if (State != ControllerState::Unknown) return;
  State = ControllerState::Starting;
  SendEventAppStarted();
  RegisterSettings();
  TurnSettingsContentOn(true);
  promo()->Clear();
  promo()->OnComplete.push_back([this](Promo&, const std::optional<std::string>&) { OnPromoComplete(); });
  promo()->OnError.push_back([this](Promo&, const std::optional<std::string>&) { OnPromoError(); });
  service()->Clear();
  service()->OnComplete.push_back([this](Service& s) { OnServiceComplete(s); });
  service()->OnError.push_back([this](Service& s) { OnServiceError(s); });
  if (ParentsEnabled()) TurnParentsContentOn(true);
  // Loading starts the chain OnServiceComplete, promo()->Load(), OnPromoComplete. If the promotion
  // is ready before the GUI is visible, TurnPromoContentOn does not show it and the next ShowGUI
  // asks again.
  if (promo()->IsEnabled()) service()->Load();
  State = ControllerState::Started;
}

void Controller::ShowGUI(bool, bool hidePromo) {
  OnApplicationStart();
  // Set before the reloads, which read State: with hidePromo the promotion tile is turned off
  // because only Visible allows it. OnApplicationStart must come earlier, since it acts only while
  // State is Unknown and leaves it at Started.
  State = hidePromo ? ControllerState::SansPromoVisible : ControllerState::Visible;
  ReloadParentsContent(false);
  ReloadSettingsContent();
  ReloadPromoContent(false);
  // CloseButtonVisible makes repeated ShowGUI calls ask for the button only once.
  if (GetPlatformData().Vendor == Vendor::Panasonic && !CloseButtonVisible) {
    CloseButtonVisible = true;
    native()->ShowCloseButton();
  }
}

void Controller::HideGUI(bool animated) {
  // Set first, so a promotion that finishes loading later finds State other than Visible and stays
  // off.
  State = ControllerState::Hidden;
  TurnSettingsContentOff(animated);
  TurnParentsContentOff(animated);
  TurnPromoContentOff(animated);
}

void Controller::TurnSettingsContentOn(bool animated) {
  if (!SettingsEnabled() || AndroidSettings::IsEmpty()) return;
  if (Shown()) settings()->TurnContentOn(animated);
}

void Controller::TurnSettingsContentOff(bool animated) {
  if (SettingsEnabled()) settings()->TurnContentOff(animated);
}

void Controller::TurnParentsContentOn(bool animated) {
  if (!ParentsEnabled() || !Shown()) return;
  parents()->TurnContentOn(animated);
}

void Controller::TurnParentsContentOff(bool animated) { parents()->TurnContentOff(animated); }

void Controller::TurnPromoContentOn(bool animated) {
  if (!PromoEnabled() || !promo()->IsEnabled()) {
    // A disabled promotion is also taken down, while one that is not ready or not allowed to show
    // is left as it is.
    promo()->TurnContentOff(false);
    return;
  }
  if (State != ControllerState::Visible || promo()->State != PromoState::Complete) return;
  // Tracked every time this point is reached, also when ReloadPromoContent finds the promotion
  // already loaded.
  SendPromoImpression();
  promo()->TurnContentOn(animated);
}

// The promotion record as the service names its fields, read back as text-keyed properties.
void Controller::SendPromoImpression() {
  const Service* s = service();
  const engine::Json properties = s->PromoData ? JsonFromRecord(*s->PromoData) : engine::Json::object();
  if (Analytics* a = analytics()) a->TrackEvent(kPromoImpression, &properties);
}

void Controller::TurnPromoContentOff(bool animated) { promo()->TurnContentOff(animated); }

void Controller::ReloadSettingsContent() {
  if (!GetPlatformData().SettingsEnabled) return;
  if (Shown()) {
    TurnSettingsContentOn(false);
  } else {
    TurnSettingsContentOff(false);
  }
}

void Controller::ReloadParentsContent(bool forceReload) {
  if (Shown()) {
    if (forceReload) parents()->Clear();
    TurnParentsContentOn(true);
  } else {
    TurnParentsContentOff(false);
  }
}

void Controller::ReloadPromoContent(bool forceReload) {
  if (!promo()->IsEnabled()) return;
  if (State != ControllerState::Visible) {
    TurnPromoContentOff(false);
  } else if (const bool expired = IsExpired(); expired || forceReload) {
    engine::Debug::Log(std::string("Reload promo Content, forceReload: ") + (forceReload ? "true" : "false") +
                       ", IsExpired: " + (expired ? "true" : "false"));
    // Both are emptied and loaded again from the service onwards; the tile comes back through
    // OnServiceComplete and OnPromoComplete, not from here.
    promo()->Clear();
    service()->Clear();
    service()->Load();
  } else {
    TurnPromoContentOn(true);
  }
}

void Controller::OnServiceComplete(Service&) { promo()->Load(); }

void Controller::OnServiceError(Service& s) {
  engine::Debug::LogWarning("Controller.OnServiceError: " + s.Error.value_or(std::string()));
}

void Controller::OnPromoComplete() { TurnPromoContentOn(true); }
void Controller::OnPromoError() {
  engine::Debug::LogWarning("Controller.OnPromoError: " + promo()->Error.value_or(std::string()));
  TurnPromoContentOff(false);
}

void Controller::Update() {
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  // A change in either width or height asks for a forced promotion reload; the stored values keep
  // it to one request per change.
  if (width == _previousScreenWidth && height == _previousScreenHeight) return;
  ReloadPromoContent(true);
  _previousScreenWidth = width;
  _previousScreenHeight = height;
}

void Controller::OnApplicationPause(bool paused) {
  if (!Shown()) return;
  if (paused) {
    OnPause();
  } else {
    OnResume();
  }
}

void Controller::OnPause() {
  TurnPromoContentOff(false);
  // With the parents' web view open its tile is left alone, and OnResume then puts the reload off
  // until the view closes.
  if (!native()->isParentsWebViewVisible) TurnParentsContentOff(false);
}

void Controller::OnResume() {
  // The view is still open, so the sound is kept silent until its closing starts ResumeAudio.
  if (native()->isParentsWebViewVisible || native()->isPromoWebViewVisible) engine::AudioListener::SetVolume(0.0f);
  if (native()->isParentsWebViewVisible) {
    ShouldReloadParentsAfterWebViewClose = true;
  } else if (Parents::ForParentsEnabled()) {
    TurnParentsContentOn(false);
  } else {
    TurnParentsContentOff(false);
  }
  const Service* s = service();
  if (native()->isPromoWebViewVisible) {
    ShouldReloadPromoAfterWebViewClose = true;
  } else if (!promo()->IsEnabled()) {
    TurnPromoContentOff(false);
  } else if (s->PromoData) {
    // Data without an image address is fetched again at once; data with one is kept until it
    // expires.
    ReloadPromoContent(s->PromoData->ImageUrl.empty());
  } else {
    // No promotion data is there to show, so a fetch is forced whatever the age.
    ReloadPromoContent(true);
  }
  ReloadSettingsContent();
}

engine::Routine Controller::PauseAudio() {
  co_await engine::WaitForNextFrame{};
  // Runs from 19 / 20 = 0.95 down to 0, so twenty steps of 0.05 seconds take about one second. The
  // values are absolute: the fade does not start from the volume it finds.
  for (int step = kFadeSteps - 1; step >= 0; --step) {
    engine::AudioListener::SetVolume(static_cast<float>(step) / kFadeSteps);
    co_await engine::WaitForSeconds{kFadeStepSeconds};
  }
}

engine::Routine Controller::ResumeAudio() {
  co_await engine::WaitForNextFrame{};
  // Mirrors PauseAudio, from 1 / 20 = 0.05 up to exactly 1.
  for (int step = 1; step <= kFadeSteps; ++step) {
    engine::AudioListener::SetVolume(static_cast<float>(step) / kFadeSteps);
    co_await engine::WaitForSeconds{kFadeStepSeconds};
  }
}

// The common end of the promotion and parents versions, which record their own visibility and tell
// their own listeners before they call this.
void Controller::InvokeOnWebViewWillAppear(const std::string&) {
  OnWebViewDidAppear.Invoke();
  StartRoutine(PauseAudio());
}

void Controller::InvokeOnWebViewDidDisappear(const std::string&) {
  OnWebViewDidDisappear.Invoke();
  StartRoutine(ResumeAudio());
}

void Controller::InvokeOnPromoWebViewWillAppear(const std::string& data) {
  native()->isPromoWebViewVisible = true;
  OnPromoWebViewWillAppear.Invoke();
  InvokeOnWebViewWillAppear(data);
}

void Controller::InvokeOnPromoWebViewDidDisappear(const std::string& data) {
  // Either "error" or a request left by OnResume leads to one forced reload; a normal close
  // triggers none.
  if (TakeReloadAfterClose(ShouldReloadPromoAfterWebViewClose, data)) ReloadPromoContent(true);
  native()->isPromoWebViewVisible = false;
  OnPromoWebViewDidDisappear.Invoke();
  InvokeOnWebViewDidDisappear(data);
}

void Controller::InvokeOnParentsWebViewWillAppear(const std::string& data) {
  native()->isParentsWebViewVisible = true;
  OnParentsWebViewWillAppear.Invoke();
  InvokeOnWebViewWillAppear(data);
}

void Controller::InvokeOnParentsWebViewDidDisappear(const std::string& data) {
  if (TakeReloadAfterClose(ShouldReloadParentsAfterWebViewClose, data)) ReloadParentsContent(true);
  native()->isParentsWebViewVisible = false;
  OnParentsWebViewDidDisappear.Invoke();
  InvokeOnWebViewDidDisappear(data);
}

void Controller::InvokeOnVideoWillAppear() {
  IsVideoPlaying = true;
  OnVideoDidAppear.Invoke();
  // Turned off one by one rather than through HideGUI, which would set State to Hidden and keep
  // the tiles from returning after the video.
  promo()->TurnContentOff(false);
  parents()->TurnContentOff(false);
  settings()->TurnContentOff(false);
  StartRoutine(PauseAudio());
}

void Controller::InvokeOnVideoDidDisappear(const std::string&) {
  IsVideoPlaying = false;
  OnVideoDidDisappear.Invoke();
  if (State == ControllerState::Visible) {
    ReloadParentsContent(false);
    ReloadPromoContent(false);
    ReloadSettingsContent();
  }
  StartRoutine(ResumeAudio());
}

void Controller::InvokeOnCloseButtonClicked(const std::string&) {
  OnCloseButtonClicked.Invoke();
  engine::Application::Quit();
}

void Controller::disableGui() {
  if (Native* n = NativeOrNull()) n->SetGuiEnabled(false);
}

void Controller::enableGui() {
  if (Native* n = NativeOrNull()) n->SetGuiEnabled(true);
}

void Controller::OnOpenURL(const std::string& url) { OnOpenURLEventHandler.Invoke(url); }

// The host's link is not used: the deferred page is always the configured parents' page.
void Controller::OnParentsDeferred(const std::string&) { DeferOpenWebView.Invoke(GetPlatformData().ParentsURL); }

void Controller::OnWebViewCustomLink(const std::string& url) { OnWebNavigation.Invoke(url); }

void Controller::OnPromoTap(const std::string&) {
  if (Analytics* a = analytics()) a->TrackEvent(kPromoClick);
  const Service* s = service();
  native()->OpenWebView(s->PromoData ? s->PromoData->PageUrl : std::string());
}

void Controller::OnSettingsTap() {
  // The GUI stays disabled until OpenGate's callback enables it, whether the gate was passed or
  // not.
  disableGui();
  if (Analytics* a = analytics()) a->TrackEvent(MixpanelConstants::EventSettingsClicksHomeScreenIcon);
  OpenGate(kContextSettings, [] {
    // The list is written only after the gate is passed, so it holds what is registered at that
    // moment.
    if (Native* n = NativeOrNull()) n->ShowSettings(AndroidSettings::GetSettingsString());
  });
}

void Controller::OnParentsTap() {
  if (Analytics* a = analytics()) a->TrackEvent(MixpanelConstants::EventForParentsClicksHomeScreenIcon);
  disableGui();
  OpenGate(kContextParents, [] {
    if (Native* n = NativeOrNull()) n->OpenParentsWebView(GetPlatformData().ParentsURL, false);
  });
}

// Shows the parental gate and, when it closes, tracks the result with its context and runs
// onSuccess if it was passed. The context pointer is kept until then, so it must outlive the gate,
// as the constants used here do.
void Controller::OpenGate(const char* context, std::function<void()> onSuccess) {
  // A gate may complete as the process ends: the root is then not made again.
  ParentalLock::Show([context, onSuccess = std::move(onSuccess)](bool success) {
    Controller* c = s_Instance.Get();
    if (c == nullptr) return;
    c->enableGui();
    engine::Json properties = engine::Json::object();
    properties["unlocks"] = success ? "yes" : "no";
    properties["context"] = context;
    if (Analytics* a = c->analytics()) a->TrackEvent(kLockImpression, &properties);
    if (success) onSuccess();
  });
}

// Unlike OpenGate, this tracks nothing itself and takes an action for failure too. One of the two
// actions runs, with the GUI enabled again; an empty one is skipped, and neither runs once the
// root is gone.
void Controller::ShowParentalLock(std::function<void()> successAction, std::function<void()> canceledOrFailedAction) {
  disableGui();
  ParentalLock::Show([success = std::move(successAction), failed = std::move(canceledOrFailedAction)](bool unlocked) {
    Controller* c = s_Instance.Get();
    if (c == nullptr) return;
    c->enableGui();
    const std::function<void()>& action = unlocked ? success : failed;
    if (action) action();
  });
}

// Forgets the root without destroying it and lets Instance make a new one, which also restarts the
// clock of RealtimeSinceStartup.
void Controller::Reset() {
  IsQuitting = false;
  s_LocalService = false;
  s_Instance = nullptr;
}

}  // namespace zanthe
