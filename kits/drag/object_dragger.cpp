/*
 * Supplies the touch projection and the per-step smoothing shared by the draggers; the base Start
 * refuses every drag.
 */
#include "kits/drag/object_dragger.h"

#include "engine/math/mathf.h"

namespace zanthe {

ObjectDragger* ObjectDragger::Start(engine::GameObject*, STTouch*) { return nullptr; }

bool ObjectDragger::IsTapped() const {
  const STTouch* touch = GetTouch();
  return touch != nullptr && touch->Tapped();
}

engine::Vector3 ObjectDragger::TouchToPosition(const STTouch& touch) const {
  return touch.IntersectPlane(_interactionPlane) + defaultTouchOffset;
}

void ObjectDragger::HoldTouch(STTouch* touch) {
  _touch = touch;
  held_.Hold(touch);
}

// At a 0.02 s step an offset of 1 becomes 0.8, then 0.64; from 0.1 s up the clamp makes it zero at
// once.
engine::Vector3 ObjectDragger::DecayOffset(engine::Vector3 offset, float dt) {
  return offset * (1.0f - engine::Mathf::Clamp01(dt * 10.0f));
}

engine::Vector3 ObjectDragger::Follow(engine::Vector3 current, engine::Vector3 wanted, float dt) {
  return current + (wanted - current) * engine::Mathf::Clamp01(dt * 20.0f);
}

}  // namespace zanthe
