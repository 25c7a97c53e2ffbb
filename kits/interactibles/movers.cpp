/*
 * Small per-frame motions, each worked out from the clock or from another object's current state.
 * The material driver looks up its material and property once in Init and then only writes the
 * value in Tick.
 */
#include "kits/interactibles/movers.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/quaternion.h"
#include "engine/object/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace zanthe {

void Rotate::Update() {
  if (engine::Transform* t = _transform.Get()) t->Rotate(rotation * engine::Time::deltaTime());
}

void Helix::Tick() {
  if (engine::Transform* t = transform.Get()) t->Rotate(engine::Vector3::Up(), rotationSpeed);
}

void WaveBobMovement::Update() {
  // Swings between minus and plus moveDistance, one full bob taking 2 pi / moveSpeed seconds. The
  // shared clock keeps objects of equal speed in step.
  const float y = std::sin(engine::Time::time() * moveSpeed) * moveDistance;
  transform()->SetLocalPosition(initPos + engine::Vector3{0.0f, y, 0.0f});
}

void LookAtTransform::Update() {
  const engine::Transform* target = targetTransform.Get();
  if (target == nullptr) return;
  const engine::Vector3 away = transform()->position() - target->position();
  // At the target's exact position there is no direction to face, so the old orientation stays.
  if (away.SqrMagnitude() > 0.0f) transform()->SetForward(away);
}

void MaskValueConnection::Init() {
  if (engine::Renderer* renderer = gameObject()->GetComponent<engine::Renderer>()) _mat = renderer->material();
  _maskID = engine::Shader::PropertyToID(maskName);
}

void MaskValueConnection::Tick() {
  engine::Material* mat = _mat.Get();
  OpenCloseInteractible* door = openCloseInteractible.Get();
  // The door's snapped ends pass through here, so a closed door writes -0.001 and an open one
  // 1.001, times the multiplier.
  if (mat != nullptr && door != nullptr) mat->SetFloat(_maskID, door->GetOpenAmount() * openAmountMultiplier);
}

}  // namespace zanthe
