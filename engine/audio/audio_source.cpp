/*
 * Holds the main-thread side of a playing sound: its settings, its cursor in clip frames and its
 * playing and paused flags. Play, Stop, seeks and clip changes edit the cursor and raise a
 * generation number, by which the renderer knows to drop its own cursor and take the new one.
 * Setters refuse non-finite numbers and clamp the rest, while most getters check again because
 * Visit reaches the fields directly. RolloffGain turns a listener distance into a gain from the
 * checked distances.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"

namespace engine {
namespace {

// Values may arrive unchecked from scene data; reads keep them in range.
float Sane(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Writes of NaN are refused with a warning rather than let through to the mix.
bool Accept(float v, const char* what) {
  if (std::isfinite(v)) return true;
  Debug::LogWarning(std::string("AudioSource: ignored a ") + what + " that is not a number");
  return false;
}

}  // namespace

void AudioSource::OnEnable() {
  AudioSystem::Instance().Register(this);
  // Runs on every enable, not just the first, so a source that was disabled starts again from 0.
  if (playOnAwake_ && clip() != nullptr) Play();
}

void AudioSource::OnDisable() {
  Stop();
  AudioSystem::Unregister(this);
}

void AudioSource::SetClip(AudioClip* clip) {
  // Stopping first resets the cursor, which counted frames of the old clip, and raises the
  // generation.
  Stop();
  clip_ = clip;
}

void AudioSource::Play() {
  AudioClip* c = clip();
  if (c == nullptr) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("AudioSource on '" + gameObject()->name() + "': cannot play while disabled or inactive");
    return;
  }
  AudioDataLoadState state = c->loadState();
  if (state == AudioDataLoadState::Unloaded) {
    c->LoadAudioData();  // the source waits, cursor held, until the data is there
    // Read again, so that a load that has already failed is caught below.
    state = c->loadState();
  }
  if (state == AudioDataLoadState::Failed) {
    Debug::LogWarning("AudioSource on '" + gameObject()->name() + "': clip '" + c->name() + "' could not be loaded");
    return;
  }
  // A paused source does not count as playing, so Play on it restarts the voice from the held
  // cursor, without a ramp from the old gains.
  if (!isPlaying()) {  // a playing source carries on with its gain ramps
    started_ = true;
    Restart();
  }
  playing_ = true;
  paused_ = false;
  PrepareBackwards(pitch());
}

void AudioSource::PrepareBackwards(double rate) {
  const AudioClip* c = clip();
  // At a negative rate a cursor at 0 would have nothing left to play. A 48000-frame clip then
  // starts from 48000, while a cursor at 12000 stays and plays down from there.
  if (rate < 0.0 && cursor_ <= 0.0 && c != nullptr) cursor_ = c->samples();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  cursor_ = 0.0;
  Restart();
}

void AudioSource::Pause() {
  // Pausing a stopped source leaves no flag behind.
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

// Unlike Stop, this leaves the generation alone: the renderer has already ended the voice and set
// its own cursor to 0.
void AudioSource::FinishNaturally() {
  playing_ = false;
  paused_ = false;
  cursor_ = 0.0;
}

float AudioSource::time() const {
  const AudioClip* c = clip();
  if (c == nullptr || c->frequency() <= 0) return 0.0f;
  return static_cast<float>(std::min(cursor_, static_cast<double>(c->samples())) / c->frequency());
}

void AudioSource::SetTime(float seconds) {
  if (!Accept(seconds, "time")) return;
  const AudioClip* c = clip();
  if (c == nullptr) return;
  // Seconds become clip frames: 0.5 s at 44100 Hz is 22050, and anything past the end lands on the
  // end. started_ is left as it is, so seeking a voice already in the mix keeps its gain ramps.
  cursor_ = std::clamp(static_cast<double>(seconds) * c->frequency(), 0.0, static_cast<double>(c->samples()));
  Restart();
}

int AudioSource::timeSamples() const {
  const AudioClip* c = clip();
  if (c == nullptr) return 0;
  // The cursor can stand between frames when the rate is not whole; 1000.75 reads as 1000.
  return static_cast<int>(std::min(std::floor(cursor_), static_cast<double>(c->samples())));
}

void AudioSource::SetTimeSamples(int samples) {
  const AudioClip* c = clip();
  if (c == nullptr) return;
  cursor_ = std::clamp(samples, 0, c->samples());
  Restart();
}

int AudioSource::priority() const { return std::clamp(priority_, 0, 256); }
void AudioSource::SetPriority(int priority) { priority_ = std::clamp(priority, 0, 256); }

float AudioSource::volume() const { return Sane(volume_, 0.0f, 1.0f, 1.0f); }
void AudioSource::SetVolume(float volume) {
  if (Accept(volume, "volume")) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::pitch() const { return Sane(pitch_, -kMaxPitch, kMaxPitch, 1.0f); }
void AudioSource::SetPitch(float pitch) {
  if (Accept(pitch, "pitch")) pitch_ = std::clamp(pitch, -kMaxPitch, kMaxPitch);
}

float AudioSource::panStereo() const { return Sane(panStereo_, -1.0f, 1.0f, 0.0f); }
void AudioSource::SetPanStereo(float pan) {
  if (Accept(pan, "pan")) panStereo_ = std::clamp(pan, -1.0f, 1.0f);
}

float AudioSource::spatialBlend() const { return Sane(spatialBlend_, 0.0f, 1.0f, 0.0f); }
void AudioSource::SetSpatialBlend(float blend) {
  if (Accept(blend, "spatial blend")) spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

float AudioSource::spread() const { return Sane(spread_, 0.0f, 360.0f, 0.0f); }
void AudioSource::SetSpread(float degrees) {
  if (Accept(degrees, "spread")) spread_ = std::clamp(degrees, 0.0f, 360.0f);
}

void AudioSource::SetDopplerLevel(float level) {
  if (Accept(level, "Doppler level")) dopplerLevel_ = std::clamp(level, 0.0f, 5.0f);
}

float AudioSource::minDistance() const { return Sane(minDistance_, 0.0f, Mathf::MaxValue, 1.0f); }
void AudioSource::SetMinDistance(float distance) {
  if (Accept(distance, "minimum distance")) minDistance_ = std::max(distance, 0.0f);
}

// Never below the minimum distance, whatever order the two were set in: a minimum of 10 with a
// stored maximum of 5 reads as 10.
float AudioSource::maxDistance() const { return std::max(Sane(maxDistance_, 0.0f, Mathf::MaxValue, 500.0f), minDistance()); }
void AudioSource::SetMaxDistance(float distance) {
  if (Accept(distance, "maximum distance")) maxDistance_ = std::max(distance, 0.0f);
}

float AudioSource::RolloffGain(float distance) const {
  // Also turns NaN into 0, as every comparison with NaN is false.
  if (!(distance >= 0.0f)) distance = 0.0f;
  const float lo = minDistance(), hi = maxDistance();
  switch (rolloffMode_) {
    case AudioRolloffMode::Linear:
      // With no range to fade over, the gain is a step; this also keeps the division below from
      // dividing by zero.
      if (hi <= lo) return distance <= lo ? 1.0f : 0.0f;
      // With distances 10 and 50, a listener at 20 gets 1 - 10/40 = 0.75.
      return 1.0f - Mathf::Clamp01((distance - lo) / (hi - lo));
    case AudioRolloffMode::Custom:
      if (hi <= 0.0f) return 1.0f;
      // The curve is read over 0 to 1, held at its end value beyond the maximum distance. A
      // non-finite result becomes silence.
      return Sane(customRolloff_.Evaluate(std::min(distance, hi) / hi), 0.0f, 1.0f, 0.0f);
    case AudioRolloffMode::Logarithmic:
    default:
      // Inverse distance from minDistance on; level held from maxDistance outwards.
      if (distance <= lo) return 1.0f;
      // Without this, a minimum and maximum of 0 would give 0/0 below.
      if (lo <= 0.0f) return 0.0f;
      // With distances 1 and 500, a listener at 4 gets 0.25, and from 500 outwards the gain stays
      // at 0.002.
      return lo / std::min(distance, hi);
  }
}

}  // namespace engine
