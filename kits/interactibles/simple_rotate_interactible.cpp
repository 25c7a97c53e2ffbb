/*
 * Keeps an angular velocity that taps and ApplyVelocity raise and Tick damps toward zero. Tick
 * turns it into an angle, either by adding it up or as a swing whose width follows the speed, and
 * then updates the loop sound and the rotation. Setup must have stored the rest rotation first,
 * since the angle is applied on top of it.
 */
#include "kits/interactibles/simple_rotate_interactible.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/simply_audio.h"

namespace zanthe {

void SimpleRotateInteractible::Init() {
  SimpleAnimationInteractible::Init();
  if (!rotationTransform) rotationTransform = transform();
}

void SimpleRotateInteractible::Setup() {
  SimpleAnimationInteractible::Setup();
  if (rotationTransform) _initLocalRot = rotationTransform->localRotation();
}

float SimpleRotateInteractible::GetNormalizedAngularVelocity() const {
  return maxAngularVelocity != 0.0f ? _angularVelocity / maxAngularVelocity : 0.0f;
}

void SimpleRotateInteractible::ApplyVelocity(float value) {
  // The absolute value keeps the lower limit below the upper one when maxAngularVelocity is
  // negative.
  const float limit = std::fabs(maxAngularVelocity);
  _angularVelocity = engine::Mathf::Clamp(_angularVelocity + value * directionMultiplier, -limit, limit);
  _timeOnTouch = engine::Time::time();
}

void SimpleRotateInteractible::OnTouchStart(STTouch*) {
  if (!spammable && std::fabs(_angularVelocity) > 1e-5f) return;
  if (SAEffect* effect = soundEffect.Get()) {
    _soundEffectSource.Stop();
    if (SimplyAudio* audio = SimplyAudio::Instance()) _soundEffectSource = audio->PlayEffect(effect, 1.0f, -1.0f);
  }
  for (const auto& trigger : triggerInteractible) {
    if (SimpleTriggerInteractible* t = trigger.Get()) t->Trigger();
  }
  // Only the upper side is capped here; damping brings a negative spin back.
  _angularVelocity += engine::Random::Range(velocityOnTouch.x, velocityOnTouch.y) * directionMultiplier;
  _angularVelocity = engine::Mathf::Min(_angularVelocity, maxAngularVelocity);
  _timeOnTouch = engine::Time::time();
}

void SimpleRotateInteractible::Tick() {
  const float dt = engine::Time::deltaTime();
  // At 100 degrees per second squared, a spin of 150 stops after 1.5 seconds, landing on zero
  // without overshoot.
  _angularVelocity = engine::Mathf::MoveTowards(_angularVelocity, 0.0f, dampening * dt);
  if (hasPendulumMotion) {
    const float target = directionMultiplier * std::sin((_timeOnTouch - engine::Time::time()) * pendulumSpeed) *
                         GetNormalizedAngularVelocity();
    // Closes part of the gap each frame, 0.2 of it at a dt of 0.02; the cap at 1 stops a slow
    // frame from overshooting the target.
    _currentRotationAngle += (target - _currentRotationAngle) * engine::Mathf::Min(dt * 10.0f, 1.0f);
  } else {
    // The remainder keeps the angle small over long spins: 350 plus 20 becomes 10.
    _currentRotationAngle = std::fmod(_currentRotationAngle + _angularVelocity * dt, 360.0f);
  }
  KeepLoop();
  const engine::Quaternion q = engine::Quaternion::AngleAxis(_currentRotationAngle, rotationAxis);
  // Built from the stored rest rotation, not the current one, so frames don't pile up.
  // _appliedRotation gets the turn alone, without the rest rotation.
  if (applyOnTransform && rotationTransform) rotationTransform->SetLocalRotation(_initLocalRot * q);
  else _appliedRotation = q;
}

void SimpleRotateInteractible::KeepLoop() {
  SALoop* loop = soundEffectLoop.Get();
  if (loop == nullptr) return;
  // Passing effectSource back in lets each frame carry on with the source it already holds.
  if (playContinousLoop) {
    effectSource = AudioManager::PlayLoop(loop, effectSource, transform()->position());
  } else if (rotationTransform) {
    effectSource = AudioManager::PlayLoop(loop, effectSource, rotationTransform->position(),
                                          GetNormalizedAngularVelocity() * 0.6f, 1.0f);
  }
}

}  // namespace zanthe
