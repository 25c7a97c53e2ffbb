/*
 * Passes the room's requests on to the head's interaction and animation, and itself looks after
 * the skin tint, the head's sounds and the wake-up. An empty handle makes its request do nothing,
 * so a head without animation or interaction still runs. The tint is given as a target, which the
 * following Ticks approach.
 */
#include "rooms/basement/basement_monster.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "platform/tracking.h"
#include "rooms/basement/basement_audio_hubs.h"
#include "rooms/basement/basement_camera.h"
#include "rooms/basement/basement_monster_interaction.h"
#include "rooms/basement/basement_monster_animation.h"
#include "rooms/basement/basement_rooms.h"

namespace zanthe {
namespace {

// The slot comes as a member pointer, so it is read only once the hub is known to exist; with no
// hub there is no sound.
void PlayHeadSound(engine::Handle<SAEffect> BasementAudioHub::*slot) {
  if (BasementAudioHub* hub = AudioHub::basementAudioHub.Get()) AudioManager::PlayEffect((hub->*slot).Get(), 0.0f);
}

}  // namespace

// Tick writes nothing while amount and target agree, as they do at first (1 and 1), so the
// materials get their starting value here.
void BasementMonster::Setup() { WriteTint(_currentSkinTintAmount); }

// The shared skin materials go back to their stored look.
void BasementMonster::Unsetup() { WriteTint(0.0f); }

void BasementMonster::Tick() {
  if (_currentSkinTintAmount == _skinTintAmountTarget) return;
  // The step is a share of the full 0 to 1 range, not of the distance left: with a time of 1 a
  // 0.02 s frame moves the tint by 0.02, and going from 0.5 to 0 takes half a second. A time of 0
  // crosses the range in one Tick.
  const float step = _skinTintTargetTime > 0.0f ? engine::Time::deltaTime() / _skinTintTargetTime : 1.0f;
  WriteTint(engine::Mathf::MoveTowards(_currentSkinTintAmount, _skinTintAmountTarget, step));
}

void BasementMonster::WriteTint(float amount) {
  _currentSkinTintAmount = amount;
  for (const auto& m : skinMaterials) {
    if (engine::Material* material = m.Get()) material->SetFloat("_Progress", amount);
  }
}

bool BasementMonster::InstrumentsAreActive() const {
  const BasementMonsterInteraction* interaction = monsterInteraction.Get();
  return interaction != nullptr && interaction->instrumentsAreActive;
}

void BasementMonster::SetBaseAnimationState(BaseAnimationState state) {
  _baseAnimationState = state;
  if (BasementMonsterAnimation* animation = monsterAnimation.Get()) animation->SetBaseAnimationState(state);
}

// The animation sets the state itself once the reaction has started, so it isn't sent separately
// here.
void BasementMonster::SpinBrainReaction(BaseAnimationState state) {
  _baseAnimationState = state;
  if (BasementMonsterAnimation* animation = monsterAnimation.Get()) animation->SpinBrainReaction(state);
}

void BasementMonster::PlayTeethReaction() {
  if (BasementMonsterAnimation* animation = monsterAnimation.Get()) animation->PlayTeethReaction();
}

bool BasementMonster::IsPlayingTeethReaction() const {
  const BasementMonsterAnimation* animation = monsterAnimation.Get();
  return animation != nullptr && animation->IsPlayingTeethReaction();
}

void BasementMonster::BrainReset() {
  if (BasementMonsterInteraction* interaction = monsterInteraction.Get()) interaction->BrainReset();
}

void BasementMonster::SetSkinTintTarget(float targetAmount, float targetTime) {
  _skinTintAmountTarget = targetAmount;
  _skinTintTargetTime = targetTime;
}

void BasementMonster::SetMonsterShadowMaterial(float hueOffset, float lightValue) {
  _shadowHueOffset = hueOffset;
  _shadowLightValue = lightValue;
}

void BasementMonster::Poke() {
  if (BasementMonsterAnimation* animation = monsterAnimation.Get()) animation->Poke();
  PlayHeadSound(&BasementAudioHub::wakeupGrunt);
}

// The interaction has already opened the instruments when it calls this. The first small bounce
// makes the animation play its wake-up clip ahead of the loop.
void BasementMonster::WakeUp() {
  if (const Basement* room = CurrentBasement()) {
    if (BasementCamera* camera = room->basementCamera.Get()) camera->Wakeup();
  }
  SetSkinTintTarget(0.0f, 1.0f);
  SetBaseAnimationState(BaseAnimationState::IdleBounceSmall);
  PlayHeadSound(&BasementAudioHub::wakeupScream);
  Tracking::OnMonsterWakeUp = 1;
  engine::Debug::Log("basement: the head wakes up");
}

}  // namespace zanthe
