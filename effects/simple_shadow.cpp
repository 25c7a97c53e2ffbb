/*
 * Start records the shadow's own pose and the target's size, and each LateUpdate derives the new
 * pose from those records, so no error builds up over frames. ShadowOffsetCorrection works alike
 * for rotation, with Setup before LateTick.
 */
#include "effects/simple_shadow.h"

#include <cmath>

#include "engine/object/game_object.h"

namespace zanthe {

namespace {

// A start size of 0 gives no ratio; it counts as 0.
float Ratio(float now, float start) {
  // Both 0 / 0 and 3 / 0 are not finite and give 0, so the shadow goes flat instead of passing NaN
  // into the scale.
  const float r = now / start;
  return std::isfinite(r) ? r : 0.0f;
}

}  // namespace

void SimpleShadow::Start() {
  engine::Transform* t = transform();
  _originalPosition = t->position();
  _originalScale = t->localScale();
  _originalRotation = t->rotation();
  const engine::Transform* followed = target.Get();
  engine::MeshRenderer* r = followed != nullptr ? followed->gameObject()->GetComponentInChildren<engine::MeshRenderer>() : nullptr;
  _targetRenderer = r;
  if (r != nullptr) _originalBounds = r->bounds().size();
}

void SimpleShadow::LateUpdate() {
  const engine::Transform* followed = target.Get();
  if (followed == nullptr) return;
  engine::Transform* t = transform();
  const engine::Vector3 at = followed->position();
  t->SetPosition({at.x, _originalPosition.y, at.z});
  // Without a renderer the shadow keeps its scale and only follows.
  if (const engine::MeshRenderer* r = _targetRenderer.Get()) {
    const engine::Vector3 size = r->bounds().size();
    // A target grown from 2 to 3 wide scales x by 1.5.
    t->SetLocalScale({Ratio(size.x, _originalBounds.x) * _originalScale.x, _originalScale.y,
                      Ratio(size.z, _originalBounds.z) * _originalScale.z});
  }
  t->SetRotation(_originalRotation);
}

void ShadowOffsetCorrection::Setup() {
  if (parentRotation) _initRot = transform()->localRotation();
}

void ShadowOffsetCorrection::LateTick() {
  if (const engine::Transform* p = parentRotation.Get()) transform()->SetRotation(_initRot * p->rotation());
}

}  // namespace zanthe
