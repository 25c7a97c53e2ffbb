/*
 * Plays one squeak source while a door opens and the other while it closes. Doors report their
 * movement through SqueakUpdate, which picks the source and start point and stores velocity and
 * open amount; LateUpdate turns those into smoothed volumes. SqueakReset silences both at once
 * when a door is placed without moving.
 */
#include "rooms/frontend/door_squeaking.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "kits/audio/audio_hub.h"

namespace zanthe {

using engine::Mathf;

void DoorSqueaking::Awake() {
  for (auto* source : {&_doorSqeakingOpenSource, &_doorSqeakingCloseSource}) {
    engine::AudioSource* s = gameObject()->AddComponent<engine::AudioSource>();
    s->SetPlayOnAwake(false);
    *source = s;
  }
  TakeClips();
}

// The general bank may be set after this object wakes; the clips are taken again then.
void DoorSqueaking::Start() { TakeClips(); }

// Fills only sources that have no clip yet, so calling it from both Awake and Start does not
// replace a clip already set.
void DoorSqueaking::TakeClips() {
  AudioHub* hub = AudioHub::generalHub.Get();
  if (hub == nullptr) return;
  if (auto* s = _doorSqeakingOpenSource.Get(); s != nullptr && s->clip() == nullptr) s->SetClip(hub->doorSqueakOpenClip.Get());
  if (auto* s = _doorSqeakingCloseSource.Get(); s != nullptr && s->clip() == nullptr) s->SetClip(hub->doorSqueakCloseClip.Get());
}

void DoorSqueaking::StartAt(engine::AudioSource* source, float share) {
  // Doors report on every tick they move, so a playing squeak must not be restarted.
  if (source == nullptr || source->isPlaying()) return;
  _pitch = engine::Random::Range(randomPitch.x, randomPitch.y);
  source->SetPitch(_pitch);
  source->Play();
  const engine::AudioClip* clip = source->clip();
  if (clip != nullptr) source->SetTime(Mathf::Clamp(share * _pitch, 0.0f, 0.9f) * clip->length());
}

void DoorSqueaking::SqueakUpdate(float velocity, float doorOpenAmount) {
  const float a = Mathf::InverseLerp(doorOpenAmountRemap.x, doorOpenAmountRemap.y, doorOpenAmount);
  engine::AudioSource* open = _doorSqeakingOpenSource.Get();
  engine::AudioSource* close = _doorSqeakingCloseSource.Get();
  const bool opening = velocity > 0.0f;
  // On a change of direction the old smoothed value has the wrong sign and would mute the new
  // source until it crossed 0, so it is replaced at once.
  if (opening ? _smoothVelocity < 0.0f : _smoothVelocity > 0.0f) _smoothVelocity = velocity;
  engine::AudioSource* starting = opening ? open : close;
  engine::AudioSource* stopping = opening ? close : open;
  // Closing runs the share backwards: with the remap 0.15 to 0.85, an amount of 0.85 gives 1, so
  // the closing clip starts at 0.
  StartAt(starting, opening ? a : 1.0f - a);
  if (stopping != nullptr && stopping->isPlaying()) stopping->Stop();
  _currentVelocity = velocity;
  _doorOpenAmount = a;
}

void DoorSqueaking::LateUpdate() {
  // A door at rest sends no update, so a velocity unchanged since the last frame is taken as
  // stopped and the volume fades out.
  if (Mathf::Approximately(_currentVelocity, _previousVelocity)) _currentVelocity = _previousVelocity = 0.0f;
  _smoothVelocity = Mathf::LerpUnclamped(_smoothVelocity, _currentVelocity, Mathf::Clamp01(engine::Time::deltaTime() * 12.0f));
  const float m = volumeMultiplierOverOpenT.Evaluate(_doorOpenAmount);
  // Negative values are silent.
  if (auto* s = _doorSqeakingOpenSource.Get()) s->SetVolume(std::max(0.0f, m * std::min(_smoothVelocity * velocityVolume, maxVolume)));
  // Closing velocities are negative, hence the sign change: -0.02 times 10 gives 0.2 before the
  // curve, below the 0.35 cap.
  if (auto* s = _doorSqeakingCloseSource.Get()) s->SetVolume(std::max(0.0f, m * std::min(-_smoothVelocity * velocityVolume, maxVolume)));
  _previousVelocity = _currentVelocity;
}

void DoorSqueaking::SqueakReset() {
  if (auto* s = _doorSqeakingOpenSource.Get()) s->Stop();
  if (auto* s = _doorSqeakingCloseSource.Get()) s->Stop();
  _currentVelocity = _smoothVelocity = _doorOpenAmount = 0.0f;
}

}  // namespace zanthe
