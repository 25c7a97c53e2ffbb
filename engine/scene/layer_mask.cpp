/*
 * Keeps one process-wide table of 32 layer names and converts between names, layer numbers and bit
 * masks by scanning it, so replacing the table changes what later calls return.
 */
#include "engine/scene/layer_mask.h"

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
  static auto* names = new std::array<std::string, 32>{
      "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  return *names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < 32; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  // Unsigned so that layer 31 can be shifted into the top bit. With the default names, {"Water",
  // "UI"} gives 16 | 32 = 48.
  unsigned mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void LayerMask::SetLayerNames(const std::array<std::string, 32>& names) { Names() = names; }

const std::array<std::string, 32>& LayerMask::layerNames() { return Names(); }

}  // namespace engine
