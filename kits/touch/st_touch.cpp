/*
 * Tells taps from slides by a touch's age and its distance from the starting point, measured in
 * density-independent pixels so that the limits do not depend on the screen's density.
 */
#include "kits/touch/st_touch.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/platform/screen.h"

namespace zanthe {

bool STTouch::Young() const { return engine::Time::time() - StartTime < timeForTap; }

bool STTouch::Tapped() const {
  return Young() && engine::Vector2::Distance(ComputeDIPos(engine::Vector3(StartPosition)), DIPos()) < 30.0f;
}

bool STTouch::Slided() const {
  // A move between 30 and 60 is neither a tap nor a slide.
  return Young() && engine::Vector2::Distance(ComputeDIPos(engine::Vector3(StartPosition)), DIPos()) > 60.0f;
}

bool STTouch::VerticallySlided() const {
  return Young() && std::fabs(ComputeDIPos(engine::Vector3(StartPosition)).y - DIPos().y) > 60.0f;
}

bool STTouch::HorizontallySlided() const {
  return Young() && std::fabs(ComputeDIPos(engine::Vector3(StartPosition)).x - DIPos().x) > 60.0f;
}

engine::Vector2 STTouch::ComputeDIPos(const engine::Vector3& pos) {
  const float dpi = engine::Screen::dpi();
  if (dpi == 0.0f) return {pos.x, pos.y};
  // At 320 dpi the scale is 2, so a move of 100 pixels counts as 50.
  const float scale = dpi / 160.0f;
  return {pos.x / scale, pos.y / scale};
}

float STTouch::DPIFactor() {
  const float dpi = engine::Screen::dpi();
  return dpi == 0.0f ? 1.0f : 160.0f / dpi;
}

}  // namespace zanthe
