/*
 * Turns filter results into quality settings and object visibility. The manager sets
 * anti-aliasing, frame rate and resolution, while the two other behaviours switch objects on or
 * off when they wake. All of them ask through Passes().
 */
#include "core/device/zanthe_lock_filter_manager.h"

#include "core/device/screen_resolution_manager.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/quality_settings.h"

namespace zanthe {
namespace {
// An unset filter counts as not passing, so an empty antialiasingFilter leaves 4 samples and a
// DeviceLock without a filter deactivates its object.
template <class T>
bool Passes(const engine::Handle<T>& f) {
  return f && f->Passed();
}
}  // namespace

void ZantheLockFilterManager::Apply() {
  engine::QualitySettings::SetAntiAliasing(Passes(antialiasingFilter) ? 0 : 4);
  if (Passes(lockFramerate)) {
    engine::Application::SetTargetFrameRate(30);
    engine::QualitySettings::SetVSyncCount(0);
  } else {
    engine::QualitySettings::SetVSyncCount(1);
    engine::Application::SetTargetFrameRate(60);
  }
  if (Passes(screenResolutionCheck)) ScreenResolutionManager::SetResolution(0.5f);
}

void DeviceLock::Awake() {
  if (!Passes(LockFilter)) gameObject()->SetActive(false);
}

// The first passing entry wins and later ones are hidden even if they pass. With no match the base
// object stays untouched.
void DeviceLockFilterSwitchGameObjects::Awake() {
  engine::Transform* base = baseTransform.Get();
  bool shown = false;
  for (DeviceLockFilterInfo& entry : lockFilters) {
    engine::Transform* t = entry.transform.Get();
    if (t == nullptr) continue;
    if (!shown && Passes(entry.deviceLockFilter)) {
      shown = true;
      if (base != nullptr) {
        // The base's name has to be copied before the next line overwrites it.
        t->gameObject()->SetName(base->gameObject()->name());
        base->gameObject()->SetName("");
        base->gameObject()->SetActive(false);
      }
      t->gameObject()->SetActive(true);
    } else {
      t->gameObject()->SetActive(false);
    }
  }
}

}  // namespace zanthe
