#pragma once
// A prop that plays a touch clip, particles and a sound when pressed or released, with an idle
// loop behind the clip. Each of the three is held back while the last touch clip still plays
// unless marked spammable, so a touch that starts the clip skips the guarded particles and
// sound of that same touch.
#include "engine/base/text.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_system.h"
#include "kits/audio/sa_effect.h"
#include "kits/interactibles/simple_animation_clip.h"
#include "kits/interactibles/simple_animation_interactible.h"

namespace zanthe {

enum class TouchInteractionBehaviour : int { None = 0, OnTouch = 1, OnRelease = 2 };
ENGINE_ENUM_NAMES(TouchInteractionBehaviour, {TouchInteractionBehaviour::None, "None"},
                  {TouchInteractionBehaviour::OnTouch, "OnTouch"}, {TouchInteractionBehaviour::OnRelease, "OnRelease"})

class SimplePlayInteractible : public SimpleAnimationInteractible {
  ENGINE_OBJECT(SimplePlayInteractible, SimpleAnimationInteractible)

 public:
  using TouchInteractionBehaviour = zanthe::TouchInteractionBehaviour;

  TouchInteractionBehaviour touchBehaviour = TouchInteractionBehaviour::OnTouch;
  bool spammableAnimation = false;
  bool spammableParticles = false;
  bool spammableSound = false;
  SimpleAnimationClip touchAnimation;     // the clip "Touch" when unset
  SimpleAnimationClip idleAnimationLoop;  // the clip "Idle" when unset
  float _lastPlayedTouchAnimationTime = 0.0f;  // game time the touch clip ends
  engine::Handle<engine::ParticleSystem> particles;
  bool playChildren = false;
  engine::Handle<SAEffect> soundEffect;
  bool playSoundInSyncWithAnimation = false;  // the sound starts with the clip
  bool alterPitchWithY = false;
  bool alterWithDepth = false;  // louder the nearer the prop is to the player
  float originalMinZDepth = -2.0f;
  engine::Handle<engine::Transform> playerTransform;

  template <class V>
  void Visit(V& v) {
    SimpleAnimationInteractible::Visit(v);
    v("touchBehaviour", touchBehaviour);
    v("spammableAnimation", spammableAnimation);
    v("spammableParticles", spammableParticles);
    v("spammableSound", spammableSound);
    v("touchAnimation", touchAnimation);
    v("idleAnimationLoop", idleAnimationLoop);
    v("particles", particles);
    v("playChildren", playChildren);
    v("soundEffect", soundEffect);
    v("playSoundInSyncWithAnimation", playSoundInSyncWithAnimation);
    v("alterPitchWithY", alterPitchWithY);
    v("alterWithDepth", alterWithDepth);
    v("originalMinZDepth", originalMinZDepth);
  }

  void Init() override;
  void Setup() override;
  void OnTouchStart(STTouch* touch) override;
  void OnTouchEnd(STTouch* touch) override;

  // What the last touch played, for the probe and the tests.
  int animationPlays() const { return animationPlays_; }
  int particlePlays() const { return particlePlays_; }
  int soundPlays() const { return soundPlays_; }

 private:
  void PlayAll(const STTouch* touch);
  void PlayTouchAnimation(const STTouch* touch);
  void PlayParticles();
  void PlaySound(const STTouch* touch);
  bool Guarded(bool spammable) const;

  int animationPlays_ = 0;
  int particlePlays_ = 0;
  int soundPlays_ = 0;
};

}  // namespace zanthe
