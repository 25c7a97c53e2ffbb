/*
 * Runs two independent progress timers, one for the pot and one for the lid, which a tap sets to 0
 * and Tick carries to 1 before parking them at -1.
 */
#include "kits/interactibles/tap_pot_with_lid.h"

#include "engine/base/time.h"
#include "kits/audio/audio_manager.h"
#include "kits/interactibles/timed_step.h"

namespace zanthe {

void TapPotWithLid::Setup() {
  SimpleAnimationInteractible::Setup();
  if (potTransform) _initPotPos = potTransform->position();
  if (lidTransform) _initLidLocalPos = lidTransform->localPosition();
}

void TapPotWithLid::OnTouchStart(STTouch*) {
  const float now = engine::Time::time();
  if (now <= _lastTimePotJumped + minTimeBetweenJumps) return;
  _potJumpTime = 0.0f;
  _lidJumpTime = 0.0f;
  _lastTimePotJumped = now;
  ++jumps_;
  if (SAEffect* effect = soundEffect.Get()) {
    const engine::Vector3 at = potTransform ? potTransform->position() : transform()->position();
    AudioManager::PlayEffect(effect, at, effect->BaseVolume, AudioManager::kAssetPitch);
  }
}

void TapPotWithLid::Tick() {
  const float dt = engine::Time::deltaTime();
  if (_potJumpTime >= 0.0f) {
    // With 0.3 seconds between jumps, a dt of 0.03 adds 0.1, so the hop takes about ten frames.
    _potJumpTime += TimedStep(dt, minTimeBetweenJumps);
    if (potTransform) {
      potTransform->SetPosition(_initPotPos + engine::Vector3{0.0f, potJumpCurve.Evaluate(_potJumpTime) * jumpMultiplier, 0.0f});
    }
    // Tested after the position is set, so the pot rests at the height the curve gives at the end.
    if (_potJumpTime >= 1.0f) _potJumpTime = -1.0f;
  }
  if (_lidJumpTime >= 0.0f) {
    // With the default times the lid outlasts the pot, so a tap at 0.4 seconds restarts it in
    // mid-jump.
    _lidJumpTime += TimedStep(dt, lidJumpTotalTime);
    if (lidTransform) {
      lidTransform->SetLocalPosition(_initLidLocalPos +
                                     engine::Vector3{0.0f, lidJumpCurve.Evaluate(_lidJumpTime) * lidJumpMultiplier, 0.0f});
    }
    if (_lidJumpTime >= 1.0f) _lidJumpTime = -1.0f;
  }
}

}  // namespace zanthe
