/*
 * Brings requested quality values into their allowed ranges before storing them.
 */
#include "engine/platform/quality_settings.h"

#include <algorithm>

namespace engine {

void QualitySettings::SetAntiAliasing(int samples) {
  // Tested from the highest down: 6 gives 4, 16 gives 8, and 1 or a negative count gives 0.
  if (samples >= 8) {
    antiAliasing_ = 8;
  } else if (samples >= 4) {
    antiAliasing_ = 4;
  } else if (samples >= 2) {
    antiAliasing_ = 2;
  } else {
    antiAliasing_ = 0;
  }
}

void QualitySettings::SetVSyncCount(int count) { vSyncCount_ = std::clamp(count, 0, 4); }

void QualitySettings::SetQualityLevel(int level) { qualityLevel_ = std::max(level, 0); }

void QualitySettings::ResetToDefaults() {
  antiAliasing_ = 0;
  vSyncCount_ = 1;
  qualityLevel_ = 0;
}

}  // namespace engine
