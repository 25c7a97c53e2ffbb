#pragma once
// The platform library's root: the object "OmbrixVorlix", kept across scene loads, with its
// children "Analytics", "Lock", "Native" and "Settings", made on first use while the game plays.
// Its children are reached through it; none while quitting or outside play.
#include "engine/object/behaviour.h"
#include "engine/base/object.h"
#include "platform/platform_data.h"

namespace zanthe {

class Analytics;
class Native;
class Settings;

class Controller : public engine::Behaviour {
  ENGINE_OBJECT(Controller, engine::Behaviour)

 public:
  static constexpr const char* kRootName = "OmbrixVorlix";

  // The root, made on first use; null while quitting, outside play, or without a runtime.
  static Controller* Instance();
  static Native* NativeOrNull();
  static Analytics* AnalyticsOrNull();

  Analytics* analytics() const;
  Native* native() const;
  Settings* settings() const;

  static const PlatformData& GetPlatformData() { return PlatformAPI::Instance().ReadData(); }
  static bool TrackingEnabled() { return GetPlatformData().IsTrackingEnabled; }
  static bool ParentsEnabled() { return GetPlatformData().ParentsEnabled; }
  static bool PromoEnabled() { return GetPlatformData().PromoEnabled; }

  // The platform data's parent settings, in order, into AndroidSettings: "parents_enabled" and
  // "cross_promotion_enabled" only while those tiles exist; types the host does not show skipped.
  static void RegisterSettings();
  void SendEventAppStarted();

  // A fresh process: no root, not quitting.
  static void Reset();

 protected:
  void OnApplicationQuit() override { IsQuitting = true; }

 private:
  static inline bool IsQuitting = false;
  static inline engine::Handle<Controller> s_Instance;

  engine::Handle<Analytics> m_Analytics;
  engine::Handle<Native> m_Native;
  engine::Handle<Settings> m_Settings;
};

}  // namespace zanthe
