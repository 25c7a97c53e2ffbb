/*
 * Each late tick moves the pivot above the body mesh to a springy point near its rest place, then
 * hands position, velocity, light and impact vectors to the body material. Setup has to run first,
 * because it records the rest pose that later offsets are measured from. Suction, force, floor and
 * shape-change calls only store targets or restart timers, and LateTick turns those into motion.
 * Highlight fading and shape-change scaling run last in the same tick and share the node with the
 * rest.
 */
#include "rooms/kitchen/kitchen_monster_body.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/physics2d/rigidbody2d.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/kitchen/kitchen_monster_renderer.h"
#include "rooms/kitchen/kitchen_all.h"
#include "rooms/kitchen/kitchen_node_monster.h"

namespace zanthe {

namespace {

constexpr float kMaxTrail = 0.3f;
constexpr float kMaxSpringSpeed = 30.0f;
constexpr float kLean = 0.25f;

engine::Vector4 WithW(engine::Vector3 v, float w) { return {v.x, v.y, v.z, w}; }

// A node without a physics body counts as standing still, which gives it the full lean in
// LateTick.
float SpeedSq(const KitchenNodeMonster& node) {
  const engine::Rigidbody2D* body = node.rigidbody();
  return body != nullptr ? body->velocity().SqrMagnitude() : 0.0f;
}

}  // namespace

// The pivot is the parent of the target renderer, and its local pose at this moment becomes the
// rest pose. Both positions start at the pivot so that the first tick doesn't measure a jump from
// the origin. Without a manager the pop duration is zero.
void KitchenMonsterBody::Setup() {
  const engine::Renderer* r = targetRenderer.Get();
  _transform = r != nullptr ? r->transform()->parent() : nullptr;
  if (const engine::Transform* pivot = Pivot()) {
    _originalLocalPos = pivot->localPosition();
    _originalLocalScale = pivot->localScale();
    _pos = _prevPos = pivot->position();
  }
  TakeHighlight();
  const KitchenNodeMonster* node = monster.Get();
  const KitchenNodeMonsterManager* manager = node != nullptr ? node->nodeManager() : nullptr;
  _shapeChangeAnimationDuration = manager != nullptr ? AnimationCurveExtensions::Duration(manager->onShapeChangeSizeCurve) : 0.0f;
}

// Keeps the shared material for the settled state and a private copy for fading. The starting
// glossiness and fade are read once, so that later fades scale those values rather than already
// faded ones.
void KitchenMonsterBody::TakeHighlight() {
  engine::Renderer* r = highlightRenderer.Get();
  if (r == nullptr || r->sharedMaterial() == nullptr) return;
  _highlightMaterial = r->sharedMaterial();
  _highlightMaterialInstance = std::make_unique<engine::Material>(*r->sharedMaterial());
  _originalGlossiness = _highlightMaterialInstance->GetFloat("_glossiness");
  _originalFade = _highlightMaterialInstance->GetFloat("_Fade");
}

void KitchenMonsterBody::OnSuctionUpdate(const SuctionInfo& info) {
  // The pull starts 2.5 units back from the reported position, against the direction. With
  // position (0, 0, 0) and direction (0, 1, 0) the origin is (0, -2.5, 0).
  _suctionOrigin = info.position - info.direction * 2.5f;
  _suctionTime = info.suctionTime;
  // Set here too, so an update that arrives without a start call still counts as suction.
  _isSuctioning = true;
}

void KitchenMonsterBody::ApplyForce(engine::Vector3 force) {
  _forceTarget = force;
  // With the curve at zero the old force is invisible, so the new one can be taken at once.
  // Otherwise Spring eases from the old force to the new one, which avoids a visible jump.
  if (_forceFactor == 0.0f) _force = force;
  _forceAnimationTime = 0.0f;
}

// The two keywords exclude each other, so both are set on every call and exactly one stays
// enabled. A missing node counts as not heavy.
void KitchenMonsterBody::SetNodeTypeMaterial() {
  if (_material == nullptr) return;
  const bool heavy = monster && monster->nodeShape == NodeShapeEnum::Heavy;
  if (heavy) {
    _material->EnableKeyword("HEAVY_BLOB");
    _material->DisableKeyword("HEAVY_BLOB_OFF");
  } else {
    _material->DisableKeyword("HEAVY_BLOB");
    _material->EnableKeyword("HEAVY_BLOB_OFF");
  }
}

// LateTick calls this until it succeeds, since the renderer, node or node renderer may not be
// there yet. The result belongs to the node renderer's cache and is not freed here.
void KitchenMonsterBody::TakeMaterial() {
  engine::Renderer* r = targetRenderer.Get();
  KitchenNodeMonster* node = monster.Get();
  if (r == nullptr || node == nullptr || node->nodeRenderer == nullptr) return;
  engine::Material* shared = r->sharedMaterial();
  MaterialCache& cache = node->nodeRenderer->materialCache;
  // When the cache knows a shared original for the current material, that original is the key for
  // the lookup, not the material the renderer wears now.
  if (engine::Material* original = cache.GetShared(shared)) shared = original;
  _material = cache.Get(shared);
  if (_material == nullptr) return;
  r->SetSharedMaterial(_material);
  SetNodeTypeMaterial();
}

// Converts a point, and needs a valid pivot, which LateTick checks before anything reaches here.
// For a pivot with no parent, local and world space are the same.
engine::Vector3 KitchenMonsterBody::ToParentSpace(engine::Vector3 world) const {
  const engine::Transform* parent = Pivot()->parent();
  return parent != nullptr ? parent->InverseTransformPoint(world) : world;
}

engine::Vector3 KitchenMonsterBody::ToPivotSpace(engine::Vector3 worldVector) const {
  return Pivot()->InverseTransformDirection(worldVector);
}

void KitchenMonsterBody::LateTick() {
  KitchenNodeMonster* node = monster.Get();
  engine::Transform* pivot = Pivot();
  const float dt = engine::Time::deltaTime();
  // A zero time step must stop here, because SetShaderVectors divides by dt to get the velocity.
  if (node == nullptr || pivot == nullptr || dt <= 0.0f) return;
  if (_material == nullptr) TakeMaterial();
  const engine::Transform* parent = pivot->parent();
  // Built from the stored rest position, not the pivot's current one. The pivot is moved below, so
  // reading it back would feed the lag into itself.
  const engine::Vector3 anchor = parent != nullptr ? parent->TransformPoint(_originalLocalPos) : _originalLocalPos;
  // Lean fades with squared speed: 1 at rest, 0.5 at a squared speed of 5, and 0 at 10.
  const float lean = engine::Mathf::Lerp(1.0f, 0.0f, SpeedSq(*node) / 10.0f);
  const engine::Vector3 drawn = Spring(dt, anchor, lean);
  // A heavy node's pivot stays on the anchor, but the spring still runs and its point still goes
  // to the shader.
  pivot->SetPosition(node->nodeShape == NodeShapeEnum::Heavy ? anchor : drawn);
  SetShaderVectors(dt, drawn, lean);
  UpdateHighlight(dt);
  UpdateShapeChange(dt);
}

// The group's chosen node fades its highlight in on its own copy of the material, and goes
// back to the shared one once the fade is done.
void KitchenMonsterBody::UpdateHighlight(float dt) {
  KitchenNodeMonster* node = monster.Get();
  engine::Renderer* r = highlightRenderer.Get();
  if (r == nullptr || !_highlightMaterialInstance || node->IsAtBigMonster() || !node->group) return;
  const float want = node->group->ShouldHaveHighlight(node) ? 1.0f : 0.0f;
  if (want != _highlightTarget) {
    _highlightTarget = want;
    r->SetSharedMaterial(_highlightMaterialInstance.get());
    r->SetEnabled(true);
  }
  // The step covers a share of the remaining gap: from 0.5 towards 1 with dt 0.02 the share is
  // 0.3, giving 0.65.
  const float q = engine::Mathf::Lerp(_highlightLerp, _highlightTarget, dt * 15.0f);
  // Both tests compare the previous value with the new one, so the switch back to the shared
  // material happens on the tick that crosses the threshold, not on each tick after it.
  const bool reachedOn = _highlightTarget == 1.0f && _highlightLerp < 0.99f && q >= 0.99f;
  const bool reachedOff = _highlightTarget == 0.0f && _highlightLerp > 0.01f && q <= 0.01f;
  if (reachedOn || reachedOff) {
    r->SetSharedMaterial(_highlightMaterial.Get());
    r->SetEnabled(_highlightTarget == 1.0f);
  }
  _highlightLerp = q;
  if (q != _highlightTarget) {
    _highlightMaterialInstance->SetFloat("_Fade", q * _originalFade);
    _highlightMaterialInstance->SetFloat("_glossiness", engine::Mathf::Lerp(0.8f, 1.0f, q) * _originalGlossiness);
  }
  if (_highlightTarget == 1.0f) r->SetEnabled(true);
}

void KitchenMonsterBody::UpdateShapeChange(float dt) {
  const KitchenNodeMonster* node = monster.Get();
  const KitchenNodeMonsterManager* manager = node->nodeManager();
  engine::Transform* pivot = Pivot();
  if (manager == nullptr) return;
  // A negative time means the animation is idle. The wobble size is also kept in
  // _shapeChangeScale, so that the pop can start from it.
  if (_shapeChangeLoopAnimationTime >= 0.0f) {
    _shapeChangeLoopAnimationTime += dt;
    const float g = manager->shapeChangeLoopSizeCurve.Evaluate(manager->shapeChangeLoopSizeTimeSpeedCurve.Evaluate(_shapeChangeLoopAnimationTime)) +
                    manager->shapeChangeOverallSizeCurve.Evaluate(_shapeChangeAnimationTime);
    _shapeChangeScale = {g, g, 0.0f};
    pivot->SetLocalScale(_originalLocalScale + engine::Vector3(g, g, 0.0f));
  }
  if (_shapeChangeAnimationTime >= 0.0f) {
    _shapeChangeAnimationTime += dt;
    // The leftover wobble fades out over the first quarter of the pop. With a duration of 0.4 that
    // is 0.1 seconds, and at 0.05 half of it remains.
    const float f = engine::Mathf::Lerp(1.0f, 0.0f, _shapeChangeAnimationTime / (0.25f * _shapeChangeAnimationDuration));
    const float c = manager->onShapeChangeSizeCurve.Evaluate(_shapeChangeAnimationTime);
    engine::Vector3 scale = _originalLocalScale + _shapeChangeScale * f + engine::Vector3(c, c, 0.0f);
    if (node->nodeShape == NodeShapeEnum::Heavy) scale.x += c * 0.5f;
    // Written after the wobble's scale, so the pop wins if both are running.
    pivot->SetLocalScale(scale);
    if (_shapeChangeAnimationTime > _shapeChangeAnimationDuration) {
      _shapeChangeAnimationTime = -1.0f;
      _shapeChangeScale = engine::Vector3::Zero();
    }
  }
}

// Returns the drawn point; the spring point never trails its target by more than 0.3.
engine::Vector3 KitchenMonsterBody::Spring(float dt, engine::Vector3 anchor, float lean) {
  _target = anchor - _floorDirection * kLean * lean;
  // Velocity is integrated with a step of at most 1/30 second, so a long frame can't throw the
  // spring far off.
  const float h = std::min(1.0f / 30.0f, dt);
  _pos += (_target - _pos) * engine::Mathf::Clamp01(dt * 10.0f) + _springVelocity * h;
  engine::Vector3 d = _target - _pos;
  _springVelocity -= _springVelocity * engine::Mathf::Clamp01(_damp * dt);
  // The pull stiffens with distance. With the default factor of 1500, a gap of 0.3 gives 1 + 1499
  // * 0.2, about 301.
  _springVelocity += d * engine::Mathf::Lerp(1.0f, _springFactor, d.Magnitude() / 1.5f) * h;
  _springVelocity = engine::Vector3::ClampMagnitude(_springVelocity, kMaxSpringSpeed);
  if (d.Magnitude() > kMaxTrail) _pos = _target - d / d.Magnitude() * kMaxTrail;
  _force += (_forceTarget - _force) * engine::Mathf::Clamp01(dt * 20.0f);
  _forceFactor = forceCurve.Evaluate(_forceAnimationTime);
  _forceAnimationTime += dt;
  // The push is added only to the returned point. Leaving _pos alone means the spring doesn't have
  // to recover from it.
  const engine::Vector3 pushed = _pos + _force * _forceFactor;
  // Depth stays mostly with the anchor: a pushed z of 0 and an anchor z of 1 give 0.75.
  return {pushed.x, pushed.y, engine::Mathf::Lerp(pushed.z, anchor.z, 0.75f)};
}

void KitchenMonsterBody::SetShaderVectors(float dt, engine::Vector3 p, float lean) {
  KitchenNodeMonster* node = monster.Get();
  // Eased after Spring has run, so the spring uses the floor direction from the tick before.
  _floorDirection.x += (_floorDirectionTarget.x - _floorDirection.x) * engine::Mathf::Clamp01(dt * 30.0f);
  _floorDirection.y += (_floorDirectionTarget.y - _floorDirection.y) * engine::Mathf::Clamp01(dt * 30.0f);
  _floorDirection.z = 0.0f;
  _squishFactor = engine::Mathf::Lerp(_squishFactor, _floorDirection.SqrMagnitude() > 0.0f ? 1.0f : 0.0f, dt * 10.0f);
  const engine::Vector4 rest = WithW(ToParentSpace(p) + ToPivotSpace(_floorDirection * 0.05f * lean), _squishFactor);
  // At 8 per second the change between rest and suction takes an eighth of a second.
  _suctionLerp = engine::Mathf::MoveTowards(_suctionLerp, _isSuctioning ? 1.0f : 0.0f, dt * 8.0f);
  const engine::Vector3 stretch = engine::Vector3::ClampMagnitude(_suctionOrigin - p, suctionSizeCurve.Evaluate(_suctionTime));
  _positionOffset = stretch * -0.5f;
  // Maps a curve value of -1 to 0.8, 0 to 0.9 and 1 to 1.0.
  const float pulse = engine::Mathf::Lerp(0.8f, 1.0f, suctionCurve.Evaluate(engine::Time::time()) * 0.5f + 0.5f);
  const engine::Vector4 sucked = WithW(ToParentSpace(p - stretch), pulse);
  engine::Vector4 local = engine::Vector4::Lerp(rest, sucked, _suctionLerp);
  if (node->nodeShape == NodeShapeEnum::Heavy) local.w = 0.1f;

  const engine::Vector3 vi = (p - _prevPos) / dt;
  _velocity = engine::Vector3::Slerp(_velocity, vi, dt * 20.0f);
  const float s = std::sqrt(_velocity.x * _velocity.x + _velocity.y * _velocity.y);
  // Afterwards x and y hold a unit direction and z holds the planar speed. A speed of zero skips
  // the division.
  if (s != 0.0f) {
    _velocity.x /= s;
    _velocity.y /= s;
  }
  _velocity.z = s;
  // Stored before the material check, so that movement tracking goes on while there is no
  // material.
  _prevPos = p;
  if (_material == nullptr) return;
  _material->SetVector("_LocalPosition", local);
  _material->SetVector("_LocalVelocity", WithW(ToPivotSpace(_velocity), 0.0f));
  engine::Vector4 light{0.0f, 1.0f, 0.0f, 1.0f};
  if (node->IsAtBigMonster()) {
    // Light strength rises with depth, from 0.1 at z = -1.52 to 1 at z = -0.03.
    light = WithW((kBigMonsterLight - p).Normalized(), engine::Mathf::Lerp(0.1f, 1.0f, (p.z + 1.52f) / 1.49f));
  }
  _material->SetVector("_LightDirection", light);
  const engine::Vector3 axis = GetImpactDirection() == 0 ? engine::Vector3::Right() : engine::Vector3::Up();
  // The impact strength is the full beaded factor at rest, half at a speed of 5 and zero at 10.
  _material->SetVector("_ImpactDirection", WithW(node->transform()->InverseTransformDirection(axis),
                                                 node->beadedFactor() * engine::Mathf::SmoothStep(1.0f, 0.0f, s / 10.0f)));
}

void KitchenMonsterBody::Reset(bool atBigMonster) {
  // Moving both points together keeps the jump to a new place from showing up as trailing or as
  // velocity.
  if (const KitchenNodeMonster* node = monster.Get()) _pos = _prevPos = node->transform()->position();
  _force = _forceTarget = engine::Vector3::Zero();
  _forceAnimationTime = 0.0f;
  _suctionLerp = 0.0f;
  _floorDirectionTarget = {0.0f, -0.1f, 0.0f};
  // UpdateHighlight returns early for a node at the big monster, so it won't turn the renderer
  // back on there.
  if (engine::Renderer* r = highlightRenderer.Get()) r->SetEnabled(!atBigMonster);
  if (_material == nullptr) return;
  if (atBigMonster) {
    _material->EnableKeyword("INSIDE_BIG_BLOB");
  } else {
    _material->DisableKeyword("INSIDE_BIG_BLOB");
  }
  _material->SetInt("_StencilOp", atBigMonster ? 8 : 0);
}

}  // namespace zanthe
