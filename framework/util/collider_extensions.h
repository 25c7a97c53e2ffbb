#pragma once
// Ray tests against one collider, at the reach every touch test of the game uses.
#include "engine/math/geometry.h"

namespace engine {
class Collider;
}

namespace zanthe {

struct ColliderExtensions {
  // World units.
  static constexpr float RAYCAST_DISTANCE = 100.0f;

  // Whether the ray hits the collider within RAYCAST_DISTANCE; false without a collider.
  static bool Raycast(const engine::Collider* collider, const engine::Ray& ray);
};

}  // namespace zanthe
