/*
 * Passes marker calls on to whatever marker data the stem's handle holds at that moment, so a stem
 * without any ignores them.
 */
#include "rooms/basement/instrument_track_object.h"

namespace zanthe {

void InstrumentTrackObject::MarkAllDirty() {
  // Only the flags change: the stored values stay as they were and are what gets written again.
  _audioVolumeIsDirty = _masterPitchIsDirty = _masterHigpassIsDirty = _masterLowpassIsDirty = true;
  _flangeDepthIsDirty = _muffleBassIsDirty = _clipPitchIsDirty = true;
}

void InstrumentTrackObject::SetAudioMarkersToAudioSample(int sample) {
  if (AudioMarkerData* markers = audioMarkerData.Get()) markers->SetAudioMarkersToAudioSample(sample);
}

void InstrumentTrackObject::AudioMarkerUpdate() {
  AudioMarkerData* markers = audioMarkerData.Get();
  const engine::AudioSource* source = audioSource.Get();
  if (markers != nullptr && source != nullptr) markers->AudioMarkerUpdate(source->timeSamples());
}

void InstrumentTrackObject::AudioMarkerResetTriggers() {
  if (AudioMarkerData* markers = audioMarkerData.Get()) markers->ResetTriggers();
}

}  // namespace zanthe
