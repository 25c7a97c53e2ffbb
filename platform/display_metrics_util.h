#pragma once
// The screen's density class, from its dots per inch against the baseline of 160.
class DisplayMetricsUtil {
 public:
  enum class ResolutionType : int { ldpi = 0, mdpi = 1, hdpi = 2, xhdpi = 3 };

  static constexpr float DEFAULT_DPI = 160.0f;

  // The engine's screen; a screen that reports 0 dpi counts as DEFAULT_DPI.
  static ResolutionType GetResolutionType();
  static ResolutionType ResolutionTypeFor(float dpi);
};
