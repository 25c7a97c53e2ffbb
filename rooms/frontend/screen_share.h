#pragma once
// How far a finger has moved since it was pressed, in shares of the screen's width and height,
// the measure the props use to tell a swipe from a touch that stays.
#include <algorithm>

#include "engine/math/vector2.h"
#include "engine/platform/screen.h"
#include "kits/touch/st_touch.h"

namespace zanthe {

inline engine::Vector2 MovedScreenShare(const STTouch& touch) {
  const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
  const float h = static_cast<float>(std::max(engine::Screen::height(), 1));
  return {(touch.Position.x - touch.StartPosition.x) / w, (touch.Position.y - touch.StartPosition.y) / h};
}

}  // namespace zanthe
