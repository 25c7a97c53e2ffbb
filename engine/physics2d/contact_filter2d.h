#pragma once
// Which colliders a 2D query may report: by layer mask, trigger flag and depth (the collider
// object's world z). A default filter passes every solid collider on every layer and skips
// triggers; NoFilter() passes triggers too.
#include "engine/math/mathf.h"

namespace engine {

class Collider2D;

struct ContactFilter2D {
  bool useTriggers = false;
  bool useLayerMask = false;
  bool useDepth = false;
  int layerMask = -1;
  float minDepth = Mathf::NegativeInfinity;
  float maxDepth = Mathf::Infinity;

  static ContactFilter2D NoFilter() {
    ContactFilter2D f;
    f.useTriggers = true;
    return f;
  }

  void SetLayerMask(int mask) {
    layerMask = mask;
    useLayerMask = true;
  }
  void ClearLayerMask() {
    layerMask = -1;
    useLayerMask = false;
  }
  // Inclusive range; the ends may come in either order.
  void SetDepth(float min, float max) {
    minDepth = Mathf::Min(min, max);
    maxDepth = Mathf::Max(min, max);
    useDepth = true;
  }
  void ClearDepth() {
    minDepth = Mathf::NegativeInfinity;
    maxDepth = Mathf::Infinity;
    useDepth = false;
  }

  bool PassesLayer(int layer) const { return !useLayerMask || (layerMask & (1 << (layer & 31))) != 0; }
  bool PassesDepth(float z) const { return !useDepth || (z >= minDepth && z <= maxDepth); }
  // The whole test: enabled, live, trigger rule, layer and depth.
  bool Passes(const Collider2D& collider) const;
};

}  // namespace engine
