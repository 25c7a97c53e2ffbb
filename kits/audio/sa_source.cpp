/*
 * Runs one pooled audio source: starting, silencing and fading it, and keeping a lent loop alive.
 * Delays and fades are routines on this object, so Play, Stop and FadeOut cancel whichever is
 * pending. A loop has no explicit stop: its caller renews LastLoopTime, and LateUpdate turns the
 * time since then into a volume and hands the source back once the fall-off has passed.
 */
#include "kits/audio/sa_source.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "kits/audio/simply_audio.h"

namespace zanthe {

void SASource::Setup() {
  VolumeMultiplier = 1.0f;
  // CreateSource and Start both come through here; the guard keeps a second engine source from
  // being added.
  if (started) return;
  started = true;
  engine::AudioSource* source = gameObject()->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  Source = source;
  Trans = transform();
}

void SASource::Start() { Setup(); }

void SASource::Play() {
  StopAllRoutines();
  engine::AudioSource* source = Source.Get();
  if (source == nullptr) return;
  engine::AudioClip* clip = source->clip();
  float length = clip != nullptr ? clip->length() : 0.0f;
  // A zero-length clip has no position to resume at.
  float at = ContinueFromLastPosition && length > 0.0f ? std::fmod(_lastEndingPosition, length)
                                                       : 0.0f;
  // A stored position of 7 s in a 3 s clip resumes at 1 s. std::fmod keeps the sign, so a negative
  // position is raised to 0.
  source->SetTime(at < 0.0f ? 0.0f : at);
  source->Play();
}

void SASource::Stop() {
  StopAllRoutines();
  engine::AudioSource* source = Source.Get();
  if (source == nullptr) return;
  source->SetVolume(0.0f);
  _lastEndingPosition = source->time();
}

void SASource::FadeOut(float duration) {
  StopAllRoutines();
  StartRoutine(FadeOutRoutine(duration));
}

void SASource::PlayDelayed(float delay) { StartRoutine(PlayDelayedRoutine(delay)); }

bool SASource::IsDone() const {
  engine::AudioSource* source = Source.Get();
  if (source == nullptr || source->clip() == nullptr) return true;
  // The two position tests cover a source resting at the clip's end and one that stands at 0
  // without playing.
  if (source->time() >= source->clip()->length()) return true;
  return source->time() <= 0.0f && !source->isPlaying();
}

engine::Routine SASource::FadeOutRoutine(float duration) {
  float startVolume = Source ? Source->volume() : 0.0f;
  float t = 0.0f;
  // A duration of 0 skips the loop, so the division is never by zero and the source goes straight
  // to the stop below.
  while (t < duration) {
    t += engine::Time::deltaTime();
    if (Source) Source->SetVolume((1.0f - t / duration) * startVolume);
    co_await engine::WaitForNextFrame{};
  }
  if (engine::AudioSource* source = Source.Get()) {
    source->SetVolume(0.0f);
    source->Stop();
    // Without a clip IsDone is true, so the picker may reuse this source even if DontOverride is
    // set.
    source->SetClip(nullptr);
  }
}

engine::Routine SASource::PlayDelayedRoutine(float delay) {
  co_await engine::WaitForSeconds{delay};
  // Play cancels this source's routines, this one included, so it has to stay the last step.
  Play();
}

void SASource::LateUpdate() {
  if (PlayingLoop) UpdateLoopEnvelope(engine::Time::time());
}

// A fall time of 0 means instant: no fade-in, and no fade-out beyond the lapse itself.
void SASource::UpdateLoopEnvelope(float now) {
  SALoop* loop = CurrentLoop.Get();
  float fallOff = loop != nullptr ? loop->LoopFallOff : 0.0f;
  float fallIn = loop != nullptr ? loop->LoopFallIn : 0.0f;
  float sinceRenewal = now - LastLoopTime;
  // With a fall-off of 0.2 s, 0.05 s without renewal gives 0.75. A loop renewed this frame gives
  // 1.
  float fadeOut = fallOff > 0.0f ? 1.0f - sinceRenewal / fallOff : 1.0f;
  float fadeIn = fallIn > 0.0f ? engine::Mathf::Clamp01((now - FirstLoopTime) / fallIn) : 1.0f;
  if (engine::AudioSource* source = Source.Get()) {
    source->SetVolume(std::max(0.0f, VolumeMultiplier * fadeOut * fadeIn * LoopBaseVolume));
  }
  // The comparison is strict so that a loop with no fall-off survives a frame in which it was
  // renewed (0 > 0 is false) and ends in the first frame without renewal.
  if (sinceRenewal > fallOff || loop == nullptr) ReturnToEngine();
}

}  // namespace zanthe

namespace zanthe {

void SASource::ReturnToEngine() {
  // The position is read first, because both branches below stop the source.
  if (engine::AudioSource* source = Source.Get()) _lastEndingPosition = source->time();
  if (SimplyAudio* engine = owner_.Get()) {
    engine->ReturnLoopSource(this);
  } else {
    PlayingLoop = false;
    CurrentLoop.Reset();
    if (Source) Source->Stop();
  }
}

}  // namespace zanthe
