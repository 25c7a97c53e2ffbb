/*
 * Keeps one spin speed that touches raise and time wears down, and derives the bowl's other
 * effects from it. Setup records the rest poses, and later poses are built from these records
 * rather than from the last frame, except for the sway, which eases on from the bowl's current
 * rotation. Each Tick takes the speed as a share of its maximum and hands it to the spin and the
 * dough, while the sway runs on its own clock, restarted by a touch.
 */
#include "kits/interactibles/bowl_spin_on_tap_drag.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "kits/audio/audio_manager.h"

namespace zanthe {

void BowlSpinOnTapDrag::Setup() {
  SimpleAnimationInteractible::Setup();
  if (bowlTransform) _initialBowlRot = bowlTransform->rotation();
  if (spinTransform) _initialSpinRot = spinTransform->rotation();
  _strengthPropertyID = engine::Shader::PropertyToID("_Strength");
  _doughInitScale.clear();
  _doughInitPos.clear();
  for (const auto& handle : doughTransform) {
    engine::Transform* dough = handle.Get();
    // An empty slot still gets an entry, so that index k means the same dough in all three lists
    // when RiseDough walks them.
    _doughInitScale.push_back(dough != nullptr ? dough->localScale() : engine::Vector3::One());
    _doughInitPos.push_back(dough != nullptr ? dough->position() : engine::Vector3::Zero());
    engine::Renderer* renderer = dough != nullptr ? dough->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    if (renderer != nullptr) _doughMat = renderer->material();  // this dough's own copy
  }
}

void BowlSpinOnTapDrag::OnTouchStart(STTouch*) {
  _bowlMotionTime = 0.0f;
  // The cap keeps the speed share at 1 or less: at 900 with a maximum of 1000, a tap worth 300
  // gives 1000, not 1200.
  _angularSpinVelocity = engine::Mathf::Min(maxAngularVelocity,
                                            _angularSpinVelocity + engine::Random::Range(velocityOnTouch.x, velocityOnTouch.y));
}

void BowlSpinOnTapDrag::Tick() {
  const float dt = engine::Time::deltaTime();
  // Taken before Spin slows the bowl, so the spin effects and the dough work from the same share
  // within a tick.
  const float p = maxAngularVelocity != 0.0f ? _angularSpinVelocity / maxAngularVelocity : 0.0f;
  Spin(p, dt);
  Sway(dt);
  RiseDough(p, dt);
}

void BowlSpinOnTapDrag::Spin(float p, float dt) {
  if (_angularSpinVelocity <= 0.0f) {
    _angularSpinVelocity = 0.0f;
    return;
  }
  _angularSpinVelocity -= dampening * dt;
  // Wrapping at 360 keeps the angle small, so a long spin loses no float precision.
  _currentSpinAngle = std::fmod(_currentSpinAngle + _angularSpinVelocity * dt, 360.0f);
  if (spinTransform) {
    spinTransform->SetRotation(_initialSpinRot * engine::Quaternion::AngleAxis(-_currentSpinAngle, engine::Vector3::Up()));
  }
  _particleEmitDensity = p;
  const float now = engine::Time::time();
  if (p > 0.2f && now >= _nextTimeParticleEmission) {
    // A faster bowl emits more at shorter intervals: a share of 0.6 gives ceil(1.2) = 2 particles
    // and a wait of 0.4 s, while a share of 1 gives 2 with no wait.
    const int count = static_cast<int>(std::ceil(p * 2.0f));
    if (engine::ParticleSystem* system = bowlParticles.Get()) system->Emit(count);
    particlesEmitted_ += count;
    _nextTimeParticleEmission = now + (1.0f - p);
  }
  if (SALoop* loop = soundLoop.Get()) {
    const engine::Vector3 at = spinTransform ? spinTransform->position() : transform()->position();
    _soundSource = AudioManager::PlayLoop(loop, _soundSource, at, p * 0.6f, p);
  }
}

void BowlSpinOnTapDrag::Sway(float dt) {
  engine::Transform* bowl = bowlTransform.Get();
  // Limited to 1 so that a long frame lands on the target instead of swinging past it.
  const float step = engine::Mathf::Min(10.0f * dt, 1.0f);
  engine::Quaternion target = _initialBowlRot;
  if (_bowlMotionTime >= 0.0f) {
    _bowlMotionTime += dt;
    target = _initialBowlRot * engine::Quaternion::AngleAxis(bowlMotionCurve.Evaluate(_bowlMotionTime), {0.0f, 0.0f, 1.0f});
    // After one second the sway is over. From the next tick the target is the rest rotation, and
    // the bowl eases back to it.
    if (_bowlMotionTime >= 1.0f) _bowlMotionTime = -1.0f;
  }
  if (bowl != nullptr) bowl->SetRotation(engine::Quaternion::Lerp(bowl->rotation(), target, step));
}

void BowlSpinOnTapDrag::RiseDough(float p, float dt) {
  // The dough rises only above nine tenths of full speed and sinks at half the rate it rises.
  if (p > 0.9f) _doughRiseTarget += (p - _doughRiseTarget) * engine::Mathf::Min(dt, 1.0f);
  else _doughRiseTarget += (0.0f - _doughRiseTarget) * engine::Mathf::Min(0.5f * dt, 1.0f);
  if (_doughRiseTarget <= 0.01f) return;
  for (size_t k = 0; k < doughTransform.size() && k < _doughInitScale.size(); ++k) {
    engine::Transform* dough = doughTransform[k].Get();
    if (dough == nullptr) continue;
    dough->SetLocalScale(_doughInitScale[k] + riseAmount * _doughRiseTarget);
    // The lift grows with the place in the list: the second dough moves twice as far as the first,
    // the third three times.
    dough->SetPosition(_doughInitPos[k] + engine::Vector3::Up() * (riseAmountMultiplier * static_cast<float>(k + 1) * _doughRiseTarget));
  }
  if (engine::Material* mat = _doughMat.Get()) mat->SetFloat(_strengthPropertyID, p * 0.1f);
}

}  // namespace zanthe
