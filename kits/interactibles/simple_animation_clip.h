#pragma once
// A clip of a prop's clip player with how to start it.
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"

namespace zanthe {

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
  // The clip's state in `animation`, added under the clip's name when missing; null without
  // either.
  engine::AnimationState* StateIn(engine::Animation* animation) const;
  bool Play(engine::Animation* animation) const;
  void Queue(engine::Animation* animation) const;
};

}  // namespace zanthe
