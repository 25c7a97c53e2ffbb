/*
 * Decides whether a device matches a filter from its graphics chip name, memory size or screen
 * size. Passed() runs the subclass's Evaluate() on the first call and returns the stored answer
 * afterwards. The memory and resolution filters ask their optional chip filter through its own
 * Passed(), so filters sharing one chip asset share its cached result.
 */
#include "core/device/device_lock_filter.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/base/text.h"
#include "engine/platform/screen.h"
#include "engine/platform/system_info.h"

namespace zanthe {
namespace {

// The first run of decimal digits in the text, 0 when there is none (saturating).
int FirstNumber(const std::string& text) {
  auto begin = std::find_if(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  long long value = 0;
  for (auto it = begin; it != text.end() && std::isdigit(static_cast<unsigned char>(*it)); ++it) {
    // The cap at each step keeps a long run of digits from overflowing and the result within int.
    value = std::min<long long>(value * 10 + (*it - '0'), 1'000'000'000);
  }
  return static_cast<int>(value);
}

}  // namespace

bool DeviceFilterBase::Passed() {
  if (!hasEvaluated) {
    // Set before Evaluate() runs, so a nested call returns the current value of passed instead of
    // recursing.
    hasEvaluated = true;
    passed = Evaluate();
  }
  return passed;
}

bool DeviceLockFilterAndroidGraphicsDevice::Evaluate() {
  const std::string name = engine::ToLower(engine::SystemInfo::graphicsDeviceName());
  if (name.find(engine::ToLower(graphicsDeviceNameToMatch)) == std::string::npos) return false;
  // "Adreno (TM) 225" gives 225, inside the default 200 to 299; a name without digits gives 0.
  const int number = FirstNumber(name);
  return number >= deviceVersionRangeMin && number <= deviceVersionRangeMax;
}

bool DeviceLockFilter::Evaluate() {
  if (graphicsDeviceFilter && graphicsDeviceFilter->Passed()) return true;
  // Strictly below: a device with exactly the limit does not pass.
  return engine::SystemInfo::systemMemorySize() < excludeDevicesOverRAM;
}

bool DeviceLockFilterResolution::Evaluate() {
  if (graphicsDeviceFilter && !graphicsDeviceFilter->Passed()) return false;
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  const float longSide = static_cast<float>(std::max(w, h));
  const float shortSide = static_cast<float>(std::min(w, h));
  const float exLong = std::max(excludeResolution.x, excludeResolution.y);
  const float exShort = std::min(excludeResolution.x, excludeResolution.y);
  // With 2048 x 1536 excluded, a 1536 x 2048 screen fails because both sides are equal, while 2160
  // x 1080 passes on its long side alone.
  return longSide > exLong || shortSide > exShort;
}

}  // namespace zanthe
