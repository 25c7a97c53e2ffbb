#pragma once
// The basement's song: its stems play in lock-step on looping sources, each frame taking the
// values the head's instruments set, and the track switcher starts, switches and winds down
// the song.
#include <vector>

#include "framework/behaviour/master_behaviour.h"
#include "rooms/basement/instrument_track.h"
#include "rooms/basement/track_switcher.h"

namespace zanthe {

class BasementSongSequencer : public MasterBehaviour {
  ENGINE_OBJECT(BasementSongSequencer, MasterBehaviour)

 public:
  std::vector<InstrumentTrack> tracks;
  TrackSwitcher trackSwitcher;

  template <class V>
  void Visit(V& v) {
    v("tracks", tracks);
    v("trackSwitcher", trackSwitcher);
  }

  void Setup() override;
  void LateTick() override;

  void PlayTracks(float playHead);
  // Those of the first stem that plays; 0 when none plays.
  float GetCurrentAudioTime() const;
  float GetCurrentAudioTimeNormalized() const;
  float GetAudioProgressionDelta() const;
  // Every stem that plays.
  void SetCurrentAudioTime(float time);
  int GetCurrentTrack() const { return trackSwitcher.currentTrackBundle; }
  void HaltTrack() { trackSwitcher.HaltTrack(); }

 private:
  const InstrumentTrack* FirstPlaying() const;
};

}  // namespace zanthe
