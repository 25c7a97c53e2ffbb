/*
 * Plays a set of curve-driven motions together, each with its own clock. Setup stores every rest
 * pose, Play restarts the clocks, and LateTick advances the transformers still running. Poses are
 * computed from the stored rest values, so Store has to run before the first Advance, and repeated
 * plays don't drift.
 */
#include "kits/interactibles/simple_transformation.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "kits/audio/audio_manager.h"

namespace zanthe {

void CurveTransformer::Store() {
  if (engine::Transform* t = curveTransform.Get()) {
    _initLocalPosition = t->localPosition();
    _initLocalRotation = t->localRotation();
    _initLocalScale = t->localScale();
  }
  _animPosition = _animRotation = _animScale = engine::Vector3::Zero();
}

// Rewinds the clock and the once-per-run flags but leaves the pose alone; Reset is what restores
// it.
void CurveTransformer::Start() {
  _isAnimating = true;
  _didCallExternalSequence = false;
  _didPlayParticleEffect = false;
  _currentAnimationTime = 0.0f;
  _delayedStartingT = delayedStartTime;
}

void CurveTransformer::Reset() {
  if (engine::Transform* t = curveTransform.Get()) {
    t->SetLocalPosition(_initLocalPosition);
    t->SetLocalRotation(_initLocalRotation);
    t->SetLocalScale(_initLocalScale);
  }
  _currentAnimationTime = 0.0f;
}

void CurveTransformer::Advance(float dt) {
  _delayedStartingT -= dt;
  // A delay of 0.5 with frames of 0.2 leaves 0.3, 0.1, then -0.1, so motion begins on the third
  // frame with that frame's full dt.
  if (_delayedStartingT > 0.0f && delayedStartTime > 0.0f) return;
  if (!_didPlayParticleEffect) {
    _didPlayParticleEffect = true;
    if (engine::ParticleSystem* p = particles.Get()) p->Play(playChildren);
  }
  _currentAnimationTime += dt;
  const float n = animationTime > 0.0f ? engine::Mathf::Clamp01(_currentAnimationTime / animationTime) : 1.0f;
  // Fires once per Start. With animationTime 2 and playOnNormalizedTime 0.5 it goes off after one
  // second of motion, not counting the delay.
  if (SimpleTransformation* external = externalTransformer.Get(); external != nullptr && !_didCallExternalSequence &&
                                                                  n >= playOnNormalizedTime) {
    _didCallExternalSequence = true;
    external->Play();
  }
  _animPosition = positionCurve.Evaluate(n);
  // A curve value of 0.25 becomes 90 degrees.
  _animRotation = rotationCurve.Evaluate(n) * 360.0f;
  _animScale = scaleCurve.Evaluate(n);
  if (engine::Transform* t = curveTransform.Get()) {
    if (setPosition) t->SetLocalPosition(_initLocalPosition + _animPosition);
    if (setRotation) t->SetLocalRotation(_initLocalRotation * engine::Quaternion::Euler(_animRotation));
    if (setScale) t->SetLocalScale(_initLocalScale + _animScale);
  }
  // Checked after the pose is written, so the last frame has already put the curves' end values (n
  // = 1) in place.
  if (_currentAnimationTime > animationTime) _isAnimating = false;
}

void SimpleTransformation::Setup() {
  SimpleAnimationInteractible::Setup();
  for (CurveTransformer& t : transformers) t.Store();
}

void SimpleTransformation::OnTouchStart(STTouch*) { Play(); }

bool SimpleTransformation::IsAnimating() const {
  for (const CurveTransformer& t : transformers) {
    if (t._isAnimating) return true;
  }
  return false;
}

void SimpleTransformation::Play() {
  // While anything still moves, a spammable prop with minSpammDelay 0.3 ignores a tap at 0.2
  // seconds and restarts at 0.4. At rest the delay doesn't matter.
  if (IsAnimating() && !(spammable && IsSpammDelayDone())) return;
  _currentPlayTime = 0.0f;
  _currentSASource.Stop();
  if (zanthe::SAEffect* effect = SAEffect.Get()) {
    _currentSASource = AudioManager::PlayEffect(effect, 0.0f, effect->BaseVolume, AudioManager::kAssetPitch);
  }
  for (CurveTransformer& t : transformers) {
    // Without this, a transformer with a delay holds its interrupted pose until the delay has
    // passed.
    if (resetAllOnSpam) t.Reset();
    t.Start();
  }
  PlayParticles();
  ++plays_;
}

void SimpleTransformation::PlayParticles() {
  if (engine::ParticleSystem* p = particles.Get()) p->Play();
}

void SimpleTransformation::LateTick() {
  const float dt = engine::Time::deltaTime();
  for (CurveTransformer& t : transformers) {
    if (t._isAnimating) t.Advance(dt);
  }
  _currentPlayTime += dt;
}

}  // namespace zanthe
