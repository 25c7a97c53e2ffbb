/*
 * Turns a touch into the object it grabs. A null touch, or a sweep without a movable body, gives
 * null.
 */
#include "kits/drag/touch_controller_3d.h"

#include "engine/physics3d/physics.h"
#include "engine/physics3d/rigidbody.h"

namespace zanthe {

engine::GameObject* TouchController3D::GetTouchableCollider(STTouch* touch) {
  if (touch == nullptr) return nullptr;
  const engine::Ray ray = touch->ToRay();
  const std::vector<engine::RaycastHit> hits =
      engine::Physics::SphereCastAll(ray, CAST_RADIUS, CAST_LENGTH, draggableLayerMask);
  engine::Collider* best = nullptr;
  float bestDistance = engine::Mathf::Infinity;
  for (const engine::RaycastHit& hit : hits) {
    const engine::Rigidbody* body = hit.collider != nullptr ? hit.collider->attachedRigidbody() : nullptr;
    // Colliders without a body and kinematic bodies are passed over, so fixed scenery in front
    // cannot win the pick.
    if (body == nullptr || body->isKinematic()) continue;
    // The cross product's length grows with the hit's distance from the ray's line. The
    // direction's length scales every hit alike, so the ranking holds.
    const float d = engine::Vector3::Cross(ray.direction, hit.point - ray.origin).Magnitude();
    if (d < bestDistance) {
      best = hit.collider;
      bestDistance = d;
    }
  }
  return best != nullptr ? best->gameObject() : nullptr;
}

}  // namespace zanthe
