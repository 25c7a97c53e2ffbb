#pragma once
// A sound player on an object. Play semantics:
//  - Play() starts (or restarts) playback from the source's time cursor. The cursor is set by
//    SetTime / SetTimeSamples, and goes back to 0 on Stop(), on assigning a clip and at the
//    natural end of a clip that does not loop. Seeking while playing jumps at once.
//  - With a negative pitch the clip plays backwards; a cursor at 0 then starts from the end
//    (and a looping clip wraps from its start to its end).
//  - isPlaying() turns false at the natural end, seen from the frame after the one that
//    played the last sample. Pause keeps the cursor; a paused source is not playing.
//  - Disabling the source (or deactivating its object) stops it; with playOnAwake it plays
//    again whenever it becomes enabled and active.
// Everything here changes only on the main thread. The mix (on the sound device's thread, or in
// the frame's audio phase when headless) moves a cursor of its own; the audio phase copies it
// back, so time() and isPlaying() are as of the last frame's mix.
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_gain.h"
#include "engine/audio/audio_mixer.h"
#include "engine/base/text.h"
#include "engine/math/animation_curve.h"
#include "engine/object/behaviour.h"

namespace engine {

struct AudioVoiceState;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };
ENGINE_ENUM_NAMES(AudioRolloffMode, {AudioRolloffMode::Logarithmic, "Logarithmic"},
                  {AudioRolloffMode::Linear, "Linear"}, {AudioRolloffMode::Custom, "Custom"})

class AudioSource final : public Behaviour {
  ENGINE_OBJECT(AudioSource, Behaviour)

 public:
  static constexpr float kMaxPitch = 3.0f;  // |pitch| is kept at or below this

  AudioSource() = default;

  AudioClip* clip() const { return clip_.Get(); }
  // Any assignment stops the source and puts the cursor back to 0.
  void SetClip(AudioClip* clip);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }

  // The cursor in seconds, [0, clip length].
  float time() const;
  void SetTime(float seconds);
  // The cursor in samples of the clip, [0, clip samples].
  int timeSamples() const;
  void SetTimeSamples(int samples);

  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  // 0 is the most important, 256 the least; decides which sources are heard when too many play.
  int priority() const;
  void SetPriority(int priority);

  float volume() const;  // [0, 1]
  void SetVolume(float volume);
  float pitch() const;   // [-kMaxPitch, kMaxPitch]; negative plays backwards
  void SetPitch(float pitch);
  float panStereo() const;  // -1 left .. 1 right
  void SetPanStereo(float pan);
  float spatialBlend() const;  // 0: 2D, 1: fully positioned relative to the listener
  void SetSpatialBlend(float blend);
  float spread() const;  // degrees, 0 .. 360
  void SetSpread(float degrees);
  // Stored for authored data; this engine applies no Doppler shift.
  float dopplerLevel() const { return dopplerLevel_; }
  void SetDopplerLevel(float level);

  AudioRolloffMode rolloffMode() const { return rolloffMode_; }
  void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
  float minDistance() const;
  void SetMinDistance(float distance);
  float maxDistance() const;
  void SetMaxDistance(float distance);
  // Custom roll-off: gain over distance / maxDistance.
  const AnimationCurve& customRolloffCurve() const { return customRolloff_; }
  void SetCustomRolloffCurve(AnimationCurve curve) { customRolloff_ = std::move(curve); }
  // Gain of the distance roll-off alone, at `distance` from the listener.
  float RolloffGain(float distance) const;

  AudioMixerGroup* outputAudioMixerGroup() const { return output_.Get(); }
  void SetOutputAudioMixerGroup(AudioMixerGroup* group) { output_ = group; }

  template <class V>
  void Visit(V& v) {
    v("clip", clip_);
    v("outputAudioMixerGroup", output_);
    v("playOnAwake", playOnAwake_);
    v("loop", loop_);
    v("priority", priority_);
    v("volume", volume_);
    v("pitch", pitch_);
    v("panStereo", panStereo_);
    v("spatialBlend", spatialBlend_);
    v("spread", spread_);
    v("dopplerLevel", dopplerLevel_);
    v("rolloffMode", rolloffMode_);
    v("minDistance", minDistance_);
    v("maxDistance", maxDistance_);
    v("customRolloffCurve", customRolloff_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  // Puts a cursor that stands at 0 under a negative rate at the clip's end.
  void PrepareBackwards(double rate);
  void FinishNaturally();
  // A new start for the mix: Play, Stop, a seek or a new clip.
  void Restart() { ++generation_; }

  Handle<AudioClip> clip_;
  Handle<AudioMixerGroup> output_;
  bool playOnAwake_ = true;
  bool loop_ = false;
  int priority_ = 128;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float panStereo_ = 0.0f;
  float spatialBlend_ = 0.0f;
  float spread_ = 0.0f;
  float dopplerLevel_ = 1.0f;
  AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  AnimationCurve customRolloff_ = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);

  // Playback state. The mix moves its own cursor and reports it back each frame.
  double cursor_ = 0.0;  // clip frames
  bool playing_ = false;
  bool paused_ = false;
  bool started_ = false;           // not handed to the mix since Play
  std::uint32_t generation_ = 0;   // counts Restart()s
  std::shared_ptr<AudioVoiceState> voice_;  // the mix's side, made on first use
};

}  // namespace engine
