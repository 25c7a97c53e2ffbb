#pragma once
// The engine's audio: one per process, taking part in the frame of the current Runtime (it
// joins the Runtime on first use and leaves when that Runtime quits). In the frame's audio
// phase it reads back what the mix did (cursors, natural ends), then hands the mix a plan of the
// playing sources (resampled by pitch and group pitch, panned, rolled off by distance) and of the
// mixer groups. A sound device mixes from the latest plan on its own thread; a headless output
// is mixed right there for exactly the frames of that frame's time, so headless runs and offline
// renders are the same every time. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_gain.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_renderer.h"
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
  // Most frames mixed in one block; longer spans are mixed in several blocks.
  static constexpr int kBlockFrames = AudioRenderer::kBlockFrames;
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
  std::int64_t framesMixed() const { return renderer_.framesMixed(); }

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
  // Cursors and natural ends from the mix, for the sources still on the same start.
  void ReadBack();
  void CollectVoices();
  Voice MakeVoice(AudioSource& source, const AudioListener* listener) const;
  StereoGain SpatialGain(const AudioSource& source, const AudioListener* listener) const;
  void TrackMixer(AudioMixer* mixer);
  std::unique_ptr<AudioMixPlan> MakePlan();

  AudioRenderer renderer_;  // before the output, which may be calling it until it goes
  std::unique_ptr<AudioOutput> output_;
  Runtime* runtime_ = nullptr;
  std::vector<Handle<AudioSource>> sources_;
  std::vector<Handle<AudioListener>> listeners_;
  std::vector<Handle<AudioMixer>> mixers_;  // every mixer heard so far, so tails ring out
  std::vector<Voice> voices_;
  std::vector<float> master_;
  int maxVoices_ = kDefaultMaxVoices;
};

}  // namespace engine
