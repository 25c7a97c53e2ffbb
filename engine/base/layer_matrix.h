#pragma once
// Which of the 32 layers collide with which: a symmetric matrix kept as one mask per layer, and
// the checked front the 2D and 3D physics settings offer over it.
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

// A physics API's layer calls over its matrix. A layer outside 0..31 is an error naming the call
// ("Physics2D.SetLayerCollisionMask: layer 40 is not in 0..31") and changes nothing; every
// change bumps `version`, so live worlds look at their contacts again.
struct LayerSettings {
  LayerMatrix& matrix;
  int& version;
  const char* api;  // "Physics2D"

  int GetLayerCollisionMask(int layer) const;
  void SetLayerCollisionMask(int layer, int mask);
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  // False for a layer outside 0..31, without an error.
  bool LayersCollide(int layerA, int layerB) const;
};

}  // namespace engine
