/*
 * Ties a balloon's size, weight and look to the liquid level it inherits. Wake records the rest
 * values that scaling, bouncing and resetting are measured from, so it must run before anything
 * resizes the object. On each Tick the base class first lets queued liquid in, then the
 * deformation follows or relaxes from the joint, a flight moves and drains the balloon, and the
 * results go to the materials. Every level change comes back through OnLiquidAmountChanged, which
 * is how a draining balloon shrinks in flight. Running empty ends the flight and hands the balloon
 * to its pool.
 */
#include "rooms/laboratory/liquid_balloon.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/shader.h"
#include "rooms/laboratory/lab_sounds.h"
#include "rooms/laboratory/mix_look.h"
#include "rooms/laboratory/shootable_liquid_object.h"
#include "rooms/laboratory/shootable_pool.h"

namespace zanthe {

namespace {
constexpr float kFlyAwayDepth = -15.0f;
constexpr float kFlyAwayDrain = 0.5f;
constexpr float kDragReach = 0.2f;

engine::Material* MaterialOf(const engine::Handle<engine::Renderer>& renderer) {
  engine::Renderer* r = renderer.Get();
  return r != nullptr ? r->material() : nullptr;
}

float PanOf(const engine::Vector3& position) { return AudioManager::GetPan(position, engine::Camera::main()); }
}  // namespace

void LiquidBalloon::Init() {
  LiquidContainer::Init();
  Wake();
}

// The flag lets the pool and Init both call this. A second pass would take the already scaled
// transform and mass for the rest values, and the balloon would shrink further with each call.
void LiquidBalloon::Wake() {
  if (_awake) return;
  _awake = true;
  _rigidbody = gameObject()->GetComponentInChildren<engine::Rigidbody>(true);
  _shootable = gameObject()->GetComponent<ShootableLiquidObject>();
  _originalScale = transform()->localScale();
  if (const engine::Rigidbody* body = _rigidbody.Get()) {
    _originalMass = body->mass();
    _originalDrag = body->drag();
    _originalAngularDrag = body->angularDrag();
  }
  if (engine::Renderer* skin = bubbleRenderer.Get()) _bubbleOriginalScale = skin->transform()->localScale();
  if (engine::Renderer* inside = renderer.Get()) {
    _insideOriginalScale = inside->transform()->localScale();
    if (const engine::Joint* joint = connectedJoint.Get()) {
      // Kept in the liquid renderer's local space, the same space FollowJoint measures in. Without
      // a joint at this moment the default stays as the rest point.
      _originalDeformPos = inside->transform()->InverseTransformPoint(joint->transform()->position());
    }
  }
  _deformPos = _originalDeformPos;
  if (const engine::Material* m = MaterialOf(renderer)) _panSpeed = m->GetFloat("_BubbleSpeed");
  _bounceScaleAnimationDuration = std::max(bounceBubbleScaleCurve.Duration(), bounceInsideScaleCurve.Duration());
  // Applies the scale and mass for a level that was set before waking; the zero only says that
  // nothing flowed.
  OnLiquidAmountChanged(0.0f);
}

void LiquidBalloon::OnLiquidAmountChanged(float /*deltaLiquidChange*/) {
  // With the default curve a half full balloon gets 0.3 + 0.5 * 0.7 = 0.65 of its rest scale and
  // of its rest mass. The factor is applied to the rest values, not the current ones, so repeated
  // calls don't compound.
  const float f = scaleBasedOnLiquidCurve.Evaluate(GetNormalizedLiquidLevel());
  transform()->SetLocalScale(_originalScale * f);
  // The floor keeps the mass above zero even where the curve reaches zero.
  if (engine::Rigidbody* body = _rigidbody.Get()) body->SetMass(std::max(_originalMass * f, 1e-4f));
}

engine::Material* LiquidBalloon::GetLiquidMaterial() const { return MaterialOf(renderer); }

void LiquidBalloon::SetMix(const LabMix& mix) {
  ApplyMixLook(GetLiquidMaterial(), mix);
  labMix.Set(mix);
}

void LiquidBalloon::SetColor(const engine::Color& color) {
  // The field has to change along with the material, because WriteLooks copies it over _Color
  // every Tick.
  liquid.color = color;
  if (engine::Material* m = GetLiquidMaterial()) m->SetColor("_Color", color);
  SetRenderInfo(emptyBalloonConfig.Get());
}

void LiquidBalloon::SetRenderInfo(const engine::Material* config) {
  engine::Material* m = GetLiquidMaterial();
  if (m == nullptr || config == nullptr) return;
  m->SetInt("_ActColorSet", config->GetInt("_ActColorSet"));
  engine::Texture* texture = config->GetTexture("_MainTex");
  m->SetTexture("_MainTex", texture);
  // A config without a texture turns the texture's opacity off, so the plain colour shows.
  m->SetFloat("_MainTexOpacity", texture != nullptr ? 1.0f : 0.0f);
}

void LiquidBalloon::SetDeform(const engine::Vector3& position, float amount) {
  // Stored as well as written, since the next FollowJoint and WriteLooks carry on from these
  // values. Skin and liquid both receive the one position, given in the liquid renderer's space.
  _deformPos = position;
  _deformAmount = amount;
  const engine::Vector4 p(position.x, position.y, position.z, 0.0f);
  for (engine::Material* m : {MaterialOf(renderer), MaterialOf(bubbleRenderer)}) {
    if (m == nullptr) continue;
    m->SetVector("_DeformPosition", p);
    m->SetFloat("_DeformAmount", amount);
  }
}

void LiquidBalloon::SetConnectedJoint(engine::Joint* joint) {
  connectedJoint = joint;
  _isAttached = joint != nullptr;
}

void LiquidBalloon::OnDragStart(engine::Vector3, ObjectDragger*) { engine::Debug::Log("laboratory: a finger tugs the hanging balloon"); }

engine::Vector3 LiquidBalloon::LimitDraggerPosition(engine::Vector3 dragPosition) {
  const engine::Joint* joint = connectedJoint.Get();
  if (joint == nullptr) return dragPosition;
  const engine::Vector3 held = joint->transform()->position();
  // A finger 0.5 away from the joint is pulled back to 0.2 in the same direction; closer positions
  // pass unchanged.
  return held + engine::Vector3::ClampMagnitude(dragPosition - held, kDragReach);
}

void LiquidBalloon::Bounce(float pitch) {
  // Zero starts the animation that Tick advances, and restarts one that is already running.
  _bounceScaleAnimationTime = 0.0f;
  if (SAEffect* effect = LabEffect(&LabAudioHub::balloonPickUp)) {
    AudioManager::PlayEffect(effect, PanOf(transform()->position()), AudioManager::kDefaultVolume, pitch);
  }
}

void LiquidBalloon::FlyAway() {
  _isFlyingAway = true;
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetDetectCollisions(false);
    // The flight sets the position directly, so physics must not move the body too. The body is
    // still kinematic when the flight ends; hanging it on the tube again makes it dynamic.
    body->SetIsKinematic(true);
  }
  _flyAwayRandomizeTimer = engine::Random::Range(0.05f, 0.1f);
  _flyAwayVelocity = engine::Vector3::Back() * engine::Random::Range(3.0f, 5.0f) +
                     engine::Vector3::Right() * engine::Random::Range(3.0f, 5.0f);
  _flyAwayTarget = transform()->position() + _flyAwayVelocity;
}

void LiquidBalloon::Reset() {
  _isFlyingAway = false;
  _isAttached = true;
  _recycleOnCollision = false;
  _deformPos = _originalDeformPos;
  _deformAmount = 0.0f;
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetMass(_originalMass);
    body->SetDrag(_originalDrag);
    body->SetAngularDrag(_originalAngularDrag);
    body->SetVelocity(engine::Vector3::Zero());
    body->SetAngularVelocity(engine::Vector3::Zero());
  }
  // Comes last because emptying recomputes scale and mass for level zero, replacing the full mass
  // set above. It also clears the record of combined liquid.
  Empty(liquidCapacity, DisappearDirectionEnum::None);
}

void LiquidBalloon::Tick() {
  LiquidContainer::Tick();
  const float dt = engine::Time::deltaTime();
  FollowJoint(dt);
  if (_isFlyingAway) FlyAwayStep(dt);
  WriteLooks();
  // A negative time means no bounce. The frame that passes the duration still writes its scale
  // before the timer goes back to -1, so that scale stays until the next bounce.
  if (_bounceScaleAnimationTime >= 0.0f) {
    _bounceScaleAnimationTime += dt;
    const engine::Vector2 skin = bounceBubbleScaleCurve.Evaluate(_bounceScaleAnimationTime, 1.0f);
    const engine::Vector2 inside = bounceInsideScaleCurve.Evaluate(_bounceScaleAnimationTime, 1.0f);
    if (engine::Renderer* r = bubbleRenderer.Get()) {
      r->transform()->SetLocalScale(_bubbleOriginalScale + engine::Vector3(skin.x, skin.y, 0.0f));
    }
    if (engine::Renderer* r = renderer.Get()) {
      r->transform()->SetLocalScale(_insideOriginalScale + engine::Vector3(inside.x, inside.y, 0.0f));
    }
    if (_bounceScaleAnimationTime > _bounceScaleAnimationDuration) _bounceScaleAnimationTime = -1.0f;
  }
}

void LiquidBalloon::FollowJoint(float dt) {
  const engine::Joint* joint = connectedJoint.Get();
  engine::Renderer* inside = renderer.Get();
  if (_isAttached && joint != nullptr && inside != nullptr) {
    _deformPos = inside->transform()->InverseTransformPoint(joint->transform()->position());
    const float scale = _originalScale.x != 0.0f ? transform()->localScale().x / _originalScale.x : 1.0f;
    // A joint 0.45 from its rest point on a balloon at 0.65 scale gives 0.65 * (0.45 - 0.25) =
    // 0.13. Within 0.25 of the rest point the amount is negative.
    _deformAmount = scale * (engine::Vector3::Distance(_deformPos, _originalDeformPos) - 0.25f);
    // This is how a filled balloon notices its release: the connector only clears the joint's
    // body. The relaxing below then starts in the same frame.
    if (joint->connectedBody() == nullptr) _isAttached = false;
  } else if (_isAttached && joint == nullptr) {
    _isAttached = false;
  }
  if (!_isAttached) {
    // Capped at 1 so that a frame longer than 0.1 s lands on the target and doesn't overshoot it.
    const float k = std::min(1.0f, dt * 10.0f);
    _deformPos = engine::Vector3::Lerp(_deformPos, engine::Vector3::Zero(), k);
    _deformAmount = engine::Mathf::Lerp(_deformAmount, 0.0f, k);
  }
}

void LiquidBalloon::FlyAwayStep(float dt) {
  engine::Transform* t = transform();
  _flyAwayRandomizeTimer -= dt;
  if (_flyAwayRandomizeTimer < 0.0f) {
    const engine::Vector3 aim(engine::Random::Range(-2.0f, 2.0f), 2.0f, kFlyAwayDepth);
    // Here the target is a velocity, 3 to 5 units a second towards a random point high up at the
    // fly-away depth. It is drawn anew every 0.1 to 0.8 s, which makes the path wander.
    _flyAwayTarget = (aim - t->position()).Normalized() * engine::Random::Range(3.0f, 5.0f);
    _flyAwayRandomizeTimer = engine::Random::Range(0.1f, 0.8f);
  }
  _flyAwayVelocity = engine::Vector3::Slerp(_flyAwayVelocity, _flyAwayTarget, dt * 10.0f);
  const float r = engine::Random::Range(0.5f, 2.0f);
  engine::Vector3 p = t->position();
  p.x += _flyAwayVelocity.x * r * dt;
  p.y += _flyAwayVelocity.y * r * dt;
  // Depth ignores the velocity and eases towards its goal by itself.
  p.z = engine::Mathf::Lerp(p.z, kFlyAwayDepth, dt);
  t->SetPosition(p);
  // At 0.5 a second a balloon holding 1 unit flies for about 2 s; one that is already empty ends
  // its flight on the first step.
  Empty(kFlyAwayDrain * dt, DisappearDirectionEnum::None);
  if (!IsEmpty()) {
    _deflatingLoopSource = KeepLabLoop(&LabAudioHub::balloonDeflatingLoop, _deflatingLoopSource, PanOf(p), 1.0f,
                                       AudioManager::kLoopOwnPitch);
    return;
  }
  // Cleared before recycling, so the next Tick takes no further step.
  _isFlyingAway = false;
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->SetDetectCollisions(true);
    body->SetAngularDrag(0.5f);
    body->SetDrag(0.01f);
    body->SetVelocity(_flyAwayVelocity);
  }
  ShootableLiquidObject* shootable = _shootable.Get();
  ShootablePool* pool = shootable != nullptr ? shootable->poolRef.Get() : nullptr;
  if (pool != nullptr) pool->RecycleShootable(shootable);
}

void LiquidBalloon::WriteLooks() {
  const ShootableLiquidObject* shootable = _shootable.Get();
  // During a player's drag the deform values in the materials are left as they were last set,
  // while colour and panning still update.
  if (shootable == nullptr || !shootable->PlayerIsDragging()) SetDeform(_deformPos, _deformAmount);
  if (engine::Material* m = GetLiquidMaterial()) {
    m->SetColor("_Color", liquid.color);
    // Wraps to a fraction: at 50 s with a pan speed of 1, 2.5 turns become 0.5.
    m->SetFloat("_PanTime", std::fmod(engine::Time::time() / 20.0f * _panSpeed, 1.0f));
  }
}

}  // namespace zanthe
