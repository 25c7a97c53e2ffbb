#pragma once
// The static front of the platform library that the game calls. Every call reaches the library's
// root first, which is made on first use.
#include <string>

#include "engine/platform/json_fwd.h"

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

  // The parents' gate does not exist yet, so it is never visible.
  static bool IsParentalLockVisible();
  static bool IsModalOpen();
  // eventInfo: the properties in order, or null; addInAppPrefix puts InAppPrefix before the name.
  static void TrackEvent(const std::string& eventName, const engine::Json* eventInfo, bool addInAppPrefix);
  static void TrackEvent(const std::string& eventName, bool addInAppPrefix) {
    TrackEvent(eventName, nullptr, addInAppPrefix);
  }
  static bool IsTrackingEnabled();
};

}  // namespace zanthe
