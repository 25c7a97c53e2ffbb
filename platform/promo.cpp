/*
 * Brings the home-screen promotion tile to readiness through the native bridge and shows or hides
 * it on request. Loading is a routine that polls for the tile and then for its web view with the
 * same helper. State carries the result between the steps, so an error in the first skips the
 * second, and the matching call-back list is raised at the end.
 */
#include "platform/promo.h"

#include "engine/platform/player_prefs.h"
#include "platform/controller.h"
#include "platform/native.h"
#include "platform/service.h"

namespace zanthe {

bool Promo::IsEnabled() const {
  // A parents' switch that was never stored reads as 1, so promotion starts out enabled.
  return !crossPromoDisabledByRemoteConfig && engine::PlayerPrefs::GetInt(PromoPrefsKey, 1) != 0;
}

std::optional<std::string> Promo::ImageUrl() const {
  const Controller* c = Controller::Instance();
  if (c == nullptr || c->service() == nullptr || !c->service()->PromoData) return std::nullopt;
  return c->service()->PromoData->ImageUrl;
}

void Promo::Load() {
  // After Complete or Error a new load needs Clear first.
  if (State != PromoState::Unknown) return;
  // Runs to its first wait at once: with the host's tiles ready, it completes in this frame.
  StartRoutine(LoadAsync(), "LoadAsync");
}

void Promo::Clear() {
  if (Native* native = Controller::NativeOrNull()) native->HidePromoTile(true);
  // The routine stops before State returns to Unknown, so an old load cannot run on beside the
  // next one.
  StopAllRoutines();
  Error.reset();
  State = PromoState::Unknown;
}

void Promo::TurnContentOn(bool) {
  if (Native* native = Controller::NativeOrNull()) native->ShowPromoTile();
}

void Promo::TurnContentOff(bool animated) {
  if (Native* native = Controller::NativeOrNull()) native->HidePromoTile(animated);
}

void Promo::Raise(const std::vector<PromoCallback>& callbacks) {
  const std::vector<PromoCallback> copy = callbacks;  // a call-back may change the list
  for (const PromoCallback& callback : copy) callback(*this, std::nullopt);
}

engine::Routine Promo::LoadAsync() {
  State = PromoState::Loading;
  co_await LoadHostPart({&Native::PreLoadPromoTile, &Native::PromoTileReady, &Native::PromoTileError, nullptr});
  if (State != PromoState::Error) {
    co_await LoadHostPart({&Native::PreLoadPromoWebView, &Native::PromoWebViewReady, &Native::PromoWebViewError,
                           &Native::PromoWebViewSupported});
  }
  if (State == PromoState::Error) {
    Raise(OnError);
  } else {
    State = PromoState::Complete;
    Raise(OnComplete);
  }
}

// Asks the host each frame until the part is ready, unsupported or failed.
engine::Routine Promo::LoadHostPart(HostPart part) {
  for (;;) {
    Native* native = Controller::NativeOrNull();
    if (native == nullptr) co_return;
    (native->*part.preload)();
    // The error is looked at before readiness, so a part that reports both counts as failed.
    // Preload is asked again on each frame of the wait.
    if (const std::optional<std::string>& error = native->*part.error) {
      State = PromoState::Error;
      Error = error;
      co_return;
    }
    if (native->*part.ready || (part.supported != nullptr && !(native->*part.supported)())) co_return;
    co_await engine::WaitForNextFrame();
  }
}

}  // namespace zanthe
