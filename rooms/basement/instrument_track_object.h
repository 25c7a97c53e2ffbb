#pragma once
// One stem (or effect channel) of the basement's song as the instruments see it: the values they
// set and the sequencer pushes to the stem's source and mixer. Each setter marks its value, so
// that the sequencer writes each change once.
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/base/text.h"
#include "engine/scene/data_asset.h"
#include "kits/audio/audio_marker_data.h"

namespace zanthe {

enum class InstrumentType : int { Instrument = 0, Effect = 1, None = 2 };
ENGINE_ENUM_NAMES(InstrumentType, {InstrumentType::Instrument, "Instrument"}, {InstrumentType::Effect, "Effect"},
                  {InstrumentType::None, "None"})

class InstrumentTrackObject : public engine::DataAsset {
  ENGINE_OBJECT(InstrumentTrackObject, engine::DataAsset)

 public:
  InstrumentType instrumentType = InstrumentType::Instrument;  // only instruments get a looping source
  engine::Handle<engine::AudioMixerGroup> mixerGroup;
  engine::Handle<engine::AudioSource> audioSource;  // the stem's source, set while it plays
  engine::Handle<AudioMarkerData> audioMarkerData;  // beats of the current clip
  float audioVolume = 1.0f;
  float masterPitch = 1.0f;
  float masterHighpass = 0.0f;  // 0..1 of 22000 Hz
  float masterLowpass = 1.0f;   // 0..1 of 22000 Hz
  float flangeDepth = 0.0f;
  float muffleBass = 1.0f;  // 0..1 of 22000 Hz
  float clipPitch = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("instrumentType", instrumentType);
    v("mixerGroup", mixerGroup);
    v("audioMarkerData", audioMarkerData);
    v("audioVolume", audioVolume);
    v("masterPitch", masterPitch);
    v("masterHighpass", masterHighpass);
    v("masterLowpass", masterLowpass);
    v("flangeDepth", flangeDepth);
    v("muffleBass", muffleBass);
    v("clipPitch", clipPitch);
  }

  void SetAudioVolume(float v) { Set(audioVolume, _audioVolumeIsDirty, v); }
  void SetMasterPitch(float v) { Set(masterPitch, _masterPitchIsDirty, v); }
  void SetMasterHighpass(float v) { Set(masterHighpass, _masterHigpassIsDirty, v); }
  void SetMasterLowpass(float v) { Set(masterLowpass, _masterLowpassIsDirty, v); }
  void SetFlangeDepth(float v) { Set(flangeDepth, _flangeDepthIsDirty, v); }
  void SetMuffleBass(float v) { Set(muffleBass, _muffleBassIsDirty, v); }
  void SetClipPitch(float v) { Set(clipPitch, _clipPitchIsDirty, v); }

  // Every value to be written again: a new source starts silent, and the values kept from the
  // last visit must reach it.
  void MarkAllDirty();

  // Pass to the marker data, when there is one.
  void SetAudioMarkersToAudioSample(int sample);
  // With the source's present sample position; nothing without a source.
  void AudioMarkerUpdate();
  void AudioMarkerResetTriggers();

  bool _audioVolumeIsDirty = false;
  bool _masterPitchIsDirty = false;
  bool _masterHigpassIsDirty = false;
  bool _masterLowpassIsDirty = false;
  bool _flangeDepthIsDirty = false;
  bool _muffleBassIsDirty = false;
  bool _clipPitchIsDirty = false;

 private:
  static void Set(float& field, bool& dirty, float v) {
    field = v;
    dirty = true;
  }
};

}  // namespace zanthe
