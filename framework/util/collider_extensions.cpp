/*
 * Reduces a collider's ray test to yes or no; the hit details are dropped on return.
 */
#include "framework/util/collider_extensions.h"

#include "engine/physics3d/collider.h"

namespace zanthe {

bool ColliderExtensions::Raycast(const engine::Collider* collider, const engine::Ray& ray) {
  engine::RaycastHit hit;
  return collider != nullptr && collider->Raycast(ray, hit, RAYCAST_DISTANCE);
}

}  // namespace zanthe
