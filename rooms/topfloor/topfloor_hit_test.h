#pragma once
// The top floor's touch test: a ray against a collider's bounding box. A collider that is
// switched off or inactive has no bounds to hit (its empty box would sit at the origin).
#include "engine/physics3d/collider.h"

namespace zanthe {

inline bool BoundsMeetRay(const engine::Collider* collider, const engine::Ray& ray) {
  return collider != nullptr && collider->isActiveAndEnabled() && collider->bounds().IntersectRay(ray);
}

}  // namespace zanthe
