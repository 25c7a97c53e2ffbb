#include "platform/facade.h"

#include "platform/analytics.h"
#include "platform/controller.h"
#include "platform/native.h"

namespace zanthe {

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
