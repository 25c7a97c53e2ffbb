/*
 * Holds the state that carries the body's look from one tick to the next. Callers report events
 * through small setters that mostly store a target or start a timer, and LateTick reads them
 * later, so their effect appears on the next tick. Setup must come before LateTick, because the
 * pivot is found there. The const getters expose the results.
 */
#pragma once
// The soft look of a node: a small spring lets the body mesh lag behind the physics body, lean
// towards the floor it last touched and stretch towards a vacuum nozzle; the results go to the
// body shader.
#include <memory>

#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/render/renderer.h"
#include "rooms/kitchen/kitchen_monster_sub_component.h"

namespace zanthe {

class KitchenNodeMonsterManager;

class KitchenMonsterBody : public KitchenMonsterSubComponent {
 public:
  static constexpr engine::Vector3 kBigMonsterLight{4.344f, 10.779f, -2.1f};

  // Its parent transform is what gets moved and scaled, so the renderer needs a parent for the
  // body to animate.
  engine::Handle<engine::Renderer> targetRenderer;
  // Shows which node of a group lifts it; optional.
  engine::Handle<engine::Renderer> highlightRenderer;
  // forceCurve is read by seconds since ApplyForce and suctionCurve by running game time. The
  // other two are read by the suction time reported in OnSuctionUpdate.
  engine::AnimationCurve forceCurve, suctionCurve, suctionSizeCurve, blobOffsetCurve;

  void Setup() override;
  void LateTick() override;
  // Only raises the flag; the origin and time come with OnSuctionUpdate.
  void OnSuctionStart(const SuctionInfo&) override { _isSuctioning = true; }
  void OnSuctionUpdate(const SuctionInfo& info) override;
  void OnSuctionEnd(const SuctionInfo&) override {
    // The stretch isn't cut off here. _suctionLerp runs back to zero over the following ticks.
    _isSuctioning = false;
    _suctionTime = 0.0f;
  }
  void Reset(bool atBigMonster) override;

  void SetNodeTypeMaterial();
  void OnShapeChange() {
    if (_material != nullptr) SetNodeTypeMaterial();
  }
  void ApplyForce(engine::Vector3 force);
  // The wobble while a shape change waits, and the pop when it happens.
  void StartShapeChange() {
    // A wobble already running keeps its time, so repeated calls don't restart it.
    if (_shapeChangeLoopAnimationTime < 0.0f) _shapeChangeLoopAnimationTime = 0.0f;
  }
  void StopShapeChange() {
    // Starts the pop even when no wobble was running.
    _shapeChangeAnimationTime = 0.0f;
    _shapeChangeLoopAnimationTime = -1.0f;
  }
  bool IsShapeChangeWaiting() const { return _shapeChangeLoopAnimationTime >= 0.0f; }
  bool IsShapeChangePopping() const { return _shapeChangeAnimationTime >= 0.0f; }
  float highlightLerp() const { return _highlightLerp; }
  engine::Material* highlightMaterialInstance() const { return _highlightMaterialInstance.get(); }
  void SetFloorDirection(engine::Vector3 direction) { _floorDirectionTarget = direction; }
  // Returns 0 when the floor direction is mainly horizontal, otherwise 1. A tie gives 1, and (-1,
  // 0, 0) gives 0.
  int GetImpactDirection() const { return std::fabs(_floorDirection.x) > std::fabs(_floorDirection.y) ? 0 : 1; }
  engine::Vector3 GetOffset() const { return _positionOffset * blobOffsetCurve.Evaluate(_suctionTime); }

  engine::Vector3 springPoint() const { return _pos; }
  engine::Vector3 springVelocity() const { return _springVelocity; }
  engine::Vector3 springTarget() const { return _target; }
  engine::Material* material() const { return _material; }

 private:
  engine::Transform* Pivot() const { return _transform.Get(); }
  engine::Vector3 ToParentSpace(engine::Vector3 world) const;
  engine::Vector3 ToPivotSpace(engine::Vector3 worldVector) const;
  void TakeMaterial();
  engine::Vector3 Spring(float dt, engine::Vector3 anchor, float lean);
  void SetShaderVectors(float dt, engine::Vector3 drawn, float lean);
  void TakeHighlight();
  void UpdateHighlight(float dt);
  void UpdateShapeChange(float dt);

  engine::Handle<engine::Transform> _transform;
  // Borrowed from the node renderer's material cache, and null until TakeMaterial succeeds.
  engine::Material* _material = nullptr;
  float _springFactor = 1500.0f, _damp = 0.95f;
  engine::Vector3 _springVelocity;
  engine::Vector3 _originalLocalPos, _originalLocalScale{1, 1, 1};
  engine::Vector3 _positionOffset;
  // _pos is the spring point without the force push, while _prevPos is the drawn point of the last
  // tick, push included.
  engine::Vector3 _pos, _prevPos, _velocity, _target;
  engine::Vector3 _forceTarget, _force;
  float _forceFactor = 0.0f, _forceAnimationTime = 0.0f;
  engine::Vector3 _suctionOrigin;
  float _suctionLerp = 0.0f, _suctionTime = 0.0f;
  bool _isSuctioning = false;
  engine::Vector3 _floorDirectionTarget{0.0f, -1.0f, 0.0f}, _floorDirection{-1.0f, 0.0f, 0.0f};
  float _squishFactor = 0.0f;
  float _highlightLerp = 0.0f, _highlightTarget = 0.0f;
  // Owned here, so changing its fade doesn't touch the shared material.
  std::unique_ptr<engine::Material> _highlightMaterialInstance;
  engine::Handle<engine::Material> _highlightMaterial;
  float _originalGlossiness = 0.0f, _originalFade = 0.0f;
  // Any negative value means no wobble is running; _shapeChangeAnimationTime follows the same
  // rule.
  float _shapeChangeLoopAnimationTime = -1.0f;
  engine::Vector3 _shapeChangeScale;
  float _shapeChangeAnimationTime = -1.0f, _shapeChangeAnimationDuration = 0.0f;
};

}  // namespace zanthe
