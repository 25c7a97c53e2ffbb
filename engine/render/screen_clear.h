#pragma once
// Clearing the screen outside any camera. Every frame is drawn whole by the cameras, each
// clearing as its own settings say, so a clear between frames would never be seen: the call is
// accepted and does nothing.
#include "engine/math/color.h"

namespace engine {

struct ScreenClear {
  static void Clear(bool clearDepth, bool clearColor, const Color& backgroundColor) {
    (void)clearDepth;
    (void)clearColor;
    (void)backgroundColor;
  }
  static void ClearToWhite() { Clear(false, true, Color::White()); }
};

}  // namespace engine
