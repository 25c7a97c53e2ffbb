/*
 * Treats a list of stems as one song: playing and seeking go to every stem, while questions about
 * time are answered by the first stem that plays. Setup prepares the stems before the switcher,
 * which is given this sequencer. Each late frame updates the stems first and the switcher after
 * them.
 */
#include "rooms/basement/basement_song_sequencer.h"

namespace zanthe {

void BasementSongSequencer::Setup() {
  MasterBehaviour::Setup();
  for (InstrumentTrack& track : tracks) track.Initialize(gameObject());
  trackSwitcher.Initialize(this);
}

void BasementSongSequencer::LateTick() {
  // The switcher is updated below even while it is not ready; only the stems wait.
  if (trackSwitcher.IsReadyToStart()) {
    for (InstrumentTrack& track : tracks) track.FrameUpdate();
  }
  trackSwitcher.FrameUpdate();
}

void BasementSongSequencer::PlayTracks(float playHead) {
  for (InstrumentTrack& track : tracks) track.PlaySource(playHead);
}

const InstrumentTrack* BasementSongSequencer::FirstPlaying() const {
  // List order decides: if stem 0 is silent and stems 1 and 2 play, stem 1 answers.
  for (const InstrumentTrack& track : tracks) {
    if (track.SourceIsPlaying()) return &track;
  }
  return nullptr;
}

float BasementSongSequencer::GetCurrentAudioTime() const {
  const InstrumentTrack* track = FirstPlaying();
  return track != nullptr ? track->GetAudioTime() : 0.0f;
}

float BasementSongSequencer::GetCurrentAudioTimeNormalized() const {
  const InstrumentTrack* track = FirstPlaying();
  return track != nullptr ? track->GetAudioTimeNormalized() : 0.0f;
}

float BasementSongSequencer::GetAudioProgressionDelta() const {
  const InstrumentTrack* track = FirstPlaying();
  return track != nullptr ? track->GetAudioProgressionDelta() : 0.0f;
}

void BasementSongSequencer::SetCurrentAudioTime(float time) {
  for (InstrumentTrack& track : tracks) track.SetAudioTime(time);
}

}  // namespace zanthe
