/*
 * Scales a vacuum's particle emission with its speed and runs the suction look of a swallowed
 * object. The particle part records the configured rates in Setup and multiplies them each Tick.
 * The look needs its own Setup first, which makes the material copies; OnSuctionStart then puts
 * them on the object's renderers, Suction feeds them a moving point until the object is hidden,
 * and OnSuctionEnd gives the original materials back.
 */
#include "rooms/kitchen/kitchen_vacuum_parts.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/render/shader.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/kitchen/kitchen_vacuum.h"

namespace zanthe {

using engine::Mathf;
using engine::Vector3;

namespace {

// A missing system counts as rate 0 and the two helpers below skip it, so a vacuum may leave some
// of its systems unassigned.
float FullRate(const engine::Handle<engine::ParticleSystem>& ps) {
  return ps ? ps->emission.rateOverTimeMultiplier() : 0.0f;
}

void SetRate(const engine::Handle<engine::ParticleSystem>& ps, float full, float level) {
  if (ps) ps->emission.SetRateOverTimeMultiplier(Mathf::Lerp(0.0f, full, level));
}

void Switch(const engine::Handle<engine::ParticleSystem>& ps, bool on) {
  if (!ps) return;
  if (on) {
    ps->Play();
  } else {
    ps->Stop();
  }
}

}  // namespace

// ---- particles ----

void KitchenVacuumParticles::Setup() {
  _suckRate = FullRate(suckParticles);
  _blowRate = FullRate(blowParticles);
  _slimeCollisionRate = FullRate(slimeCollisionParticles);
}

void KitchenVacuumParticles::Tick() {
  const KitchenVacuum* v = vacuum.Get();
  if (v == nullptr) return;
  const float speed = v->GetVacuumSpeed();
  // Positive speed sucks and negative speed blows, squared so that emission fades in gently: 0.5
  // gives 0.25 of the full rate. A clogged vacuum holds suction at 0.4 whatever its speed.
  const float suck = v->IsClogged() ? 0.4f : Mathf::Clamp01(speed) * Mathf::Clamp01(speed);
  const float blow = Mathf::Clamp01(-speed) * Mathf::Clamp01(-speed);
  SetRate(suckParticles, _suckRate, suck);
  SetRate(blowParticles, _blowRate, blow);
  SetRate(slimeCollisionParticles, _slimeCollisionRate, blow);
  // Play and Stop are sent only when the state flips; between flips just the rates move.
  if ((suck > 0.0f) != _isSucking) {
    _isSucking = suck > 0.0f;
    Switch(suckParticles, _isSucking);
  }
  if ((blow > 0.0f) != _isBlowing) {
    _isBlowing = blow > 0.0f;
    Switch(blowParticles, _isBlowing);
    Switch(slimeCollisionParticles, _isBlowing);
    Switch(slimeShootingParticles, _isBlowing);
  }
}

// ---- suction rendering ----

void KitchenVacuumSuctionRendering::Setup() {
  _localPositionID = engine::Shader::PropertyToID("_LocalPosition");
  _suctionDuration = AnimationCurveExtensions::Duration(suctionSizeCurve);
  _copies.clear();
  for (MaterialTranslator& t : materials) {
    if (!t.suctionVersion) continue;
    // The translator is pointed at its own copy, so the vectors Suction writes each frame never
    // reach the shared material.
    _copies.push_back(std::make_shared<engine::Material>(*t.suctionVersion.Get()));
    t.suctionVersion = _copies.back().get();
  }
}

engine::Material* KitchenVacuumSuctionRendering::GetTranslatedMaterial(const engine::Material* material) const {
  if (material == nullptr) return nullptr;
  for (const MaterialTranslator& t : materials) {
    // Materials match by shader, not by identity, and the first translator with that shader wins.
    if (t.material && t.material->shader() == material->shader()) return t.suctionVersion.Get();
  }
  return nullptr;
}

ISuctionable* KitchenVacuumSuctionRendering::OnSuctionStart(engine::GameObject* suctionedObject) {
  // Restores the previous object first, or its renderers would keep the suction copies once the
  // list is refilled.
  OnSuctionEnd();
  if (suctionedObject == nullptr) return nullptr;
  _suctionedTrans = suctionedObject->transform();
  _suctionTime = 0.0f;
  for (engine::Renderer* r : suctionedObject->GetComponentsInChildren<engine::Renderer>()) {
    engine::Material* shared = r->sharedMaterial();
    engine::Material* copy = GetTranslatedMaterial(shared);
    if (copy == nullptr) continue;
    _translatedMaterials.push_back({r, shared, copy});
    r->SetSharedMaterial(copy);
  }
  return this;
}

void KitchenVacuumSuctionRendering::Suction(Vector3 position, Vector3 direction) {
  engine::Transform* object = _suctionedTrans.Get();
  if (object == nullptr) return;
  const Vector3 at = object->position();
  // The offset runs from a point 2.5 ahead of the object to the nozzle, capped by the size curve.
  // With the nozzle at x 0, the object at x 4, direction +x and a cap of 2, it is -6.5 cut to -2,
  // and the point sent is x 6.
  const Vector3 o = Vector3::ClampMagnitude(position - (at + direction.Normalized() * 2.5f),
                                            suctionSizeCurve.Evaluate(_suctionTime));
  const float w = Mathf::Lerp(0.5f, 1.0f, suctionLoopCurve.Evaluate(engine::Time::time()) * 0.5f + 0.5f);
  for (const TranslatedMaterial& t : _translatedMaterials) {
    if (!t.renderer || t.materialInstance == nullptr) continue;
    const Vector3 local = t.renderer->transform()->InverseTransformPoint(at - o);
    t.materialInstance->SetVector(_localPositionID, engine::Vector4(local.x, local.y, local.z, w));
  }
  // The clock advances only through these calls, so the stretch pauses if they stop.
  _suctionTime += engine::Time::deltaTime();
  if (_suctionTime > _suctionDuration) object->gameObject()->SetActive(false);
}

void KitchenVacuumSuctionRendering::OnSuctionEnd() {
  for (const TranslatedMaterial& t : _translatedMaterials) {
    if (t.renderer) t.renderer->SetSharedMaterial(t.originalMaterial.Get());
  }
  _translatedMaterials.clear();
  _suctionedTrans = nullptr;
}

}  // namespace zanthe
