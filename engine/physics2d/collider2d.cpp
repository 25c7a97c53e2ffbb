/*
 * Keeps a collider component joined to the shared 2D physics world while it is enabled, and
 * answers questions about its shape. Enabling obtains a state record from the world, and disabling
 * or destruction gives it up; the methods that need the world first test whether that record
 * exists. Setters that affect the shape store the value and report the change, so the world takes
 * it up later rather than on the spot. Bounds and ray casts call Prepare first, then read the body
 * it left behind.
 */
#include "engine/physics2d/collider2d.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics2d/detail/box2d_world.h"
#include "engine/physics2d/detail/box2d_queries.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

Collider2D::Collider2D() = default;

Collider2D::~Collider2D() {
  // OnDisable empties state_, so this removal runs only for a collider that is destroyed while
  // still registered.
  if (state_) state_->world->RemoveCollider(*state_);
}

void Collider2D::OnEnable() {
  std::shared_ptr<detail::World2D> world = detail::World2D::Acquire();
  state_ = world->AddCollider(*this);
  // The record shares ownership of the world, so the world outlives every collider record that
  // still has to be removed from it.
  state_->world = world;
}

void Collider2D::OnDisable() {
  if (!state_) return;
  // Emptying state_ before the call makes the collider count as not simulated during removal,
  // while the local keeps the record and its world alive until the call returns.
  std::unique_ptr<detail::Collider2DState> s = std::move(state_);
  s->world->RemoveCollider(*s);
}

void Collider2D::ShapeChanged() {
  if (state_) state_->world->ColliderChanged(*state_);
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetUsedByEffector(bool used) { usedByEffector_ = used; }

void Collider2D::SetOffset(Vector2 offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    Debug::LogError("Collider2D.offset on '" + gameObject()->name() + "': not a finite value, ignored");
    return;
  }
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetSharedMaterial(PhysicsMaterial2D* material) {
  sharedMaterial_ = material;
  ShapeChanged();
}

float Collider2D::friction() const {
  if (const PhysicsMaterial2D* m = sharedMaterial()) return m->friction;
  // attachedRigidbody() is null for a body without state, so such a body's material is passed over
  // and the default applies.
  if (const Rigidbody2D* rb = attachedRigidbody(); rb != nullptr && rb->sharedMaterial() != nullptr) {
    return rb->sharedMaterial()->friction;
  }
  return 0.4f;
}

float Collider2D::bounciness() const {
  if (const PhysicsMaterial2D* m = sharedMaterial()) return m->bounciness;
  if (const Rigidbody2D* rb = attachedRigidbody(); rb != nullptr && rb->sharedMaterial() != nullptr) {
    return rb->sharedMaterial()->bounciness;
  }
  return 0.0f;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  Rigidbody2D* rb = gameObject()->GetComponentInParent<Rigidbody2D>();
  // The search stops at the nearest body: if that one has no state the answer is null, not a body
  // further up.
  return rb != nullptr && rb->state() != nullptr ? rb : nullptr;
}

Bounds Collider2D::bounds() const {
  if (!state_ || IsDestroyed()) return Bounds();
  // Prepare may build or rebuild the shape, so body and bodyPieces must be read only after it.
  state_->world->Prepare();
  const detail::Collider2DState& s = *state_;
  const float z = transform()->position().z;
  if (s.body == nullptr || s.bodyPieces.empty()) return Bounds(Vector3(Vector2(transform()->position())), Vector3());
  const b2Transform& xf = s.body->GetTransform();
  // Starting from inverted infinities lets the first point set both corners. A circle at world (2,
  // 1) with radius 0.5 gives lo (1.5, 0.5) and hi (2.5, 1.5).
  Vector2 lo(Mathf::Infinity, Mathf::Infinity), hi(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
  auto take = [&](Vector2 p, float r) {
    lo = Vector2::Min(lo, p - Vector2(r, r));
    hi = Vector2::Max(hi, p + Vector2(r, r));
  };
  for (const ShapePiece2D& piece : s.bodyPieces) {
    if (piece.circle) {
      take(detail::FromB2(b2Mul(xf, detail::ToB2(piece.center))), piece.radius);
    } else {
      for (Vector2 v : piece.vertices) take(detail::FromB2(b2Mul(xf, detail::ToB2(v))), 0.0f);
    }
  }
  Bounds b;
  b.SetMinMax(Vector3(lo.x, lo.y, z), Vector3(hi.x, hi.y, z));
  return b;
}

int Collider2D::Raycast(Vector2 direction, const ContactFilter2D& filter, std::span<RaycastHit2D> results,
                        float distance) const {
  if (!state_ || IsDestroyed()) return 0;
  detail::World2D& world = *state_->world;
  world.Prepare();
  if (state_->body == nullptr) return 0;
  return detail::CastRay(world, detail::FromB2(state_->body->GetPosition()), direction, distance, filter, results,
                         state_->body);
}

int Collider2D::Raycast(Vector2 direction, std::span<RaycastHit2D> results, float distance, int layerMask,
                        float minDepth, float maxDepth) const {
  return Raycast(direction, Physics2D::MaskFilter(layerMask, minDepth, maxDepth), results, distance);
}

}  // namespace engine
