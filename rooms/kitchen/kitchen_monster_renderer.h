/*
 * Declares the part that holds a node's tinted materials and blob sizes. Events set targets, Tick
 * eases towards them, and the getters are meant to be read after that.
 */
#pragma once
// A node's material copies and colours, and the blob sizes (touch, collision and suction swell)
// that the merged slime reads.
#include "effects/material_cache.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "rooms/kitchen/kitchen_monster_sub_component.h"

namespace zanthe {

class KitchenNodeMonsterManager;

class KitchenMonsterRenderer : public KitchenMonsterSubComponent {
 public:
  MaterialCache materialCache;

  void Init() override;
  // Drops any easing in progress: the size stays where it is until the next suction event or
  // Reset.
  void Setup() override { _blobSuctionSizeTarget = _blobSuctionSize; }
  void Tick() override;
  void OnSuctionUpdate(const SuctionInfo& info) override;
  void OnSuctionEnd(const SuctionInfo&) override { _blobSuctionSizeTarget = 1.0f; }
  // Starts at half size and lets Tick ease it up to full.
  void Reset(bool) override {
    _blobSuctionSize = 0.5f;
    _blobSuctionSizeTarget = 1.0f;
  }

  bool IsVisible() const;
  void SetColor(engine::Color color, engine::Color lightColor);
  void RegisterRenderers(engine::Transform* transform);
  void Hit(float hitStrength);
  void SetCollisionDirection(engine::Vector3 direction);
  // Touch and collision sizes add up around a resting value of 0.5: a touch size of 0.5 without
  // collision gives 0.
  float GetNormalizedBlobSize() const { return _blobSize + _blobCollisionSize - 0.5f; }
  float GetBlobSizeFactor() const { return _blobSuctionSize; }
  engine::Vector2 GetBlobNormalizedDeform();
  float collisionWobble() const { return _collisionWobble; }

 private:
  engine::Handle<KitchenNodeMonsterManager> _nodesManager;
  // Starts true so that the first Tick of an untouched node sees a change and plays the end curve,
  // which gives _blobSize its first value.
  bool _hasTouch = true;
  // Negative once the touch curve has run out.
  float _touchBlobSizeAnimationTime = 0.0f;
  float _collisionBlobSizeAnimationTime = 0.0f;
  float _blobSize = 0.0f, _blobCollisionSize = 0.0f, _collisionStrength = 0.0f;
  enum class TouchCurve { None, Start, End };
  TouchCurve _blobSizeCurve = TouchCurve::None;
  float _blobSizeCurveDuration = 0.0f;
  float _blobSuctionSize = 1.0f, _blobSuctionSizeTarget = 1.0f;
  float _collisionWobble = 0.0f;
  float _k = 25.0f;
  engine::Vector2 _lerpedDeform;
};

}  // namespace zanthe
