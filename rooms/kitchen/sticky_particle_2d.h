/*
 * Holds everything one reusable blob record needs, so that a pool can keep a fixed set and never
 * allocate per hit. The durations, size and texture cell are drawn once in the constructor and
 * stay with the record, while Birth resets what belongs to a single life. The state moves from
 * None through Appearing and Idling to Dying and back to None, and the countdowns give the
 * normalized times at which the owner evaluates its curves.
 */
#pragma once
// One stuck slime blob: its life (appearing, idling, dying), its pose on the decal plane and the
// four corners it gives the shared mesh. Updated on the worker; born on the main thread.
#include <array>

#include "engine/math/animation_curve.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/object/transform.h"
#include "rooms/kitchen/safe_transform.h"

namespace zanthe {

// Width and height follow separate curves over the same time, so a blob can squash and stretch. By
// default both return the time itself: 0.25 gives (0.25, 0.25).
struct VectorCurve2D {
  engine::AnimationCurve x = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::AnimationCurve y = engine::AnimationCurve::Linear(0, 0, 1, 1);
  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
  }
  engine::Vector2 Evaluate(float t) const { return {x.Evaluate(t), y.Evaluate(t)}; }
};

class StickyParticle2D {
 public:
  // None marks a free record. Idling has no time limit; it ends only through Die or a new Birth.
  enum class StickyParticleState : int { None = 0, Appearing = 1, Idling = 2, Dying = 3 };
  // Free records wait here, as their quads remain part of the shared mesh.
  static constexpr engine::Vector3 _deathPosition{0.0f, -1000.0f, 0.0f};

  struct Draw {
    float appearTime, dyingTime, maxScale, slideTime, slideAmount;
    engine::Vector2 uvStart, uvEnd;
    engine::Vector2 attractionEndOffset;
  };
  explicit StickyParticle2D(const Draw& d);

  struct BirthInfo {
    engine::Transform* transform = nullptr;
    bool isDynamic = false, slide = false, useDynamicRotation = false;
    engine::Vector3 position, normal;
    float offset = 0.0f;
    engine::Quaternion rotation = engine::Quaternion::Identity();
    float scaleMultiplier = 1.0f;
  };
  void Birth(const BirthInfo& b);
  bool Update(float deltaTime);
  void UpdateParticleMatrix(float sx, float sy, float sz);
  void UpdateSafeTransforms();
  // Only marks the target. The pull follows the normalized death time, so Die has to be called as
  // well for the blob to move.
  void Attract(engine::Transform* transform) {
    _isAttracted = true;
    _attractionTransform = transform;
  }
  // The amount is both strength and speed. The phase is kept, so a repeated call strengthens or
  // weakens the wobble without restarting it.
  void Wobble(float amount) {
    isWobbling = true;
    wobbleAmount = amount;
  }
  // Leaves `dyingTime` alone, so calling it on a blob already dying doesn't restart the fade.
  void Die() {
    _particleState = StickyParticleState::Dying;
    totalTimeAlive = 0.0f;
  }
  void Obliviate();

  bool IsAlive() const { return _particleState != StickyParticleState::None; }
  bool IsAppearing() const { return _particleState == StickyParticleState::Appearing; }
  bool IsIdling() const { return _particleState == StickyParticleState::Idling; }
  bool IsDying() const { return _particleState == StickyParticleState::Dying; }
  // True only between the countdown running out and Obliviate, which refills it.
  bool IsDead() const { return dyingTime < 0.0f; }
  bool IsObliviated() const { return _particleState == StickyParticleState::None; }
  bool IsDynamic() const { return _isDynamic; }
  bool IsDirty() const { return _isDirty; }
  void SetDirty(bool d) { _isDirty = d; }
  bool IsAttracted() const { return _isAttracted; }
  // Runs from 0 towards 1 as the countdown falls: 0.4 at the start and 0.1 left gives 0.75. The
  // starting time must not be zero.
  float GetNormalizedAppearTime() const { return (_initAppearTime - appearTime) / _initAppearTime; }
  float GetNormalizedDeathTime() const { return (_initDyingTime - dyingTime) / _initDyingTime; }
  float GetNormalizedSlideTime() const { return (_initSlideTime - slideTime) / _initSlideTime; }
  const engine::Transform* collisionTransform() const { return _collisionTransform.Get(); }
  StickyParticleState state() const { return _particleState; }

  float appearTime, dyingTime;
  float totalTimeAlive = 0.0f;
  bool isWobbling = false;
  float wobbleAmount = 0.0f, wobbleTime = 0.0f;
  bool isSliding = false;
  float slideTime;
  engine::Vector2 position;
  engine::Quaternion rotation = engine::Quaternion::Identity();
  engine::Vector3 scale;
  engine::Vector2 positionOffset;
  float scaleMultiplier = 1.0f;
  float maxScale, slideAmount;
  std::array<engine::Vector3, 4> verticesCalculated{};
  // Fixed for the record's whole existence, which is why the owner copies them to the mesh only
  // once.
  std::array<engine::Vector2, 4> uvs{};
  // Two triangles sharing the edge between corners 1 and 2, wound the same way so that both face
  // the same side.
  static constexpr std::array<int, 6> triangles{0, 1, 2, 2, 1, 3};

 private:
  StickyParticleState _particleState = StickyParticleState::None;
  bool _isAttracted = false;
  engine::Handle<engine::Transform> _attractionTransform;
  SafeTransform _safeAttractionTransform;
  engine::Vector3 _attractionEndOffset;
  engine::Vector3 collisionNormal;
  engine::Handle<engine::Transform> _collisionTransform;
  SafeTransform _safeCollisionTransform;
  // The anchor in the hit object's own space; meaningful only while `_isDynamic` is set.
  engine::Vector3 _localCollisionTransformPosition;
  engine::Quaternion _initCollisionTransformRotation = engine::Quaternion::Identity();
  engine::Quaternion _initRotation = engine::Quaternion::Identity();
  engine::Matrix4x4 _matrix = engine::Matrix4x4::Identity();
  float _initAppearTime, _initDyingTime, _initSlideTime;
  bool _isDynamic = false, _useDynamicRotation = false, _isDirty = false;
};

}  // namespace zanthe
