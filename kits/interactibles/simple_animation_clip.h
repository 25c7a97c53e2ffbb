#pragma once
// A clip of a prop's clip player with how to start it.
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"

namespace zanthe {

// The state of `clip` in `animation`, added under the clip's name when missing; null without
// either.
engine::AnimationState* ClipStateIn(engine::Animation* animation, engine::AnimationClip* clip);

struct SimpleAnimationClip {
  engine::Handle<engine::AnimationClip> animationClip;
  engine::QueueMode queueMode = engine::QueueMode::CompleteOthers;
  engine::PlayMode playMode = engine::PlayMode::StopSameLayer;
  bool playOnStart = false;

  template <class V>
  void Visit(V& v) {
    v("animationClip", animationClip);
    v("queueMode", queueMode);
    v("playMode", playMode);
    v("playOnStart", playOnStart);
  }

  explicit operator bool() const { return animationClip.Get() != nullptr; }
  engine::AnimationState* StateIn(engine::Animation* animation) const { return ClipStateIn(animation, animationClip.Get()); }
  bool Play(engine::Animation* animation) const;
  void Queue(engine::Animation* animation) const;
};

}  // namespace zanthe
