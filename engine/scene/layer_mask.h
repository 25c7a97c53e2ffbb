#pragma once
// The 32 object layers by name (from the project settings) and masks over them.
// Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" are named
// until the settings say otherwise.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int bits) : value(bits) {}
  constexpr operator int() const { return value; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0;
  }

  static constexpr int kAllLayers = ~0;
  // Every layer but "Ignore Raycast" (2): what scene queries use unless told otherwise.
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);

  // -1 for an unknown or empty name.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed layer or an index outside 0..31.
  static std::string LayerToName(int layer);
  // The bits of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);

  // Replaces the names (the project settings do this); missing entries become unnamed.
  static void SetLayerNames(const std::array<std::string, 32>& names);
  static const std::array<std::string, 32>& layerNames();
};

}  // namespace engine
