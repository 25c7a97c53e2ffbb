#pragma once
// One finger on the screen, as the game reads it each frame, and the raw event that feeds it.
// Positions in pixels, origin bottom-left, y up.
#include <optional>
#include <string_view>

#include "engine/math/vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
  // Movement since the previous frame's report.
  Vector2 deltaPosition;
  // Game time since the previous frame (s); 0 in the finger's first frame.
  float deltaTime = 0.0f;
  int tapCount = 1;
};

// What the host (or a script) reports for one finger. Stationary only confirms the finger is
// still down: fingers are reported every frame while down without it.
struct TouchEvent {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
};

// "began", "moved", "stationary", "ended", "canceled".
const char* TouchPhaseName(TouchPhase phase);
// Lower-case names as above; "cancelled" is accepted too.
std::optional<TouchPhase> ParseTouchPhase(std::string_view name);

}  // namespace engine
