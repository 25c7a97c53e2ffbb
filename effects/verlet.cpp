/*
 * Steps points and edges by moving their transforms directly. A point's speed is worked out anew
 * as the distance covered since its last step, so a correction an edge makes after that step comes
 * back as speed in the next one.
 */
#include "effects/verlet.h"

#include "engine/base/time.h"
#include "engine/physics3d/physics.h"

namespace zanthe {

using engine::Vector3;

Vector3 VerletPoint::pos() const {
  const engine::Transform* t = trans.Get();
  return (t != nullptr ? t->position() : Vector3()) + offset;
}

void VerletPoint::Update(float damping, const Vector3& gravityMultipliers) {
  engine::Transform* t = trans.Get();
  if (t == nullptr) return;
  const Vector3 p = pos();
  speed = p - oldPos;
  // Forces gathered since the last step are already in acceleration; it is cleared below so that
  // they act once.
  acceleration += Vector3::Scale(engine::Physics::gravity(), gravityMultipliers) * mass;
  if (pinned) {
    if (moveTo) t->SetPosition(pinPosition);
    else t->SetLocalPosition(pinPosition);
  } else {
    const float dt = engine::Time::fixedDeltaTime();
    // The carried speed loses 2% per step; damping scales the acceleration term alone.
    t->SetPosition(t->position() + speed * 0.98f + acceleration * damping * dt * dt);
  }
  // This is the position before the move, so the next step sees the whole move as speed.
  oldPos = p;
  acceleration = Vector3::Zero();
}

// The step sets the local position, which lives in the parent's space; the pin is kept there so
// a point pinned where it is stays where it is.
void VerletPoint::PinTo(const Vector3& p) {
  const engine::Transform* t = trans.Get();
  const engine::Transform* parent = t != nullptr ? t->parent() : nullptr;
  pinPosition = parent != nullptr ? parent->InverseTransformPoint(p) : p;
  pinned = true;
  moveTo = false;
}

void VerletPoint::MoveTo(const Vector3& p) {
  pinPosition = p;
  pinned = true;
  moveTo = true;
}

void VerletPoint::StopPinning() {
  pinned = false;
  moveTo = false;
}

void VerletEdge::Update(float stiffness) {
  if (v1 == nullptr || v2 == nullptr) return;
  const Vector3 d = v2->pos() - v1->pos();
  const float length = d.Magnitude();
  // Coinciding ends have no direction to correct along.
  if (length < 1e-6f) {
    modifier = 0.0f;
    return;
  }
  const Vector3 n = d / length;
  // At length 3, rest length 2 and stiffness 1 this is 0.5: each end moves 0.5 inwards, or a free
  // end moves 1 when the other is pinned. A negative value pushes the ends apart.
  modifier = (length - origDistance) * 0.5f * stiffness;
  engine::Transform* t1 = v1->trans.Get();
  engine::Transform* t2 = v2->trans.Get();
  if (!v1->pinned && t1 != nullptr) t1->SetPosition(t1->position() + n * modifier * (v2->pinned ? 2.0f : 1.0f));
  if (!v2->pinned && t2 != nullptr) t2->SetPosition(t2->position() - n * modifier * (v1->pinned ? 2.0f : 1.0f));
}

float VerletEdge::elasticity() const {
  if (v1 == nullptr || v2 == nullptr || origDistance == 0.0f) return 0.0f;
  return (v2->pos() - v1->pos()).Magnitude() / (origDistance * 2.5f);
}

}  // namespace zanthe
