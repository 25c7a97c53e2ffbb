/*
 * Forwards scene-bound play requests to the current SimplyAudio instance; without one, the request
 * is silently dropped.
 */
#include "kits/audio/sa_effect.h"

#include "kits/audio/simply_audio.h"

namespace zanthe {

void SAEffect::Play() {
  if (SimplyAudio* audio = SimplyAudio::Instance()) audio->PlayEffect(this, 1.0f, -1.0f);
}

void SAEffect::Play(const engine::Vector3& position) {
  if (SimplyAudio* audio = SimplyAudio::Instance()) audio->PlayEffect(this, position);
}

}  // namespace zanthe
