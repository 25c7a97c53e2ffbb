/*
 * Starts or queues a clip on a player, first making sure the player holds that clip.
 */
#include "kits/interactibles/simple_animation_clip.h"

#include "engine/animation/animation_state.h"

namespace zanthe {

engine::AnimationState* ClipStateIn(engine::Animation* animation, engine::AnimationClip* clip) {
  if (animation == nullptr || clip == nullptr) return nullptr;
  // Compares the clip itself, not just the name, so another clip stored under the same name does
  // not pass for this one.
  if (animation->GetClip(clip->name()) != clip) animation->AddClip(clip, clip->name());
  return animation->GetState(clip->name());
}

bool SimpleAnimationClip::Play(engine::Animation* animation) const {
  engine::AnimationState* state = StateIn(animation);
  // A state is found only when the player exists, so this one test also guards the call on the
  // player.
  return state != nullptr && animation->Play(state->name(), playMode);
}

void SimpleAnimationClip::Queue(engine::Animation* animation) const {
  if (engine::AnimationState* state = StateIn(animation)) animation->PlayQueued(state->name(), queueMode, playMode);
}

}  // namespace zanthe
