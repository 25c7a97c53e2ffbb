#pragma once
// The screen as the game sees it, in pixels (origin bottom-left, y up). The host reports size,
// density and safe area; the game may change the resolution. Readable from any thread.
#include <cstdint>

#include "engine/math/geometry.h"

namespace engine {

enum class ScreenOrientation {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};

// The member name ("LandscapeLeft").
const char* ScreenOrientationName(ScreenOrientation orientation);

class Screen {
 public:
  static constexpr int kDesktopWidth = 1920;
  static constexpr int kDesktopHeight = 1080;

  static int width();
  static int height();
  // Dots per inch; 0 when unknown.
  static float dpi();
  // The part of the screen clear of notches and system bars.
  static Rect safeArea();
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation orientation);
  static bool fullScreen();

  // The game's resolution change: width, height and safe area (scaled with the size) report the
  // new values at once. Sizes <= 0 are refused with an error.
  static void SetResolution(int width, int height, bool fullScreen);
  // The host's report. The safe area becomes the whole screen until SetSafeArea. Negative values
  // are refused with an error; 0 means unknown.
  static void SetSize(int width, int height, float dpi);
  // Clipped to the screen; non-finite values are refused.
  static void SetSafeArea(const Rect& area);

  // Changes whenever width, height or the safe area change: compare it each frame to notice a
  // new layout.
  static std::uint64_t sizeVersion();

  static void ResetToDefaults();
};

}  // namespace engine
