#pragma once
// The engine's audio: one per process, taking part in the frame of the current Runtime (it
// joins the Runtime on first use and leaves when that Runtime quits). In the frame's audio
// phase it mixes exactly the frames the output asks for: the playing sources (resampled by
// pitch and group pitch, panned, rolled off by distance) into their mixer groups, every group
// through its effects into its parent, the roots into the output. Positions and isPlaying are
// therefore up to date for the next frame. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_gain.h"
#include "engine/audio/audio_output.h"
#include "engine/base/object.h"
#include "engine/loop/system.h"

namespace engine {

class AudioListener;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class Runtime;

class AudioSystem final : public EngineSystem {
 public:
  // Most voices mixed in one block; larger frames are mixed in several blocks.
  static constexpr int kBlockFrames = 1024;
  static constexpr int kDefaultMaxVoices = 64;

  // The process's audio system, joined to the current Runtime's frame.
  static AudioSystem& Instance();
  ~AudioSystem() override;

  // Null restores the default: headless at 48 kHz. The old output is closed.
  void SetOutput(std::unique_ptr<AudioOutput> output);
  // SetOutput(nullptr) on the audio system when one was made; joins no Runtime.
  static void ResetOutput();
  AudioOutput& output() const { return *output_; }
  int sampleRate() const { return output_->sampleRate(); }

  // Sources beyond this many are not heard: the least important (priority, then loudness)
  // go silent but keep their time moving.
  void SetMaxVoices(int count);
  int maxVoices() const { return maxVoices_; }

  // The listener in use: the first enabled one, else null.
  AudioListener* listener() const;
  std::int64_t framesMixed() const { return framesMixed_; }

  // Sources and listeners report while they are enabled and active.
  void Register(AudioSource* source);
  void Register(AudioListener* listener);
  static void Unregister(AudioSource* source);
  static void Unregister(AudioListener* listener);

  void AudioSync(float dt) override;

 private:
  struct Voice {
    AudioSource* source;
    AudioMixerGroup* group;
    double rate;       // clip frames per output frame
    StereoGain gain;   // target for this frame
    float loudness;
    bool heard;
  };

  AudioSystem();
  static AudioSystem*& Slot();
  void JoinCurrentRuntime();
  void CollectVoices();
  Voice MakeVoice(AudioSource& source, const AudioListener* listener) const;
  StereoGain SpatialGain(const AudioSource& source, const AudioListener* listener) const;
  void TrackMixer(AudioMixer* mixer);
  void MixBlock(int frames);

  std::unique_ptr<AudioOutput> output_;
  Runtime* runtime_ = nullptr;
  std::vector<Handle<AudioSource>> sources_;
  std::vector<Handle<AudioListener>> listeners_;
  std::vector<Handle<AudioMixer>> mixers_;  // every mixer heard so far, so tails ring out
  std::vector<Voice> voices_;
  std::vector<float> master_;
  float appliedListenerVolume_ = -1.0f;
  int maxVoices_ = kDefaultMaxVoices;
  std::int64_t framesMixed_ = 0;
};

}  // namespace engine
