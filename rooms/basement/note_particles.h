#pragma once
// The shared bursts of notes a played part or tooth gives off.
#include "engine/math/vector3.h"
#include "engine/object/component.h"
#include "kits/touch/st_touch.h"

namespace zanthe {

// Moves the particle system to the midpoint (x and y) between the finger's point on the plane
// z = 4 and `at`, at the finger's z, and plays it with its children. Nothing for none.
void PlayNoteParticles(engine::Component* particles, const STTouch& touch, const engine::Vector3& at);

}  // namespace zanthe
