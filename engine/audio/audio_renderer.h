#pragma once
// The mix itself, apart from the game's objects, so that it can run on the sound device's thread.
// Each frame the main thread hands over a plan (every voice to play with its clip's samples,
// rate and gains; every mixer group with its effect settings), through a lock-free queue. The
// renderer mixes from the latest plan it has for as long as the device asks, so a long frame on
// the main thread is not heard. What it owns between plans (cursors, ramps, filter and reverb
// state) lives in state objects shared with the sources and groups; the main thread reads back
// only the atomic reports in them. The headless outputs drive the same renderer in the frame.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_gain.h"
#include "engine/audio/audio_mixer.h"

namespace engine {

// A voice as the renderer keeps it. The plain fields belong to the renderer's thread; the main
// thread reads the reports.
struct AudioVoiceState {
  double cursor = 0.0;
  StereoGain applied{};
  bool started = false;
  bool playing = false;
  std::uint32_t generation = 0;  // of the plan entry the cursor comes from

  std::atomic<std::uint32_t> reportedGeneration{0};
  std::atomic<double> reportedCursor{0.0};
  std::atomic<bool> reportedEnded{false};
};

// A mixer group as the renderer keeps it: its effects' signal state, its bus and its ramp.
struct AudioGroupState {
  std::vector<AudioMixerEffect> effects;
  std::vector<float> bus;
  float appliedGain = -1.0f;  // < 0 before the first block
};

struct AudioVoicePlan {
  std::shared_ptr<AudioVoiceState> state;
  std::shared_ptr<const std::vector<float>> samples;  // interleaved; null while not loaded
  int frames = 0;
  int channels = 1;
  bool loop = false;
  bool heard = true;  // false: the cursor moves on, nothing is mixed
  double rate = 1.0;  // clip frames per output frame
  StereoGain gain{};
  // A generation the state has not seen restarts the voice at `cursor`; after a Play (`start`)
  // at the gains of this plan, after a seek with the gain ramps carried on.
  std::uint32_t generation = 0;
  double cursor = 0.0;
  bool start = false;
  int group = -1;  // index into the plan's groups; -1 is the output
};

struct AudioGroupPlan {
  std::shared_ptr<AudioGroupState> state;
  int parent = -1;  // index into the plan's groups, always lower; -1 is the output
  float gain = 1.0f;
  std::vector<AudioEffectSettings> effects;
};

struct AudioMixPlan {
  std::vector<AudioVoicePlan> voices;
  std::vector<AudioGroupPlan> groups;  // parents before children
  float listenerVolume = 1.0f;
};

// The voice render: moves the state's cursor `frames` output frames on and adds the clip,
// scaled by the gains, into `out` (interleaved stereo) unless out is empty. False at the
// natural end.
bool RenderVoice(AudioVoiceState& voice, const AudioVoicePlan& plan, std::span<float> out, int frames,
                 StereoGain from, StereoGain to);

// A single-producer, single-consumer ring of pointers, lock-free both ways.
template <class T, std::size_t N>
class PointerRing {
 public:
  bool Push(T* item) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) == N) return false;
    slots_[head % N] = item;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }
  T* Pop() {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return nullptr;
    T* item = slots_[tail % N];
    tail_.store(tail + 1, std::memory_order_release);
    return item;
  }

 private:
  std::array<T*, N> slots_{};
  std::atomic<std::size_t> head_{0};
  std::atomic<std::size_t> tail_{0};
};

class AudioRenderer {
 public:
  static constexpr int kBlockFrames = 1024;

  AudioRenderer() = default;
  ~AudioRenderer();
  AudioRenderer(const AudioRenderer&) = delete;
  AudioRenderer& operator=(const AudioRenderer&) = delete;

  // Only while no output is calling Render.
  void SetSampleRate(int rate) { rate_ = rate; }
  void ResetListenerRamp() { appliedListenerVolume_ = -1.0f; }

  // Main thread. False when the renderer has not taken the earlier plans yet; the plan is then
  // dropped (the next frame's replaces it).
  bool Submit(std::unique_ptr<AudioMixPlan> plan);
  // Main thread: frees the plans the renderer is done with.
  void Collect();

  // The renderer's thread (or the main thread for headless outputs): fills `stereo` with the
  // mix of the latest plan.
  void Render(std::span<float> stereo);
  std::int64_t framesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

 private:
  void TakeLatestPlan();
  void MixBlock(std::span<float> master);
  void MixGroup(AudioGroupPlan& group, std::span<float> into, std::size_t size);

  PointerRing<AudioMixPlan, 4> incoming_;
  PointerRing<AudioMixPlan, 16> retired_;
  AudioMixPlan* plan_ = nullptr;  // the renderer's own
  float appliedListenerVolume_ = -1.0f;
  int rate_ = 48000;
  std::atomic<std::int64_t> framesMixed_{0};
};

}  // namespace engine
