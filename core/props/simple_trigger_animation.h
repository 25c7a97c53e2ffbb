#pragma once
// A prop that plays a clip (and a sound) as the player walks past a point of the rail, in
// either direction. Without the rail walk it stays idle.
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/base/text.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/movement_controller_rail.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/sa_effect.h"

namespace zanthe {


enum class SimpleTriggerType : int { None = 0, PlayerSplineTime = 1 };
ENGINE_ENUM_NAMES(SimpleTriggerType, {SimpleTriggerType::None, "None"}, {SimpleTriggerType::PlayerSplineTime, "PlayerSplineTime"})

enum class SimpleAnimationPlayType : int { None = 0, Play = 1, Crossfade = 2 };
ENGINE_ENUM_NAMES(SimpleAnimationPlayType, {SimpleAnimationPlayType::None, "None"}, {SimpleAnimationPlayType::Play, "Play"},
                  {SimpleAnimationPlayType::Crossfade, "Crossfade"})

struct SimpleTriggerAnimationClip {
  SimpleTriggerType triggerType = SimpleTriggerType::None;
  float splineTriggerTime = -1.0f;  // negative: the rail time nearest the prop
  engine::Handle<engine::AnimationClip> animationClip;
  SimpleAnimationPlayType playType = SimpleAnimationPlayType::None;
  float crossfadeTime = 0.2f;
  engine::Handle<SAEffect> triggerSoundEffect;
  engine::Handle<engine::Animation> _animation;
  float _previousDelta = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("triggerType", triggerType);
    v("splineTriggerTime", splineTriggerTime);
    v("animationClip", animationClip);
    v("playType", playType);
    v("crossfadeTime", crossfadeTime);
    v("triggerSoundEffect", triggerSoundEffect);
  }

  void Initialize(engine::Animation* animation) { _animation = animation; }
  void Play();
};

class SimpleTriggerAnimation : public MasterBehaviour {
  ENGINE_OBJECT(SimpleTriggerAnimation, MasterBehaviour)

 public:
  engine::Handle<engine::Animation> animationRef;  // the first one in the children when unset
  SimpleTriggerAnimationClip triggerClip;

  template <class V>
  void Visit(V& v) {
    v("animationRef", animationRef);
    v("triggerClip", triggerClip);
  }

  void Init() override;
  // Finds the player's rail walk; without it the prop stays idle.
  void LateSetup() override;
  void Tick() override;

  int plays() const { return plays_; }

 private:
  engine::Handle<MovementControllerRail> walk_;
  engine::Handle<FerrowSpline> spline_;
  int plays_ = 0;
};

}  // namespace zanthe
