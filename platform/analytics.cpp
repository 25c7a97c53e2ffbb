/*
 * Passes tracking calls on to the native bridge and asks the host which apps are installed. A call
 * made while there is no controller or bridge is dropped without an error.
 */
#include "platform/analytics.h"

#include "engine/platform/host_bridge.h"
#include "engine/platform/json.h"
#include "platform/controller.h"
#include "platform/native.h"

namespace zanthe {

PlatformData::Mode Analytics::AnalyticsMode() { return PlatformAPI::Instance().ReadData().AnalyticsMode; }

void Analytics::TrackEvent(const std::string& eventName, const engine::Json* eventInfo) {
  if (AnalyticsMode() == PlatformData::Mode::Unknown) return;
  Native* native = Controller::NativeOrNull();
  if (native == nullptr) return;
  native->TrackEvent(eventName, eventInfo);
}

void Analytics::TrackAdjustEvent(const std::string& token) {
  if (Native* native = Controller::NativeOrNull()) native->AdjustEvent(token);
}

void Analytics::TrackAdjustPurchaseEvent(const std::string& token, double revenue, const std::string& currency) {
  if (Native* native = Controller::NativeOrNull()) native->AdjustPurchaseEvent(token, revenue, currency);
}

bool Analytics::IsAppInstalled(const std::string& bundleID) {
  Controller* c = Controller::Instance();
  if (c == nullptr) return false;
  const Service* service = c->service();
  std::vector<App> asked;
  // Once the config has loaded, its app list is what the host is asked about, so an id missing
  // from that list answers false.
  if (service->State == ServiceState::Complete && service->ConfigData) {
    asked = service->ConfigData->Apps;
  } else {
    App app;
    app.BundleId = bundleID;
    // No URL scheme is known here, so the bundle id is used for both.
    app.UrlScheme = bundleID;
    asked.push_back(app);
  }
  try {
    for (const App& app : c->native()->CheckAppsAvailability(asked)) {
      // The answer may cover many apps, so the id is compared as well.
      if (app.Installed && app.BundleId == bundleID) return true;
    }
  } catch (const engine::HostError&) {
  }
  return false;
}

}  // namespace zanthe
