/*
 * Steps through a song's patterns by an index that lives in the loaded asset. Lookups pull a stray
 * index back to 0 first, which lets the step to the next pattern use it directly.
 */
#include "rooms/basement/song_progression_effect.h"

namespace zanthe {

BeatProgressionEffect* SongProgressionEffectObject::currectEffectPattern() {
  const int count = static_cast<int>(progressionEffectPatterns.size());
  if (count == 0) return nullptr;
  if (currentEffectIndex < 0 || currentEffectIndex >= count) currentEffectIndex = 0;
  return &progressionEffectPatterns[static_cast<std::size_t>(currentEffectIndex)];
}

BeatProgressionEffect* SongProgressionEffectObject::FirstPattern() {
  currentEffectIndex = 0;
  return currectEffectPattern();
}

void SongProgressionEffectObject::Advance() {
  const BeatProgressionEffect* old = currectEffectPattern();
  if (old == nullptr) return;
  // Read before the index moves. With 3 patterns, index 2 goes to (2 + 1) % 3 = 0.
  previousColor = old->targetColor;
  colorLerpT = 0.0f;
  currentEffectIndex = (currentEffectIndex + 1) % static_cast<int>(progressionEffectPatterns.size());
  progressionEffectPatterns[static_cast<std::size_t>(currentEffectIndex)].currentCycle = 0;
}

}  // namespace zanthe
