#include "kits/interactibles/simple_trigger_interactible.h"

#include "engine/animation/animation_state.h"
#include "engine/object/game_object.h"

namespace zanthe {

bool* SimpleTriggerInteractibleAnim::Slot() {
  if (triggerIndex < 0 || triggerIndex >= static_cast<int>(_hasTriggered.size())) return nullptr;
  return &_hasTriggered[static_cast<size_t>(triggerIndex)];
}

bool SimpleTriggerInteractibleAnim::PlayClip() {
  engine::Animation* animation = _animation.Get();
  engine::AnimationClip* clip = triggerClip.Get();
  if (animation == nullptr || clip == nullptr) return false;
  if (animation->GetClip(clip->name()) != clip) animation->AddClip(clip, clip->name());
  return animation->Play(clip->name());
}

void SimpleTriggerInteractibleAnim::Setup() {
  _animation = gameObject()->GetComponentInChildren<engine::Animation>();
  const bool* slot = Slot();
  if (slot == nullptr || !*slot || !PlayClip()) return;
  if (engine::AnimationState* state = _animation->GetState(triggerClip->name())) state->SetTime(state->length());
}

void SimpleTriggerInteractibleAnim::Trigger() {
  bool* slot = Slot();
  if (slot == nullptr || *slot) return;
  PlayClip();
  *slot = true;
}

}  // namespace zanthe
