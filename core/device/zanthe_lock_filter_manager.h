#pragma once
// The device-quality manager, made from the resource "ZantheLockFilterManager" in every scene:
// anti-aliasing, frame rate with vertical sync, and half render resolution on large screens.
#include "core/device/device_lock_filter.h"
#include "framework/behaviour/single_behaviour.h"

namespace zanthe {

class ZantheLockFilterManager : public SingleBehaviour<ZantheLockFilterManager> {
  ENGINE_OBJECT(ZantheLockFilterManager, engine::Behaviour)

 public:
  engine::Handle<DeviceLockFilter> antialiasingFilter;
  engine::Handle<DeviceLockFilter> lockFramerate;
  engine::Handle<DeviceLockFilter> kitchenLowEnd;
  engine::Handle<DeviceLockFilterResolution> screenResolutionCheck;

  template <class V>
  void Visit(V& v) {
    v("antialiasingFilter", antialiasingFilter);
    v("lockFramerate", lockFramerate);
    v("kitchenLowEnd", kitchenLowEnd);
    v("screenResolutionCheck", screenResolutionCheck);
  }

  // The settings the manager applies when it wakes.
  void Apply();

 protected:
  void Awake() override { Apply(); }
};

// Deactivates its object unless its filter passes.
class DeviceLock : public engine::Behaviour {
  ENGINE_OBJECT(DeviceLock, engine::Behaviour)

 public:
  engine::Handle<DeviceLockFilter> LockFilter;
  template <class V>
  void Visit(V& v) {
    v("LockFilter", LockFilter);
  }

 protected:
  void Awake() override;
};

// Shows the object of the first entry whose filter passes in place of the base object.
class DeviceLockFilterSwitchGameObjects : public engine::Behaviour {
  ENGINE_OBJECT(DeviceLockFilterSwitchGameObjects, engine::Behaviour)

 public:
  struct DeviceLockFilterInfo {
    engine::Handle<engine::Transform> transform;
    engine::Handle<DeviceLockFilter> deviceLockFilter;
    template <class V>
    void Visit(V& v) {
      v("transform", transform);
      v("deviceLockFilter", deviceLockFilter);
    }
  };
  engine::Handle<engine::Transform> baseTransform;
  std::vector<DeviceLockFilterInfo> lockFilters;

  template <class V>
  void Visit(V& v) {
    v("baseTransform", baseTransform);
    v("lockFilters", lockFilters);
  }

 protected:
  void Awake() override;
};

}  // namespace zanthe
