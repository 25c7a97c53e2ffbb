/*
 * Plays a clip once per slot and remembers that in a static array, so props with the same
 * triggerIndex share one slot. Trigger spends the slot; Setup reads it to restore the finished
 * look.
 */
#include "kits/interactibles/simple_trigger_interactible.h"

#include "engine/animation/animation_state.h"
#include "engine/object/game_object.h"
#include "kits/interactibles/simple_animation_clip.h"

namespace zanthe {

bool* SimpleTriggerInteractibleAnim::Slot() {
  if (triggerIndex < 0 || triggerIndex >= static_cast<int>(_hasTriggered.size())) return nullptr;
  return &_hasTriggered[static_cast<size_t>(triggerIndex)];
}

bool SimpleTriggerInteractibleAnim::PlayClip() {
  engine::AnimationState* state = ClipStateIn(_animation.Get(), triggerClip.Get());
  return state != nullptr && _animation->Play(state->name());
}

void SimpleTriggerInteractibleAnim::Setup() {
  _animation = gameObject()->GetComponentInChildren<engine::Animation>();
  const bool* slot = Slot();
  if (slot == nullptr || !*slot || !PlayClip()) return;
  // Jumping to the clip's end shows the final pose instead of running the motion again.
  if (engine::AnimationState* state = ClipStateIn(_animation.Get(), triggerClip.Get())) state->SetTime(state->length());
}

void SimpleTriggerInteractibleAnim::Trigger() {
  bool* slot = Slot();
  if (slot == nullptr || *slot) return;
  // The slot is spent even when no clip could be played.
  PlayClip();
  *slot = true;
}

}  // namespace zanthe
