/*
 * Connects a track object's values to an audio source and a mixer. Initialize comes first, as it
 * finds the mixer and creates the source; FrameUpdate then reads the playback time and writes out
 * the values flagged as changed. PlaySource and SetAudioTime move the playback position.
 */
#include "rooms/basement/instrument_track.h"

#include <cmath>

#include "engine/base/time.h"

namespace zanthe {
namespace {

constexpr float kFullBand = 22000.0f;  // Hz of a cut-off at 1

// Applies a changed value once.
template <class F>
void Once(bool& dirty, F&& apply) {
  if (!dirty) return;
  apply();
  dirty = false;
}

}  // namespace

void InstrumentTrack::Initialize(engine::GameObject* sourceObject) {
  InstrumentTrackObject* track = trackObject.Get();
  if (track == nullptr) return;
  engine::AudioMixerGroup* group = track->mixerGroup.Get();
  if (group != nullptr) _audioMixer = group->audioMixer();
  track->MarkAllDirty();
  // Other stems keep just the mixer, so every later use of the source has to allow for null. No
  // clip is set here, and PlaySource does nothing until the source has one.
  if (track->instrumentType != InstrumentType::Instrument || sourceObject == nullptr) return;
  engine::AudioSource* source = sourceObject->AddComponent<engine::AudioSource>();
  source->SetOutputAudioMixerGroup(group);
  source->SetLoop(true);
  source->SetPlayOnAwake(false);
  source->SetSpatialBlend(0.0f);
  source->SetVolume(0.0f);
  _source = source;
  track->audioSource = source;
}

void InstrumentTrack::FrameUpdate() {
  InstrumentTrackObject* track = trackObject.Get();
  if (track == nullptr) return;
  // A stopped source leaves the last times standing, but changed values are still written.
  if (track->instrumentType == InstrumentType::Instrument && SourceIsPlaying()) FollowSource(*track);
  ApplyChanges(*track);
}

void InstrumentTrack::FollowSource(InstrumentTrackObject& track) {
  const engine::AudioSource* source = _source.Get();
  _audioTime = source->time();
  // A time that went back is the loop wrapping: count the frame as played.
  _audioProgressionDelta = _audioTime > _previousAudioTime ? _audioTime - _previousAudioTime : engine::Time::deltaTime();
  _previousAudioTime = _audioTime;
  const engine::AudioClip* clip = source->clip();
  const float length = clip != nullptr ? clip->length() : 0.0f;
  _audioTimeNormalized = length > 0.0f ? _audioTime / length : 0.0f;
  track.AudioMarkerUpdate();
}

void InstrumentTrack::ApplyChanges(InstrumentTrackObject& track) {
  engine::AudioSource* source = _source.Get();
  Once(track._audioVolumeIsDirty, [&] {
    if (source != nullptr) source->SetVolume(track.audioVolume);
  });
  // Without a mixer these flags stay set and wait for one, whereas the volume and pitch flags are
  // cleared even when there is no source.
  if (engine::AudioMixer* mixer = _audioMixer.Get()) {
    Once(track._masterPitchIsDirty, [&] { mixer->SetFloat("MasterPitch", track.masterPitch); });
    // The track holds cut-offs as fractions of the band: 0.5 becomes 11000 Hz.
    Once(track._masterHigpassIsDirty, [&] { mixer->SetFloat("MasterHighpass", track.masterHighpass * kFullBand); });
    Once(track._masterLowpassIsDirty,
         [&] { mixer->SetFloat("MasterLowpassAdvanced", track.masterLowpass * kFullBand); });
    Once(track._flangeDepthIsDirty, [&] { mixer->SetFloat("FlangeDepth", track.flangeDepth); });
    Once(track._muffleBassIsDirty, [&] { mixer->SetFloat("MuffleBass", track.muffleBass * kFullBand); });
  }
  Once(track._clipPitchIsDirty, [&] {
    if (source != nullptr) source->SetPitch(track.clipPitch);
  });
}

void InstrumentTrack::PlaySource(float playHead) {
  engine::AudioSource* source = _source.Get();
  const engine::AudioClip* clip = source != nullptr ? source->clip() : nullptr;
  if (clip == nullptr) return;
  source->SetTime(0.0f);
  source->Play();
  const float length = clip->length();
  float at = length > 0.0f ? std::fmod(playHead, length) : 0.0f;
  // The remainder keeps the sign of the play head: in a 10 s clip, 23 gives 3, but -3 stays -3 and
  // is lifted to 7.
  if (at < 0.0f) at += length;
  source->SetTime(at);
  // Has to follow the seek, because the markers are set from the source's new sample position.
  if (InstrumentTrackObject* track = trackObject.Get()) track->SetAudioMarkersToAudioSample(source->timeSamples());
}

bool InstrumentTrack::SourceIsPlaying() const {
  const engine::AudioSource* source = _source.Get();
  return source != nullptr && source->isPlaying();
}

void InstrumentTrack::SetAudioTime(float time) {
  // The playing test also proves the source exists before it is used.
  if (SourceIsPlaying()) _source->SetTime(time);
}

}  // namespace zanthe
