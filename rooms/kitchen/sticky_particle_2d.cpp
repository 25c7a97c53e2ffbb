/*
 * Runs the life of a single blob. The constructor parks it as a zero-size quad, Birth anchors it
 * to a hit, Update advances its timers and Obliviate parks it again for the next birth.
 * UpdateParticleMatrix turns position, rotation and scale into world-space corners and flags them
 * dirty for the owner to copy. It reads moving objects only through the snapshots that
 * UpdateSafeTransforms took, so those must be refreshed beforehand.
 */
#include "rooms/kitchen/sticky_particle_2d.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace zanthe {

namespace {
// Corner order is top left, bottom left, top right, bottom right; `uvs` and `triangles` rely on
// it. The quad is one unit wide, so the scale is directly its size.
constexpr std::array<engine::Vector3, 4> kQuad{engine::Vector3(-0.5f, 0.5f, 0.0f), engine::Vector3(-0.5f, -0.5f, 0.0f),
                                               engine::Vector3(0.5f, 0.5f, 0.0f), engine::Vector3(0.5f, -0.5f, 0.0f)};
}

StickyParticle2D::StickyParticle2D(const Draw& d)
    : appearTime(d.appearTime),
      dyingTime(d.dyingTime),
      slideTime(d.slideTime),
      position(_deathPosition.x, _deathPosition.y),
      scale(engine::Vector3::One() * d.maxScale),
      maxScale(d.maxScale),
      slideAmount(d.slideAmount),
      _attractionEndOffset(d.attractionEndOffset.x, d.attractionEndOffset.y, 0.0f),
      _initAppearTime(d.appearTime),
      _initDyingTime(d.dyingTime),
      _initSlideTime(d.slideTime) {
  uvs = {engine::Vector2(d.uvStart.x, d.uvEnd.y), d.uvStart, d.uvEnd, engine::Vector2(d.uvEnd.x, d.uvStart.y)};
  UpdateParticleMatrix(0.0f, 0.0f, 0.0f);
}

void StickyParticle2D::Birth(const BirthInfo& b) {
  collisionNormal = b.normal;
  _collisionTransform = b.transform;
  _isDynamic = b.isDynamic && b.transform != nullptr;
  _useDynamicRotation = b.useDynamicRotation;
  // Shifts the blob along the normal: a hit at x = 2 with normal x = 1 and offset -0.1 lands at x
  // = 1.9.
  position = {b.position.x + b.normal.x * b.offset, b.position.y + b.normal.y * b.offset};
  rotation = b.rotation;
  isSliding = b.slide;
  scaleMultiplier = b.scaleMultiplier;
  positionOffset = {};
  if (_isDynamic) {
    // Taken from the live transform after the offset is applied, so the shifted point, not the raw
    // hit, follows the object.
    _localCollisionTransformPosition = b.transform->InverseTransformPoint(engine::Vector3(position.x, position.y, 0.0f));
    if (_useDynamicRotation) {
      _initCollisionTransformRotation = b.transform->rotation();
      _initRotation = b.rotation;
    }
  }
  _isAttracted = false;
  _attractionTransform = nullptr;
  appearTime = _initAppearTime;
  dyingTime = _initDyingTime;
  _particleState = StickyParticleState::Appearing;
  totalTimeAlive = 0.0f;
  slideTime = _initSlideTime;
  isWobbling = false;
  // Clears snapshots of the previous life, so the blob can't jump to an object that an earlier
  // birth was attached to.
  _safeCollisionTransform.Reset();
  _safeAttractionTransform.Reset();
}

// Returns false for a free record, so the caller skips it. Dying only counts down here; the owner
// has to notice IsDead and call Obliviate.
bool StickyParticle2D::Update(float dt) {
  switch (_particleState) {
    case StickyParticleState::None: return false;
    case StickyParticleState::Appearing:
      appearTime -= dt;
      if (appearTime < 0.0f) _particleState = StickyParticleState::Idling;
      break;
    case StickyParticleState::Idling: totalTimeAlive += dt; break;
    case StickyParticleState::Dying: dyingTime -= dt; break;
  }
  if (isWobbling) {
    // The amount sets the speed of the phase, which wraps within one curve length. It drains by 10
    // per second, so a wobble of 2 lasts about 0.2 seconds.
    wobbleTime = std::fmod(wobbleTime + wobbleAmount * dt, 1.0f);
    wobbleAmount -= 10.0f * dt;
    if (wobbleAmount < 0.0f) isWobbling = false;
  }
  if (isSliding) {
    slideTime -= dt;
    if (slideTime < 0.0f) isSliding = false;
  }
  return true;
}

void StickyParticle2D::UpdateSafeTransforms() {
  if (_isDynamic && _collisionTransform) _safeCollisionTransform.Update(*_collisionTransform, true, false, false, true);
  if (_attractionTransform) _safeAttractionTransform.Update(*_attractionTransform, false, false, true, false);
}

void StickyParticle2D::UpdateParticleMatrix(float sx, float sy, float sz) {
  if (_isDynamic && _safeCollisionTransform.IsSet()) {
    const engine::Vector3 p = _safeCollisionTransform.TransformPoint(_localCollisionTransformPosition);
    position = {p.x, p.y};
    if (_useDynamicRotation) {
      // Applies the turn the object has made since the birth to the blob's starting rotation; with
      // no turn, the last two factors cancel out.
      rotation = _initRotation * _safeCollisionTransform.rotation * engine::Quaternion::Inverse(_initCollisionTransformRotation);
    }
  }
  scale = engine::Vector3(sx, sy, sz);
  // Attract may be called in the middle of a pass, after the snapshots were taken; until the next
  // one is set the blob stays where it is.
  if (_isAttracted && _safeAttractionTransform.IsSet()) {
    const float n = GetNormalizedDeathTime();
    const engine::Vector3 target = _safeAttractionTransform.position + _attractionEndOffset;
    const float k = engine::Mathf::Clamp01(n);
    // The result is stored back, so a blob without a moving anchor closes in from where it last
    // was, while a dynamic one starts again from its anchor. At n = 0.5 it covers half the
    // distance and is drawn at half its scale.
    position = {position.x + (target.x - position.x) * k, position.y + (target.y - position.y) * k};
    scale = scale * (1.0f - n);
  }
  _matrix = engine::Matrix4x4::TRS(engine::Vector3(position.x + positionOffset.x, position.y + positionOffset.y, 0.0f),
                                   rotation, scale * scaleMultiplier);
  for (size_t i = 0; i < kQuad.size(); ++i) verticesCalculated[i] = _matrix.MultiplyPoint3x4(kQuad[i]);
  _isDirty = true;
}

void StickyParticle2D::Obliviate() {
  _particleState = StickyParticleState::None;
  dyingTime = _initDyingTime;
  position = {_deathPosition.x, _deathPosition.y};
  // Both flags must be cleared before the matrix is rebuilt, or the anchor or the attraction
  // target would pull the record away from its parking place.
  _isDynamic = false;
  _isAttracted = false;
  positionOffset = {};
  UpdateParticleMatrix(0.0f, 0.0f, 0.0f);
}

}  // namespace zanthe
