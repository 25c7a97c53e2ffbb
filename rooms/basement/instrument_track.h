#pragma once
// One stem as the song sequencer plays it: its looping source, the time it has reached, and the
// values its instruments changed, written once each to the source and the stem's mixer.
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "rooms/basement/instrument_track_object.h"

namespace zanthe {

struct InstrumentTrack {
  std::string name = "Track";
  engine::Handle<InstrumentTrackObject> trackObject;

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("trackObject", trackObject);
  }

  // Only an instrument stem gets a source, on `sourceObject`: looping, 2D, silent until played.
  void Initialize(engine::GameObject* sourceObject);
  void FrameUpdate();
  // From `playHead` seconds, wrapped into the clip, with the markers before it counted as passed.
  void PlaySource(float playHead);
  bool SourceIsPlaying() const;
  float GetAudioTime() const { return _audioTime; }
  void SetAudioTime(float time);
  float GetAudioTimeNormalized() const { return _audioTimeNormalized; }
  float GetAudioProgressionDelta() const { return _audioProgressionDelta; }

  engine::Handle<engine::AudioSource> _source;
  engine::Handle<engine::AudioMixer> _audioMixer;
  float _audioTime = 0.0f;
  float _previousAudioTime = 0.0f;
  float _audioTimeNormalized = 0.0f;
  float _audioProgressionDelta = 0.0f;

 private:
  void FollowSource(InstrumentTrackObject& track);
  void ApplyChanges(InstrumentTrackObject& track);
};

}  // namespace zanthe
