#pragma once
// The component on the library's child "Analytics": every analytics event of the library and the
// game passes here on its way to the host. Events are dropped, unreported, while analytics is off.
#include <string>

#include "engine/object/behaviour.h"
#include "engine/platform/json_fwd.h"
#include "platform/platform_data.h"

namespace zanthe {

class Native;

class Analytics : public engine::Behaviour {
  ENGINE_OBJECT(Analytics, engine::Behaviour)

 public:
  void TrackEvent(const std::string& eventName) { TrackEvent(eventName, nullptr); }
  // eventInfo: an object of properties in the order they go out, or null.
  void TrackEvent(const std::string& eventName, const engine::Json* eventInfo);
  void TrackAdjustEvent(const std::string& token);
  void TrackAdjustPurchaseEvent(const std::string& token, double revenue, const std::string& currency);

  // Whether the host reports this app installed: asked about the service's app list once it has
  // loaded, else about this one app. A host failure answers false.
  static bool IsAppInstalled(const std::string& bundleID);

  // The platform data's analytics mode.
  static PlatformData::Mode AnalyticsMode();
};

}  // namespace zanthe
