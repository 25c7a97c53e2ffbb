#pragma once
// Private to the 3D physics .cpp files.
#include "engine/physics3d/collider.h"
#include "engine/physics3d/detail/bullet_world.h"

namespace engine::detail {

// The collider's shape in world units at its current pose (out.pose); false when it has no
// usable shape (degenerate, not finite, or an unknown kind). convexOnly: meshes as hulls.
bool MakeShape(const Collider& collider, bool convexOnly, OwnedShape& out);

}  // namespace engine::detail
