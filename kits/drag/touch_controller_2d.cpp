/*
 * Picks the nearest 2D collider around a touch on the z = 0 plane, passing over those without a
 * rigidbody and those whose IInterestedInTouch refuses. Setup must run first to give the filter
 * its layer mask.
 */
#include "kits/drag/touch_controller_2d.h"

#include <span>

#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "kits/drag/i_interested_in_touch.h"

namespace zanthe {

void TouchController2D::Setup() {
  TouchController::Setup();
  _colliderHits.fill(nullptr);
  _filter.SetLayerMask(draggableLayerMask);
}

engine::GameObject* TouchController2D::GetTouchableCollider(STTouch* touch) {
  if (touch == nullptr) return nullptr;
  const engine::Vector3 p = touch->ScreenPositionAtZ(0.0f);
  const int count = engine::Physics2D::OverlapCircle({p.x, p.y}, PICK_RADIUS, _filter, std::span(_colliderHits));
  engine::Collider2D* best = nullptr;
  float bestDistance = engine::Mathf::Infinity;
  for (int i = 0; i < count; ++i) {
    engine::Collider2D* hit = _colliderHits[i];
    engine::Rigidbody2D* body = hit->attachedRigidbody();
    if (body == nullptr) continue;
    // Distance is to the bounds, not the collider's shape: a touch 0.3 beside and 0.4 above them
    // gives a squared distance of 0.25, one inside gives 0.
    const engine::Vector3 nearest = hit->bounds().ClosestPoint(p);
    const float dx = nearest.x - p.x, dy = nearest.y - p.y;
    const float d = dx * dx + dy * dy;
    if (d >= bestDistance) continue;  // equal distances keep the earlier hit
    // The collider's own object answers before its body's; with no IInterestedInTouch on either,
    // the hit is accepted.
    IInterestedInTouch* interest = hit->gameObject()->GetComponent<IInterestedInTouch>();
    if (interest == nullptr) interest = body->gameObject()->GetComponent<IInterestedInTouch>();
    if (interest == nullptr || interest->IsInterestedInTouch(*touch)) {
      best = hit;
      bestDistance = d;
    }
  }
  engine::GameObject* picked = best != nullptr ? best->gameObject() : nullptr;
  _colliderHits.fill(nullptr);
  return picked;
}

}  // namespace zanthe
