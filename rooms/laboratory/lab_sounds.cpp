/*
 * Resolves slots of the laboratory's sound bank, given as member pointers, at each call, so a
 * missing bank or empty slot results in silence.
 */
#include "rooms/laboratory/lab_sounds.h"

#include <cstdio>
#include <string>

#include "engine/base/log.h"

namespace zanthe {

SAEffect* LabEffect(LabEffectSlot slot) {
  LabAudioHub* bank = AudioHub::lab.Get();
  return bank != nullptr ? (bank->*slot).Get() : nullptr;
}

std::string ColorText(const engine::Color& color) {
  const engine::Color32 c(color);
  // Seven characters and the terminator fill this exactly. Alpha is dropped: red 255, green 128,
  // blue 0 gives "#FF8000".
  char text[8];
  std::snprintf(text, sizeof(text), "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

SASourceHandle KeepLabLoop(LabLoopSlot slot, const SASourceHandle& source, float pan, float volume, float pitch) {
  // With nothing to play, the answer is an empty handle, not the source passed in.
  LabAudioHub* bank = AudioHub::lab.Get();
  SALoop* loop = bank != nullptr ? (bank->*slot).Get() : nullptr;
  return loop != nullptr ? AudioManager::PlayLoop(loop, source, pan, volume, pitch) : SASourceHandle();
}

void PlayLabEffect(LabEffectSlot slot, const char* name, float volume, float pitch) {
  SAEffect* effect = LabEffect(slot);
  if (effect == nullptr) return;
  AudioManager::PlayEffect(effect, 0.0f, volume, pitch);
  engine::Debug::Log(std::string("laboratory: sound ") + name);
}

}  // namespace zanthe
