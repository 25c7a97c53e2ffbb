/*
 * Sums frame times, and every updateFrame frames writes their mean rate at graphIndex_ and hands
 * the whole array to the material.
 */
#include "devtools/stats/vert_graph_updater.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "engine/render/renderer.h"

namespace zanthe {

void VertGraphUpdater::Start() {
  if (auto* renderer = GetComponent<engine::Renderer>()) mat = renderer->material();
  arrayValues_.assign(static_cast<std::size_t>(std::max(graphPoints, 0)), 0.0f);
  Hand();
}

void VertGraphUpdater::Hand() const {
  if (mat) mat->SetFloatArray(arrayName, arrayValues_);
}

void VertGraphUpdater::Update() {
  // updateFrame is the divisor of the modulo below, so zero must stop here.
  if (arrayValues_.empty() || updateFrame <= 0) return;
  if (graphIndex_ >= static_cast<int>(arrayValues_.size())) graphIndex_ = 0;
  frameTime += engine::Time::deltaTime();
  if (engine::Time::frameCount() % updateFrame != 0) return;
  // Five frames taking 0.1 seconds in all give 1 / (0.1 / 5) = 50.
  arrayValues_[static_cast<std::size_t>(graphIndex_)] = 1.0f / (frameTime / static_cast<float>(updateFrame));
  Hand();
  ++graphIndex_;
  frameTime = 0.0f;
}

}  // namespace zanthe
