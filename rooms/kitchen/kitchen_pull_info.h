#pragma once
// What a node's parts learn of a pull and of a suction.
#include "engine/base/object.h"
#include "engine/math/vector3.h"

namespace zanthe {

class KitchenToy;

struct PulledInfo {
  bool isPulling = false;
  float normalizedPulledTime = 0.0f;
  float pulledStrength = 0.0f;
  engine::Handle<KitchenToy> pulledToy;
};

struct SuctionInfo {
  engine::Vector3 position;
  engine::Vector3 direction;
  float suctionTime = -1.0f;
  float normalizedSuctionTime = 0.0f;
};

}  // namespace zanthe
