#pragma once
// Private to the 2D physics .cpp files: the scene queries over the Box2D world.
#include <span>

#include "engine/physics2d/contact_filter2d.h"
#include "engine/physics2d/raycast_hit2d.h"

struct b2Body;

namespace engine::detail {

class World2D;

// The world must be prepared. Fixtures of `skip` (a body) are never reported.
int CastRay(World2D& world, Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
            std::span<RaycastHit2D> results, const b2Body* skip);
int OverlapCircle(World2D& world, Vector2 center, float radius, const ContactFilter2D& filter,
                  std::span<Collider2D*> results);

}  // namespace engine::detail
