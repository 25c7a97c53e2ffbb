#pragma once
// The basement song's start and its switches between songs. The first start waits for every
// stem's clip and picks up where the elevator's music had got to; a spin of the brain fades in
// the transition stem and loads the neighbouring song, which takes over once all its clips are
// in. Leaving the room winds the song down.
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/math/animation_curve.h"
#include "kits/audio/sa_effect.h"
#include "rooms/basement/instrument_track_object.h"
#include "rooms/basement/track_switcher_bundle.h"

namespace zanthe {

class BasementSongSequencer;
class InteractionInstrumentSpin;

struct TrackSwitcher {
  static constexpr float kHaltLowpass = 540.0f;        // Hz the song closes down to
  static constexpr float kHaltLowpassSpeed = 66000.0f;  // Hz per second
  static constexpr float kHaltVolume = -80.0f;          // dB
  static constexpr float kHaltVolumeSpeed = 80.0f;      // dB per second

  int currentTrackBundle = 0;
  std::vector<engine::Handle<TrackSwitcherBundle>> trackBundles;  // in spin order
  engine::Handle<engine::AudioMixer> audioMixer;
  float startMixerVolume = -0.1f;            // dB
  engine::AnimationCurve introLowpassCurve;  // Hz over the head's first second awake
  engine::Handle<InteractionInstrumentSpin> spinSwitch;
  engine::Handle<InstrumentTrackObject> transitionTrackObject;
  engine::Handle<SAEffect> transitionSoundEffect;
  float transitionVolumeFadeOutTime = 1.0f;
  bool setAudioTimeAsPreviousBundle = false;
  bool isAchievTrackSwitch = false;

  template <class V>
  void Visit(V& v) {
    v("currentTrackBundle", currentTrackBundle);
    v("trackBundles", trackBundles);
    v("audioMixer", audioMixer);
    v("startMixerVolume", startMixerVolume);
    v("introLowpassCurve", introLowpassCurve);
    v("spinSwitch", spinSwitch);
    v("transitionTrackObject", transitionTrackObject);
    v("transitionSoundEffect", transitionSoundEffect);
    v("transitionVolumeFadeOutTime", transitionVolumeFadeOutTime);
    v("setAudioTimeAsPreviousBundle", setAudioTimeAsPreviousBundle);
    v("isAchievTrackSwitch", isAchievTrackSwitch);
  }

  void Initialize(BasementSongSequencer* sequencer);
  void FrameUpdate();
  // Every clip of the current song has its audio data.
  bool IsAllTracksLoaded() const;
  // Past the last song is the first, before the first the last.
  int ClampedTrackBundleIndex(int index) const;
  // Frees the clips of song `fromBundle` that song `toBundle` does not use.
  void TryAudioUnload(int fromBundle, int toBundle);
  bool IsReadyToStart() const { return _isReadyToStart; }
  void HaltTrack();
  void SetAudioTimeAsPreviousBundle() {}

  float _introLowpassT = 0.0f;
  float _transitionVolume = 0.0f;
  bool _isTransitioning = false;
  int _switchDirection = 0;
  int _previousTrackBundle = 0;
  bool _haltTrack = false;
  float _masterPitchOnExitCall = 1.0f;
  float _masterLowpassOnExitCall = 22000.0f;
  float _masterVolumeOnExitCall = 0.0f;
  bool _isReadyToStart = false;
  bool _isReadyToPlayNext = true;
  float _clipStartTime = 0.0f;

 private:
  TrackSwitcherBundle* Bundle(int index) const;
  void IntroOrHalt(float dt);
  void FirstStart();
  void FollowSpin(InteractionInstrumentSpin& brain);
  void StartSwitch(InteractionInstrumentSpin& brain);
  void AfterSpin(float dt);
  // False while the next song still waits for its clips or for a level transition.
  bool PlayNextWhenLoaded();
  void SetTransitionVolume();
  void SetMixer(const char* name, float value);

  engine::Handle<BasementSongSequencer> _sequencer;
};

}  // namespace zanthe
