#pragma once
// Editor-made device filters. Each evaluates once per process (on load or first read) and then
// answers its cached result.
#include "engine/base/object.h"
#include "engine/math/vector2.h"
#include "engine/scene/asset.h"

namespace zanthe {

// Base of the three filters: the once-per-process cache.
class DeviceFilterBase : public engine::Asset {
  ENGINE_OBJECT(DeviceFilterBase, engine::Asset)

 public:
  bool Passed();
  bool passed = false;
  bool hasEvaluated = false;
  // Editor grouping flags, read and kept, not acted on outside the editor.
  bool _iOS = false, _Android = false, _Editor = false, EditorPass = true, _General = false, _Windows = false;

 protected:
  // The chip filter has only the Android and editor flags; the others have all six.
  template <class V>
  void VisitPlatformFlags(V& v, bool allPlatforms) {
    if (allPlatforms) v("_iOS", _iOS);
    v("_Android", _Android);
    v("_Editor", _Editor);
    v("EditorPass", EditorPass);
    if (!allPlatforms) return;
    v("_General", _General);
    v("_Windows", _Windows);
  }

  virtual bool Evaluate() = 0;
  void OnLoaded() override { Passed(); }
};

// Passes for a graphics chip whose name contains the text and whose first number is in range.
class DeviceLockFilterAndroidGraphicsDevice : public DeviceFilterBase {
  ENGINE_OBJECT(DeviceLockFilterAndroidGraphicsDevice, DeviceFilterBase)

 public:
  std::string graphicsDeviceNameToMatch = "adreno";
  int deviceVersionRangeMin = 200;
  int deviceVersionRangeMax = 299;

  template <class V>
  void Visit(V& v) {
    v("graphicsDeviceNameToMatch", graphicsDeviceNameToMatch);
    v("deviceVersionRangeMin", deviceVersionRangeMin);
    v("deviceVersionRangeMax", deviceVersionRangeMax);
    VisitPlatformFlags(v, false);
  }

 protected:
  bool Evaluate() override;
};

// Passes when the chip filter is set and passes, else when the memory is below the limit.
class DeviceLockFilter : public DeviceFilterBase {
  ENGINE_OBJECT(DeviceLockFilter, DeviceFilterBase)

 public:
  int excludeDevicesOverRAM = 0;  // MB
  engine::Handle<DeviceLockFilterAndroidGraphicsDevice> graphicsDeviceFilter;

  template <class V>
  void Visit(V& v) {
    v("excludeDevicesOverRAM", excludeDevicesOverRAM);
    v("graphicsDeviceFilter", graphicsDeviceFilter);
    VisitPlatformFlags(v, true);
  }

 protected:
  bool Evaluate() override;
};

// Fails when the chip filter is set and fails; else passes when the screen is larger than the
// excluded resolution on either side, whatever the orientation.
class DeviceLockFilterResolution : public DeviceFilterBase {
  ENGINE_OBJECT(DeviceLockFilterResolution, DeviceFilterBase)

 public:
  engine::Vector2 excludeResolution;  // whole pixels
  engine::Handle<DeviceLockFilterAndroidGraphicsDevice> graphicsDeviceFilter;

  template <class V>
  void Visit(V& v) {
    v("excludeResolution", excludeResolution);
    v("graphicsDeviceFilter", graphicsDeviceFilter);
    VisitPlatformFlags(v, true);
  }

 protected:
  bool Evaluate() override;
};

}  // namespace zanthe
