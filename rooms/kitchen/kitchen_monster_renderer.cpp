/*
 * Gives a node its own material copies to tint, and animates the numbers that shape its blob.
 * Touch changes, hits and suction events set curves, strengths and targets; Tick turns them into
 * sizes each frame, using curves from the node manager that Init fetches. The getters then combine
 * those sizes, and without a manager Tick leaves them unchanged.
 */
#include "rooms/kitchen/kitchen_monster_renderer.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/render/renderer.h"
#include "rooms/kitchen/kitchen_monster_body.h"
#include "rooms/kitchen/kitchen_monster_drag.h"
#include "rooms/kitchen/kitchen_all.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_node_monster_manager.h"

namespace zanthe {

// The node takes the room's parts only at its own setup, after this: the manager comes from the
// kitchen itself, or the blob sizes would never move.
void KitchenMonsterRenderer::Init() {
  KitchenMonsterSubComponent::Init();
  if (const Kitchen* kitchen = Kitchen::Current()) _nodesManager = kitchen->nodeManager;
}

bool KitchenMonsterRenderer::IsVisible() const {
  const KitchenNodeMonster* node = monster.Get();
  const KitchenMonsterBody* body = node != nullptr ? node->body : nullptr;
  const engine::Renderer* r = body != nullptr ? body->targetRenderer.Get() : nullptr;
  return r != nullptr && r->isVisible();
}

void KitchenMonsterRenderer::SetColor(engine::Color color, engine::Color lightColor) {
  materialCache.ForEachMaterial([&](engine::Material* m) {
    m->SetColor("_Color", color);
    m->SetColor("_BubbleColor", lightColor);
  });
}

// Swaps each renderer's shared material for this node's copy, so SetColor does not tint other
// nodes. A renderer for which the cache gives no copy keeps its material.
void KitchenMonsterRenderer::RegisterRenderers(engine::Transform* transform) {
  if (transform == nullptr) return;
  for (engine::Renderer* r : transform->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
    if (engine::Material* copy = materialCache.Get(r->sharedMaterial())) r->SetSharedMaterial(copy);
  }
}

// Restarts the collision curve from its beginning with the new strength, even if the last one is
// still playing.
void KitchenMonsterRenderer::Hit(float hitStrength) {
  _collisionStrength = hitStrength;
  _collisionBlobSizeAnimationTime = 0.0f;
  // The push goes the way the wobble already leans, so hits add up rather than cancel: -0.3 hit
  // with 0.5 becomes -0.8. From rest it goes positive.
  const float sign = _collisionWobble < 0.0f ? -1.0f : 1.0f;
  _collisionWobble = engine::Mathf::Clamp(_collisionWobble + sign * hitStrength, -1.0f, 1.0f);
}

void KitchenMonsterRenderer::SetCollisionDirection(engine::Vector3 direction) {
  if (KitchenNodeMonster* node = monster.Get(); node != nullptr && node->body != nullptr) node->body->SetFloorDirection(direction);
}

void KitchenMonsterRenderer::OnSuctionUpdate(const SuctionInfo& info) {
  if (const KitchenNodeMonsterManager* m = _nodesManager.Get()) {
    // Size and target are set together, so the easing in Tick has no gap to close and the size
    // stays on the curve during suction.
    _blobSuctionSize = _blobSuctionSizeTarget = m->onSuctionBlobSizeCurve.Evaluate(info.suctionTime);
  }
}

void KitchenMonsterRenderer::Tick() {
  const KitchenNodeMonster* node = monster.Get();
  const KitchenNodeMonsterManager* m = _nodesManager.Get();
  if (node == nullptr || m == nullptr) return;
  const float dt = engine::Time::deltaTime();
  const bool touched = node->HasTouch();
  if (touched != _hasTouch) {
    _hasTouch = touched;
    _touchBlobSizeAnimationTime = 0.0f;
    _blobSizeCurve = touched ? TouchCurve::Start : TouchCurve::End;
    _blobSizeCurveDuration = touched ? m->onTouchStartBlobSizeCurveDuration : m->onTouchEndBlobSizeCurveDuration;
  }
  // No touch curve is read until a change of touch state picked one.
  if (_touchBlobSizeAnimationTime >= 0.0f && _blobSizeCurve != TouchCurve::None) {
    _touchBlobSizeAnimationTime += dt;
    const engine::AnimationCurve& curve =
        _blobSizeCurve == TouchCurve::Start ? m->onTouchStartBlobSizeCurve : m->onTouchEndBlobSizeCurve;
    _blobSize = curve.Evaluate(_touchBlobSizeAnimationTime);
    // The curve has already been evaluated for this frame, so _blobSize rests at its value just
    // past the duration until touch changes again.
    if (_touchBlobSizeAnimationTime > _blobSizeCurveDuration) _touchBlobSizeAnimationTime = -1.0f;
  }
  _collisionBlobSizeAnimationTime += dt;
  _blobCollisionSize = m->onCollisionBlobSizeCurve.Evaluate(_collisionBlobSizeAnimationTime) * _collisionStrength;
  // At 60 frames a second this removes about 42% of the wobble per frame (25 / 60).
  _collisionWobble -= _collisionWobble * dt * _k;
  _blobSuctionSize = engine::Mathf::Lerp(_blobSuctionSize, _blobSuctionSizeTarget, dt * 20.0f);
}

engine::Vector2 KitchenMonsterRenderer::GetBlobNormalizedDeform() {
  const float a = 2.0f * _blobSuctionSize;
  engine::Vector2 d(engine::Mathf::Lerp(1.5f, 1.0f, a), engine::Mathf::Lerp(0.5f, 1.0f, a));
  const KitchenNodeMonster* node = monster.Get();
  if (node == nullptr || node->nodeShape != NodeShapeEnum::Heavy) return d;
  const int axis = node->body != nullptr ? node->body->GetImpactDirection() : 1;
  float& onAxis = axis == 0 ? d.x : d.y;
  onAxis = engine::Mathf::Lerp(onAxis, 1.1f, node->beadedFactor());
  // The clamp makes a frame of 0.05 s or longer land on the target instead of passing it.
  _lerpedDeform += (d - _lerpedDeform) * engine::Mathf::Clamp01(engine::Time::deltaTime() * 20.0f);
  return _lerpedDeform;
}

}  // namespace zanthe
