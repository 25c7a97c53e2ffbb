#pragma once
// Surface properties shared by 2D colliders and bodies (an asset: "type": "PhysicsMaterial2D").
// A collider uses its own material, else its body's, else the default (friction 0.4,
// bounciness 0). Colliders read the values when their shapes are built: after changing a
// shared material, assign it again to apply it.
#include <string>

#include "engine/scene/asset.h"

namespace engine {

class PhysicsMaterial2D final : public Asset {
  ENGINE_OBJECT(PhysicsMaterial2D, Asset)

 public:
  explicit PhysicsMaterial2D(std::string name = "PhysicsMaterial2D", float friction_ = 0.4f,
                             float bounciness_ = 0.0f)
      : Asset(std::move(name)), friction(friction_), bounciness(bounciness_) {}

  float friction = 0.4f;    // Coulomb coefficient, mixed between two surfaces as sqrt(a * b)
  float bounciness = 0.0f;  // restitution 0..1, the larger of two surfaces wins

  template <class V>
  void Visit(V& v) {
    v("friction", friction);
    v("bounciness", bounciness);
  }
};

}  // namespace engine
