#pragma once
// Which of the 32 layers collide with which: a symmetric matrix kept as one mask per layer.
#include <cstdint>

namespace engine {

struct LayerMatrix {
  std::uint32_t masks[32];

  LayerMatrix() {
    for (auto& m : masks) m = 0xFFFFFFFFu;
  }
  // Sets the layer's row and mirrors it into the other layers' rows.
  void SetMask(int layer, std::uint32_t mask) {
    for (int other = 0; other < 32; ++other) Set(layer, other, ((mask >> other) & 1u) != 0);
  }
  void Set(int a, int b, bool collide) {
    if (collide) {
      masks[a] |= 1u << b;
      masks[b] |= 1u << a;
    } else {
      masks[a] &= ~(1u << b);
      masks[b] &= ~(1u << a);
    }
  }
  bool Collide(int a, int b) const { return ((masks[a] >> b) & 1u) != 0; }
};

}  // namespace engine
