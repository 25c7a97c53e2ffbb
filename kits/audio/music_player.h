#pragma once
// The music of the house: one object that survives scene loads, so a song, its filters and the
// door-transition loop carry on while levels change. A song is a set of looping tracks that
// start together once every clip has loaded; each track's volume and pan ease toward targets.
// It drives the music mixer's low-pass, high-pass and reverb from normalised values, plays a
// short loop over door transitions, honours the stored "music_enabled" switch and feeds the
// playing position to the current beat-marker asset.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "framework/behaviour/single_behaviour.h"
#include "kits/audio/audio_marker_data.h"

namespace zanthe {

// One track. Callers may read and write `source` directly (time, sample position, volume).
struct MusicLoop {
  engine::Handle<engine::AudioClip> clip;  // none while the track is empty
  engine::Handle<engine::AudioSource> source;
  float volume = 0.0f;  // target
  float pan = 0.0f;     // target
  // The eased volume before the music level is applied, so that level never compounds.
  float smoothedVolume = 0.0f;
  float writtenVolume = -1.0f;  // what the player last put on the source
};

class MusicPlayer : public SingleBehaviour<MusicPlayer> {
  ENGINE_OBJECT(MusicPlayer, engine::Behaviour)

 public:
  engine::Handle<engine::AudioMixer> audioMixer;
  engine::Handle<engine::AudioMixerGroup> mixerGroup;
  std::vector<engine::Handle<engine::AudioClip>> doorTransitioningLoop;

  template <class V>
  void Visit(V& v) {
    v("audioMixer", audioMixer);
    v("mixerGroup", mixerGroup);
    v("doorTransitioningLoop", doorTransitioningLoop);
  }

  static constexpr const char* _lowpassFreqName = "lowpassfreq";
  static constexpr const char* _highpassFreqName = "highpassfreq";
  static constexpr const char* _reverbName = "reverb";
  static constexpr float _lowpassFreqMax = 22000.0f;   // Hz at normalised 1
  static constexpr float _highpassFreqMax = 22000.0f;  // Hz at normalised 1
  static constexpr float _reverbMin = -10000.0f;       // mixer value at normalised 0
  static constexpr float _reverbMax = 2000.0f;         // mixer value at normalised 1
  static constexpr float _transitionMusicVolume = 0.9f;
  static constexpr float _volumeMin = 0.001f;  // the music level while music is off
  static constexpr float kFilterSpeed = 10.0f;  // normalised units per second

  // Adds a clip as a track, or returns the track that already holds it. Without playNow the
  // clip's data starts loading and the song waits until every track has loaded. Null for no clip.
  MusicLoop* SetMusicTrack(engine::AudioClip* clip, bool playImmediately);
  MusicLoop* GetMusicLoopWithAudioClip(const engine::AudioClip* clip) const;
  // Every track whose source has a clip has that clip's data loaded.
  bool IsAllTracksLoaded() const;
  // Stops and empties every track that has a clip, started or still loading, so a song
  // stopped during its load never joins the next one.
  void StopCurrentSong(bool unloadAudioData);
  bool IsPlaying() const;
  // Seconds into the first playing track; 0 when none plays.
  float GetMusicTime() const;

  void SetMasterVolume(float volume, float smoothSpeed);
  void SetMasterPan(float pan);
  void SetClipVolumeImmediately(float volume);
  void SetLowpassCutoff(float normalizedFreq, bool setImmediate);
  void SetHighpassCutoff(float normalizedFreq, bool setImmediate);
  void SetReverb(float normalizedReverb, bool setImmediate);
  float GetCurrentLowpassCutoff() const { return _lowpassFreqCurrent; }
  float GetCurrentHighpassCutoff() const { return _highpassFreqCurrent; }
  float lowpassTarget() const { return _lowpassFreqTarget; }
  float highpassTarget() const { return _highpassFreqTarget; }
  // Attaches a marker asset (or none) and clears its triggered flags.
  void SetAudioMarkerData(AudioMarkerData* markerData);

  // The short loop over door transitions; doFastFade fades it out quickly (toward the title).
  void StartTransitioningLoop(bool doFastFade);
  void StopTransitioningLoop();
  // The level manager's overlay alpha, 0..1, pushed every frame; the door loop rises with it.
  void SetTransitionAlpha(float alpha) { transitionAlpha_ = alpha; }

  void DebugSetMusicVolume(float value) { _currentMusicLevelMultiplier = value; }
  void OnAudioMarker() {}

  // The door loop is wanted (it may still be fading in or out).
  bool isTransitioningLoopPlaying() const { return _playTransitioningLoop; }
  float transitioningLoopVolume() const { return _transitioningLoopVolume; }
  engine::AudioSource* transitionLoopSource() const { return _transitionLoopAudioSource.Get(); }
  float transitionLoopPitch() const { return _transitionLoopPitch; }
  const std::vector<std::unique_ptr<MusicLoop>>& musicLoops() const { return _currentMusicLoops; }
  float musicLevelMultiplier() const { return _currentMusicLevelMultiplier; }
  static bool IsMusicEnabled() { return _isMusicEnabled; }
  // Music on, as at start-up, until a player reads the stored setting again.
  static void ResetMusicEnabled() { _isMusicEnabled = true; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::AudioSource* TransitionSource();
  engine::AudioSource* FreeSource();
  void ApplyMusicSwitch();
  void UpdateTransitionLoop(float dt);
  void StartTracksWhenLoaded();
  void UpdateTrack(MusicLoop& loop, float dt);
  void UpdateFilters(float dt);
  void WriteVolume(MusicLoop& loop);
  // Writes a normalised value to its mixer parameter.
  void SetMixer(const char* name, float normalised);
  void SetParameter(float& target, float& current, const char* name, float value, bool setImmediate);
  void EaseParameter(float target, float& current, const char* name, float step);

  std::vector<std::unique_ptr<MusicLoop>> _currentMusicLoops;  // records stay put: callers keep them
  engine::Handle<AudioMarkerData> _audioMarkerData;
  float _lowpassFreqTarget = 1.0f, _lowpassFreqCurrent = 1.0f;
  float _highpassFreqTarget = 0.0f, _highpassFreqCurrent = 0.0f;
  float _reverbTarget = 0.0f, _reverbCurrent = 0.0f;
  bool _isReadyToPlayTracksInSync = false;
  int _doorTransitioningLoopIndex = 0;
  bool _playTransitioningLoop = false;
  float _transitioningLoopVolume = 0.0f;
  engine::Handle<engine::AudioSource> _transitionLoopAudioSource;
  float _transitionLoopPitch = 1.0f;
  bool _hasLoadedTransitioningLoop = false;
  bool _transitionLoopFastFadeOut = false;
  bool warnedNoTransitionClip_ = false;
  float transitionAlpha_ = 0.0f;
  float _volumeSmoothSpeed = 10.0f;
  float _currentMusicLevelMultiplier = 1.0f;
  static inline bool _isMusicEnabled = true;
};

}  // namespace zanthe
