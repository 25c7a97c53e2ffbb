#pragma once
// How a vacuum talks to what it sucks: a swallowed object hears the nozzle every frame, and an
// object may refuse to be pulled at all.
#include "engine/math/vector3.h"

namespace zanthe {

class ISuctionable {
 public:
  virtual ~ISuctionable() = default;
  // The nozzle tip's position and forward direction, every frame while being swallowed.
  virtual void Suction(engine::Vector3 position, engine::Vector3 direction) = 0;
};

class IKitchenVacuumable {
 public:
  virtual ~IKitchenVacuumable() = default;
  // False: a sucking vacuum never pulls this object.
  virtual bool Vacuumable() = 0;
};

}  // namespace zanthe
