/*
 * Sorts the screen's dpi into density classes by its ratio to DEFAULT_DPI.
 */
#include "platform/display_metrics_util.h"

#include "engine/platform/screen.h"

DisplayMetricsUtil::ResolutionType DisplayMetricsUtil::GetResolutionType() {
  return ResolutionTypeFor(engine::Screen::dpi());
}

DisplayMetricsUtil::ResolutionType DisplayMetricsUtil::ResolutionTypeFor(float dpi) {
  const float ratio = (dpi == 0.0f ? DEFAULT_DPI : dpi) / DEFAULT_DPI;
  // The bounds are exclusive: 240 dpi gives exactly 1.5 and stays hdpi; 0 dpi gives 1.0, so mdpi.
  if (ratio > 1.5f) return ResolutionType::xhdpi;
  if (ratio > 1.0f) return ResolutionType::hdpi;
  if (ratio > 0.75f) return ResolutionType::mdpi;
  return ResolutionType::ldpi;
}
