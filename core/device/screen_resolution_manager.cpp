/*
 * Changes the render resolution as a share of the native size or to a given height. The part and
 * height overloads read nativeResolution() first and compute from it, so repeated calls do not
 * build on each other.
 */
#include "core/device/screen_resolution_manager.h"

#include <cmath>

#include "engine/platform/screen.h"

namespace zanthe {

// The first call fixes the native size for later ones, so it has to come before any resolution
// change.
ScreenResolutionManager::Resolution ScreenResolutionManager::nativeResolution() {
  if (!recorded_) {
    recorded_ = true;
    native_ = {engine::Screen::width(), engine::Screen::height()};
  }
  return native_;
}

void ScreenResolutionManager::SetResolution(float partResolution) {
  const Resolution n = nativeResolution();
  if (n.height <= 0) return;
  const float h = static_cast<float>(n.height);
  // A native 1080 x 1920 with part 0.5 gives 540 x 960, and gives the same when applied again.
  const int height = static_cast<int>(std::floor(h * partResolution));
  const int width = static_cast<int>(std::floor(static_cast<float>(n.width) / h * h * partResolution));
  engine::Screen::SetResolution(width, height, true);
}

void ScreenResolutionManager::SetResolution(int newHeight) {
  const Resolution n = nativeResolution();
  if (n.height <= 0) return;
  const int width = static_cast<int>(std::floor(static_cast<float>(n.width) / static_cast<float>(n.height) * newHeight));
  engine::Screen::SetResolution(width, newHeight, true);
}

// Takes the height first, while Screen::SetResolution takes the width first.
void ScreenResolutionManager::SetResolution(int newHeight, int newWidth) {
  engine::Screen::SetResolution(newWidth, newHeight, true);
}

float ScreenResolutionManager::GetCurrentResolutionPart() {
  const int current = engine::Screen::height();
  // The inverse of the part applied: native height 1920 at a current 960 gives 2.0.
  return current > 0 ? static_cast<float>(nativeResolution().height) / static_cast<float>(current) : 1.0f;
}

void ScreenResolutionManager::ResetForTests() { recorded_ = false; }

}  // namespace zanthe
