/*
 * Plays an effect chosen by a member pointer into the scene's audio bank; the tea machine's
 * effects sit one asset deeper.
 */
#include "rooms/topfloor/topfloor_sounds.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "kits/audio/audio_manager.h"

namespace zanthe {

void PlayTopFloorEffect(TopFloorEffectSlot slot, const char* name, float pan, float volume, float pitch) {
  // Logged before the lookup, so the name appears even when the bank or slot is empty and nothing
  // sounds. The name must not be null.
  engine::Debug::Log(std::string("topfloor: sound ") + name);
  TopFloorAudioHub* bank = SceneAudioHub::topFloorAudioHub.Get();
  if (SAEffect* effect = bank != nullptr ? (bank->*slot).Get() : nullptr) AudioManager::PlayEffect(effect, pan, volume, pitch);
}

void PlayTeaMachineEffect(TeaMachineEffectSlot slot, const char* name, float pan, float volume, float pitch) {
  engine::Debug::Log(std::string("topfloor: sound ") + name);
  const TopFloorAudioHub* bank = SceneAudioHub::topFloorAudioHub.Get();
  const TopFloorTeaMachineSoundFx* set = bank != nullptr ? bank->teaMachine.Get() : nullptr;
  if (SAEffect* effect = set != nullptr ? (set->*slot).Get() : nullptr) AudioManager::PlayEffect(effect, pan, volume, pitch);
}

// The base is about the twelfth root of two: 12 semitones give roughly 2, 0 gives 1 and -12 gives
// roughly 0.5.
float NotePitch(int semitones) { return std::pow(1.05946f, static_cast<float>(semitones)); }

}  // namespace zanthe
