/*
 * Looks up the cube's sound bank at each cube sound and plays a one-shot or a loop from the slot
 * the caller names by pointer to member. A missing bank or an empty slot ends in silence, while a
 * one-shot's name still reaches the log.
 */
#include "rooms/topfloor_puzzles/topfloor_cube_audio_hub.h"

#include <string>

#include "engine/base/log.h"
#include "kits/audio/audio_hub.h"
#include "rooms/topfloor/topfloor_audio_hubs.h"

namespace zanthe {

TopFloorCubeAudioHub* CubeAudioHub() {
  TopFloorAudioHub* bank = SceneAudioHub::topFloorAudioHub.Get();
  return bank != nullptr ? dynamic_cast<TopFloorCubeAudioHub*>(bank->cubeAudioHub.Get()) : nullptr;
}

void PlayNamedEffect(SAEffect* effect, const char* name, float pan, float volume, float pitch) {
  engine::Debug::Log(std::string("topfloor: sound ") + name);
  if (effect != nullptr) AudioManager::PlayEffect(effect, pan, volume, pitch);
}

void PlayCubeEffect(CubeEffectSlot slot, const char* name, float pan, float volume, float pitch) {
  TopFloorCubeAudioHub* bank = CubeAudioHub();
  PlayNamedEffect(bank != nullptr ? (bank->*slot).Get() : nullptr, name, pan, volume, pitch);
}

void PlayCubeLoop(CubeLoopSlot slot, SASourceHandle& source, float volume, float pitch) {
  TopFloorCubeAudioHub* bank = CubeAudioHub();
  // The old handle goes in and the new one comes back through `source`, so a caller passes the
  // same variable each frame; without a loop it stays unchanged.
  if (SALoop* loop = bank != nullptr ? (bank->*slot).Get() : nullptr) {
    source = AudioManager::PlayLoop(loop, source, 0.0f, volume, pitch);
  }
}

}  // namespace zanthe
