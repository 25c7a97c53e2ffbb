/*
 * Runs each platform class's own reset and closes the parental lock, so that a second start in one
 * process does not inherit values from the first.
 */
#include "platform/platform_statics.h"

#include "platform/android_settings.h"
#include "platform/controller.h"
#include "platform/facade.h"
#include "platform/parental_lock.h"
#include "platform/platform_data.h"
#include "platform/service.h"
#include "platform/tracking.h"

namespace zanthe {

void ResetPlatformStatics() {
  Controller::Reset();
  Facade::Reset();
  PlatformAPI::Reset();
  ServiceEndpoints::Reset();
  ServiceDebug::Reset();
  AndroidSettings::Reset();
  Tracking::Reset();
  ParentalLock::visible = false;
}

}  // namespace zanthe
