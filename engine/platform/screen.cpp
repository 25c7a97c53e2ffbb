/*
 * Holds the screen's size, safe area, density, orientation and full-screen flag in one
 * mutex-guarded state that can be used from several threads. Size and safe-area changes go through
 * Apply, which raises a version number only when something differs, so a reader can compare
 * versions instead of values. Refused input is logged before the lock is taken, since the mutex is
 * not recursive and a log listener might read the screen.
 */
#include "engine/platform/screen.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "engine/base/log.h"

namespace engine {
namespace {

struct ScreenState {
  std::mutex mutex;
  int width = Screen::kDesktopWidth;
  int height = Screen::kDesktopHeight;
  float dpi = 0.0f;
  Rect safeArea{0.0f, 0.0f, static_cast<float>(Screen::kDesktopWidth),
                static_cast<float>(Screen::kDesktopHeight)};
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool fullScreen = true;
  std::uint64_t version = 0;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

Rect Whole(int w, int h) { return {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}; }

// The far edges are clamped from the near ones upward, so an area wholly outside the screen
// collapses to zero size instead of a negative one. Width and height must not be negative, or the
// clamp bounds would cross.
Rect ClipTo(const Rect& r, int w, int h) {
  const float x0 = std::clamp(r.xMin(), 0.0f, static_cast<float>(w));
  const float y0 = std::clamp(r.yMin(), 0.0f, static_cast<float>(h));
  const float x1 = std::clamp(r.xMax(), x0, static_cast<float>(w));
  const float y1 = std::clamp(r.yMax(), y0, static_cast<float>(h));
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Applies a new size and safe area under the lock, counting a change.
void Apply(ScreenState& s, int w, int h, const Rect& area) {
  if (s.width == w && s.height == h && s.safeArea == area) return;
  s.width = w;
  s.height = h;
  s.safeArea = area;
  ++s.version;
}

}  // namespace

const char* ScreenOrientationName(ScreenOrientation orientation) {
  switch (orientation) {
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    case ScreenOrientation::AutoRotation: return "AutoRotation";
  }
  return "AutoRotation";
}

int Screen::width() {
  std::lock_guard lock(State().mutex);
  return State().width;
}

int Screen::height() {
  std::lock_guard lock(State().mutex);
  return State().height;
}

float Screen::dpi() {
  std::lock_guard lock(State().mutex);
  return State().dpi;
}

Rect Screen::safeArea() {
  std::lock_guard lock(State().mutex);
  return State().safeArea;
}

ScreenOrientation Screen::orientation() {
  std::lock_guard lock(State().mutex);
  return State().orientation;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
  std::lock_guard lock(State().mutex);
  State().orientation = orientation;
}

bool Screen::fullScreen() {
  std::lock_guard lock(State().mutex);
  return State().fullScreen;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
  if (width <= 0 || height <= 0) {
    Debug::LogError("Screen: refused resolution " + std::to_string(width) + "x" +
                    std::to_string(height));
    return;
  }
  ScreenState& s = State();
  std::lock_guard lock(s.mutex);
  Rect area = Whole(width, height);
  // Scales the safe area with the size: going from 1920 to 960 wide, an area at x 100 with width
  // 1720 moves to x 50 with width 860. A stored size of zero has no ratio, so the whole new screen
  // is used.
  if (s.width > 0 && s.height > 0) {
    const float sx = static_cast<float>(width) / static_cast<float>(s.width);
    const float sy = static_cast<float>(height) / static_cast<float>(s.height);
    const Rect& a = s.safeArea;
    area = ClipTo(Rect(a.x * sx, a.y * sy, a.width * sx, a.height * sy), width, height);
  }
  s.fullScreen = fullScreen;
  Apply(s, width, height, area);
}

// Resets the safe area to the whole screen, so SetSafeArea must follow each call where there are
// insets. Zero sizes are accepted here, unlike in SetResolution. A change of dpi alone does not
// raise the version.
void Screen::SetSize(int width, int height, float dpi) {
  // The negated comparison also refuses NaN, for which every ordered comparison is false.
  if (width < 0 || height < 0 || !(dpi >= 0.0f) || !std::isfinite(dpi)) {
    Debug::LogError("Screen: refused size " + std::to_string(width) + "x" + std::to_string(height) +
                    " at " + std::to_string(dpi) + " dpi");
    return;
  }
  ScreenState& s = State();
  std::lock_guard lock(s.mutex);
  s.dpi = dpi;
  Apply(s, width, height, Whole(width, height));
}

void Screen::SetSafeArea(const Rect& area) {
  if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
      !std::isfinite(area.height)) {
    Debug::LogError("Screen: refused a non-finite safe area");
    return;
  }
  ScreenState& s = State();
  std::lock_guard lock(s.mutex);
  Apply(s, s.width, s.height, ClipTo(area, s.width, s.height));
}

std::uint64_t Screen::sizeVersion() {
  std::lock_guard lock(State().mutex);
  return State().version;
}

void Screen::ResetToDefaults() {
  ScreenState& s = State();
  std::lock_guard lock(s.mutex);
  s.dpi = 0.0f;
  s.orientation = ScreenOrientation::LandscapeLeft;
  s.fullScreen = true;
  // The version is never set back; it rises if the defaults differ from the current size or area,
  // so readers holding an older number notice the reset.
  Apply(s, kDesktopWidth, kDesktopHeight, Whole(kDesktopWidth, kDesktopHeight));
}

}  // namespace engine
