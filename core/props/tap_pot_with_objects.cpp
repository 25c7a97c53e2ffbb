/*
 * Answers taps by spinning and hopping a pot and by sending pooled ingredients along an arc. Setup
 * fills and shuffles the pool and records the pot's resting pose. OnTouchStart only starts motions
 * by setting times, velocity and the next pool entry; Tick carries them forward and writes the
 * transforms. Hops and throws have separate time limits, so a tap may cause one without the other,
 * but it adds spin velocity either way.
 */
#include "core/props/tap_pot_with_objects.h"

#include <cmath>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/object/transform.h"
#include "engine/scene/instantiate.h"
#include "kits/audio/audio_manager.h"
#include "kits/interactibles/timed_step.h"

namespace zanthe {

void FlyingStewIngredient::FlyStart(const STTouch* touch) {
  _fly = true;
  _flyTime = 0.0f;
  _spinVector = {0.0f, 0.0f, 1.0f};
  _rndAngle = engine::Random::Range(-360.0f, 360.0f);
  if (engine::GameObject* g = object.Get()) g->SetActive(true);
  // Falls back to a centred pan when there is no touch. The same value is used again for the
  // splash in FlyEnd.
  _pan = touch != nullptr ? AudioManager::GetPan(touch->Position.x) : 0.0f;
  if (SAEffect* voice = _voiceSound.Get()) AudioManager::PlayEffect(voice, _pan, voice->BaseVolume, AudioManager::kAssetPitch);
}

float FlyingStewIngredient::FlyUpdate() {
  if (!_fly) return _flyTime;
  _flyTime += engine::Time::deltaTime();
  if (_flyTime >= 1.0f) {
    FlyEnd();
    return 1.0f;
  }
  return _flyTime;
}

void FlyingStewIngredient::FlyEnd() {
  if (SAEffect* splash = _splashSoundEffect.Get()) AudioManager::PlayEffect(splash, _pan, splash->BaseVolume, AudioManager::kAssetPitch);
  if (engine::ParticleSystem* p = _splashParticles.Get()) p->Play();
  _fly = false;
  if (engine::GameObject* g = object.Get()) g->SetActive(false);
}

void FlyingStewIngredient::SetTransform(const engine::Vector3& position) {
  if (engine::Transform* t = _transform.Get()) {
    // One full turn per second on top of the random start: with _rndAngle at 90, a flight time of
    // 0.25 gives 180 degrees.
    t->SetPositionAndRotation(position, engine::Quaternion::AngleAxis(_flyTime * 360.0f + _rndAngle, _spinVector));
  }
}

void TapPotWithObjects::Setup() {
  SimpleAnimationInteractible::Setup();
  _stewPool.clear();
  for (const StewIngredient& ingredient : stewIngredients) {
    const engine::Template* source = ingredient.stewObject.Get();
    if (source == nullptr) continue;
    for (int k = 0; k < ingredient.amountInStew; ++k) {
      engine::GameObject* copy = engine::Instantiate(source, transform());
      if (copy == nullptr) continue;
      FlyingStewIngredient record;
      record.object = copy;
      record._transform = copy->transform();
      record._voiceSound = ingredient.voice;
      record._splashSoundEffect = splashSoundEffect;
      record._splashParticles = splashParticles;
      record._initRot = copy->transform()->rotation();
      copy->SetActive(false);
      _stewPool.push_back(std::move(record));
    }
  }
  const size_t n = _stewPool.size();
  for (size_t i = 0; i < n; ++i) {
    // Each slot swaps with itself or a later one, which gives an even shuffle. This relies on the
    // integer Range leaving out its upper bound, since n is one past the last entry.
    const auto j = static_cast<size_t>(engine::Random::Range(static_cast<int>(i), static_cast<int>(n)));
    std::swap(_stewPool[i], _stewPool[j]);
  }
  if (n == 0) engine::Debug::LogWarning("TapPotWithObjects '" + gameObject()->name() + "': no ingredients, nothing to throw");
  engine::Transform* pot = potTransform ? potTransform.Get() : transform();
  _potInitPos = pot->position();
  _potInitRot = pot->rotation();
}

void TapPotWithObjects::OnTouchStart(STTouch* touch) {
  const float now = engine::Time::time();
  // The cap limits how far quick taps can build up: at the default 1000 degrees per second and a
  // dampening of 500, the spin dies out in about two seconds.
  _angularSpinVelocity = engine::Mathf::Min(
      _angularSpinVelocity + engine::Random::Range(velocityOnTouch.x, velocityOnTouch.y), maxAngularVelocity);
  if (now > _lastTimePotJumped + minTimeBetweenJumps) {
    _potJumpTime = 0.0f;
    _lastTimePotJumped = now;
    if (SAEffect* hit = hitSoundEffect.Get()) AudioManager::PlayEffect(hit, _potInitPos, hit->BaseVolume, AudioManager::kAssetPitch);
  }
  // With the default 0.2, a throw at 5.0 seconds means a tap at 5.1 throws nothing and one at 5.3
  // throws again.
  if (_stewPool.empty() || now <= _lastTimeObjectFlew + minTimeBetweenFlyingObjects) return;
  const auto index = static_cast<size_t>(_currentPoolIndex);
  _stewPool[index].FlyStart(touch);  // one still in flight starts over
  // FlyStart has just made the object visible, so it is moved to the start of its arc at once
  // instead of showing where it last was.
  Place(index, 0.0f);
  _currentPoolIndex = static_cast<int>((index + 1) % _stewPool.size());
  _lastTimeObjectFlew = now;
}

void TapPotWithObjects::Place(size_t index, float t) {
  // The arc follows the pool position, not the tap count. A pool of three uses the first, second
  // and first arc, then wraps to the first again.
  FerrowSpline* arc = index % 2 == 1 ? trajectorySpline2.Get() : trajectorySpline.Get();
  if (arc != nullptr) _stewPool[index].SetTransform(arc->GetPoint(t));
}

void TapPotWithObjects::Tick() {
  const float dt = engine::Time::deltaTime();
  for (size_t i = 0; i < _stewPool.size(); ++i) {
    if (!_stewPool[i].IsFlying()) continue;
    Place(i, _stewPool[i].FlyUpdate());
  }
  float height = 0.0f;
  engine::Quaternion tilt = engine::Quaternion::Identity();
  const bool hopping = _potJumpTime >= 0.0f;
  if (hopping) {
    _potJumpTime += TimedStep(dt, potJumpTime);
    height = potJumpCurve.Evaluate(_potJumpTime) * jumpMultiplier;
    tilt = engine::Quaternion::AngleAxis(potJumpRotationCurve.Evaluate(_potJumpTime) * jumpRotationMultiplier, {0.0f, 0.0f, 1.0f});
    // The curves were already evaluated for this last step, and hopping is still true, so the
    // final position is written below before the pot rests.
    if (_potJumpTime >= 1.0f) _potJumpTime = -1.0f;
  }
  if (_angularSpinVelocity > 0.0f) {
    _angularSpinVelocity -= spinDampening * dt;
    _currentSpinAngle = std::fmod(_currentSpinAngle + _angularSpinVelocity * dt, 360.0f);
  } else {
    _angularSpinVelocity = 0.0f;
  }
  engine::Transform* pot = potTransform ? potTransform.Get() : transform();
  if (hopping) pot->SetPosition(_potInitPos + engine::Vector3{0.0f, height, 0.0f});
  // Read right to left: spin about the up axis, then the hop's tilt, then the resting rotation.
  // Starting from the resting pose each frame keeps errors from building up.
  pot->SetRotation(_potInitRot * (tilt * engine::Quaternion::AngleAxis(-_currentSpinAngle, engine::Vector3::Up())));
}

}  // namespace zanthe
