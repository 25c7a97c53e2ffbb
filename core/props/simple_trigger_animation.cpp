/*
 * Plays a clip and a sound when the player's rail time passes a trigger time. Init hands the
 * animation to the clip, LateSetup finds the walk and settles the trigger time, and Tick watches
 * for the crossing.
 */
#include "core/props/simple_trigger_animation.h"

#include "core/character/character.h"
#include "core/game/game.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/movement_controller_rail.h"
#include "engine/object/game_object.h"
#include "engine/animation/animation_state.h"
#include "kits/audio/audio_manager.h"
#include "kits/interactibles/simple_animation_clip.h"

namespace zanthe {

void SimpleTriggerAnimationClip::Play() {
  if (engine::AnimationState* state = ClipStateIn(_animation.Get(), animationClip.Get())) {
    if (playType == SimpleAnimationPlayType::Crossfade) _animation->CrossFade(state->name(), crossfadeTime);
    else if (playType == SimpleAnimationPlayType::Play) _animation->Play(state->name());
  }
  // The sound does not depend on the clip: it plays even when no animation state was found.
  if (SAEffect* sound = triggerSoundEffect.Get()) AudioManager::PlayEffect(sound, 0.0f, sound->BaseVolume, AudioManager::kAssetPitch);
}

void SimpleTriggerAnimation::Init() {
  if (!animationRef) animationRef = gameObject()->GetComponentInChildren<engine::Animation>();
  triggerClip.Initialize(animationRef.Get());
}

void SimpleTriggerAnimation::LateSetup() {
  const Game* game = Game::Instance();
  const Character* player = game != nullptr ? game->character.Get() : nullptr;
  auto* walk = player != nullptr ? dynamic_cast<MovementControllerRail*>(player->movement.Get()) : nullptr;
  if (walk == nullptr) return;
  walk_ = walk;
  spline_ = walk->GetPlayerSpline();
  FerrowSpline* spline = spline_.Get();
  // A negative trigger time is replaced by the rail time nearest this prop; an authored value of 0
  // or more is kept.
  if (triggerClip.triggerType == SimpleTriggerType::PlayerSplineTime && triggerClip.splineTriggerTime < 0.0f && spline != nullptr) {
    triggerClip.splineTriggerTime = spline->ClosestTimeFromPoint(transform()->position(), 16);
  }
}

void SimpleTriggerAnimation::Tick() {
  const MovementControllerRail* walk = walk_.Get();
  if (walk == nullptr || triggerClip.triggerType != SimpleTriggerType::PlayerSplineTime) return;
  const float delta = walk->GetPlayerSplineTime() - triggerClip.splineTriggerTime;
  const float previous = triggerClip._previousDelta;
  // A crossing is a change of sign between ticks: with the trigger at 0.5, moving from 0.48 to
  // 0.51 turns -0.02 into 0.01 and plays. The initial delta of zero matches neither side, so the
  // first tick only records.
  if ((delta > 0.0f && previous < 0.0f) || (delta < 0.0f && previous > 0.0f)) {
    triggerClip.Play();
    ++plays_;
  }
  triggerClip._previousDelta = delta;
}

}  // namespace zanthe
