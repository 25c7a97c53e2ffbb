/*
 * Loads, frees and assigns a song's clips by passing each bundle call on to its objects, skipping
 * empty entries. A switch goes in order: PreloadAll, IsAllLoaded polled until true, SwitchAll, and
 * then UnloadAllNotUsedBy on the song left behind.
 */
#include "rooms/basement/track_switcher_bundle.h"

#include "engine/audio/audio_source.h"

namespace zanthe {

void TrackSwitcherObject::Preload() {
  if (engine::AudioClip* clip = switchClip.Get()) clip->LoadAudioData();
}

void TrackSwitcherObject::Unload() {
  if (engine::AudioClip* clip = switchClip.Get()) clip->UnloadAudioData();
}

void TrackSwitcherObject::Switch() {
  InstrumentTrackObject* track = trackObject.Get();
  if (track == nullptr) return;
  // A stem without a source still receives its markers.
  if (engine::AudioSource* source = track->audioSource.Get()) source->SetClip(switchClip.Get());
  track->audioMarkerData = audioMarkerData;
}

bool TrackSwitcherObject::IsLoaded() const {
  const engine::AudioClip* clip = switchClip.Get();
  // An object without a clip counts as loaded, so a stem that is silent in this song cannot hold
  // up the switch.
  return clip == nullptr || clip->loadState() == engine::AudioDataLoadState::Loaded;
}

void TrackSwitcherBundle::PreloadAll() {
  for (const auto& o : trackSwitcherObjects) {
    if (o) o->Preload();
  }
}

void TrackSwitcherBundle::UnloadAll() {
  for (const auto& o : trackSwitcherObjects) {
    if (o) o->Unload();
  }
}

void TrackSwitcherBundle::SwitchAll() {
  for (const auto& o : trackSwitcherObjects) {
    if (o) o->Switch();
  }
}

bool TrackSwitcherBundle::IsAllLoaded() const {
  for (const auto& o : trackSwitcherObjects) {
    if (o && !o->IsLoaded()) return false;
  }
  return true;
}

bool TrackSwitcherBundle::Uses(const engine::AudioClip* clip) const {
  for (const auto& o : trackSwitcherObjects) {
    if (o && o->switchClip.Get() == clip) return true;
  }
  return false;
}

void TrackSwitcherBundle::UnloadAllNotUsedBy(const TrackSwitcherBundle& next) {
  for (const auto& o : trackSwitcherObjects) {
    // Clips shared by both songs stay loaded: going from clips A and B to B and C frees only A.
    if (o && !next.Uses(o->switchClip.Get())) o->Unload();
  }
}

}  // namespace zanthe
