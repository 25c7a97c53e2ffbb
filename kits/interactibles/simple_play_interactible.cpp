/*
 * Turns a press or a release, as touchBehaviour selects, into one pass through animation,
 * particles and sound. Guarded compares the game time with _lastPlayedTouchAnimationTime, which
 * PlayTouchAnimation moves forward, so the order of the calls in PlayAll decides what gets held
 * back. Init fills in unset clips before Setup plays or queues those marked to start by
 * themselves.
 */
#include "kits/interactibles/simple_play_interactible.h"

#include "engine/animation/animation_state.h"
#include "engine/base/time.h"
#include "framework/util/utils.h"
#include "kits/audio/audio_manager.h"
#include "kits/touch/scene_queries.h"
#include "engine/render/camera.h"

namespace zanthe {

void SimplePlayInteractible::Init() {
  SimpleAnimationInteractible::Init();
  engine::Animation* animation = animationRef.Get();
  if (animation == nullptr) return;
  if (!touchAnimation) touchAnimation.animationClip = animation->GetClip("Touch");
  if (!idleAnimationLoop) idleAnimationLoop.animationClip = animation->GetClip("Idle");
}

void SimplePlayInteractible::Setup() {
  SimpleAnimationInteractible::Setup();
  if (engine::Camera* cam = SceneQueries::MainCamera()) playerTransform = cam->transform();
  // The synced sound is asked for just after the end time moved forward, so without this its own
  // clip would block it.
  if (playSoundInSyncWithAnimation) spammableSound = true;
  if (touchAnimation && touchAnimation.playOnStart) touchAnimation.Play(animationRef.Get());
  if (idleAnimationLoop && idleAnimationLoop.playOnStart) idleAnimationLoop.Queue(animationRef.Get());
}

void SimplePlayInteractible::OnTouchStart(STTouch* touch) {
  if (touchBehaviour == TouchInteractionBehaviour::OnTouch) PlayAll(touch);
}

void SimplePlayInteractible::OnTouchEnd(STTouch* touch) {
  SimpleAnimationInteractible::OnTouchEnd(touch);
  if (touchBehaviour == TouchInteractionBehaviour::OnRelease) PlayAll(touch);
}

void SimplePlayInteractible::PlayAll(const STTouch* touch) {
  // Goes first because it sets the end time that the guards of the other two read.
  PlayTouchAnimation(touch);
  PlayParticles();
  if (!playSoundInSyncWithAnimation) PlaySound(touch);
}

bool SimplePlayInteractible::Guarded(bool spammable) const {
  return !spammable && engine::Time::time() < _lastPlayedTouchAnimationTime;
}

void SimplePlayInteractible::PlayTouchAnimation(const STTouch* touch) {
  engine::AnimationState* state = touchAnimation.StateIn(animationRef.Get());
  if (state == nullptr) return;
  if (spammableAnimation) state->SetTime(0.0f);
  else if (Guarded(false)) return;
  // A 2 second clip started at time 10 guards until 12; at exactly 12 a touch passes again.
  _lastPlayedTouchAnimationTime = engine::Time::time() + state->length();
  touchAnimation.Play(animationRef.Get());
  ++animationPlays_;
  if (playSoundInSyncWithAnimation) PlaySound(touch);
  if (idleAnimationLoop) idleAnimationLoop.Queue(animationRef.Get());
}

void SimplePlayInteractible::PlayParticles() {
  engine::ParticleSystem* system = particles.Get();
  if (system == nullptr || Guarded(spammableParticles)) return;
  system->Play(playChildren);
  ++particlePlays_;
}

void SimplePlayInteractible::PlaySound(const STTouch* touch) {
  SAEffect* effect = soundEffect.Get();
  if (effect == nullptr || Guarded(spammableSound)) return;
  const engine::Vector3 at = transform()->position();
  float extra = 0.0f;
  if (alterWithDepth && playerTransform) {
    // With originalMinZDepth at -2 and the player at z -10, a prop at z -6 is halfway and adds 0.5
    // to the base volume.
    extra = Utils::Remap(at.z, originalMinZDepth, playerTransform->position().z, 0.0f, 1.0f);
  }
  const float volume = effect->BaseVolume + extra;
  // Without a touch record there is no height to compare, so the plain call is used.
  if (touch != nullptr && alterPitchWithY) {
    AudioManager::PlayEffect(effect, touch, volume, (touch->Position.y - at.y) * 0.01f);
  } else {
    AudioManager::PlayEffect(effect, 0.0f, volume, AudioManager::kAssetPitch);
  }
  ++soundPlays_;
}

}  // namespace zanthe
