#pragma once
// Start position and direction of a new particle from the shape module, in the system's local
// space. Always draws the same number of random values for a shape type.
#include "engine/math/vector3.h"
#include "engine/particles/particle_modules.h"

namespace engine::particle_shape {

void Sample(const ShapeModule& shape, Vector3& position, Vector3& direction);

}  // namespace engine::particle_shape
