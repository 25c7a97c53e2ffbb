/*
 * Builds synthetic clips and a fixture that turns them into sample values a test can compare. A
 * clip is computed from a function of frame and channel, MakeSource puts it on a new object, Step
 * runs the loop, and Left, Right and Rms read the interleaved stereo the output has recorded.
 * Output, voice limit, decode pool and listener volume are global settings, so the fixture sets
 * them before a test and withdraws its output and pool afterwards. Samples exist only after a
 * Step.
 */
#pragma once
// Shared by the audio tests: a Runtime stepped at 1/64 s (exactly 750 output frames at 48 kHz),
// a capturing headless output and clip decoding inline, so every render is exact and repeatable.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/platform/worker_pool.h"

namespace engine::audio_test {

constexpr int kRate = 48000;
constexpr float kFrame = 1.0f / 64.0f;
// Must stay equal to kRate * kFrame: 48000 / 64 = 750.
constexpr int kFramesPerTick = 750;

// The environment variable wins over the path compiled in, so a built test can be pointed at
// another source tree.
inline std::string SourceDir() {
  const char* env = std::getenv("ZANTHE_SOURCE_DIR");
  return env != nullptr ? env : ZANTHE_SOURCE_DIR;
}
inline std::string PlaceholderPath(const std::string& name) {
  return SourceDir() + "/assets/audio/placeholder/" + name;
}

// A mono or stereo clip whose sample at (frame, channel) is f(frame, channel).
inline std::unique_ptr<AudioClip> MakeClip(int frames, int frequency, const std::function<float(int, int)>& f,
                                           int channels = 1) {
  auto clip = AudioClip::Create("test", frames, channels, frequency);
  std::vector<float> data(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    // Channels are interleaved: in stereo, frame 3 fills indices 6 and 7.
    for (int c = 0; c < channels; ++c) data[static_cast<std::size_t>(i) * channels + c] = f(i, c);
  }
  clip->SetData(data, 0);
  return clip;
}

inline std::unique_ptr<AudioClip> SineClip(float hz, int frames, int frequency = kRate, float amplitude = 0.5f) {
  return MakeClip(frames, frequency, [=](int i, int) {
    return amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / frequency));
  });
}

// Distinct values per frame: a ramp from 1/frames up to 1.
inline std::unique_ptr<AudioClip> RampClip(int frames, int frequency = kRate) {
  // Starting at 1 / frames and not at 0 keeps the first sample distinct from silence.
  return MakeClip(frames, frequency, [=](int i, int) { return static_cast<float>(i + 1) / frames; });
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    auto out = std::make_unique<HeadlessAudioOutput>(kRate, true);
    // The raw pointer is taken before the move; afterwards `out` is empty and the audio system
    // holds the output.
    out_ = out.get();
    AudioSystem::Instance().SetOutput(std::move(out));
    AudioSystem::Instance().SetMaxVoices(AudioSystem::kDefaultMaxVoices);
    AudioClip::SetDecodePool(&inlinePool_);
    AudioListener::SetVolume(1.0f);
  }
  // This body runs before the members are destroyed, so the global pool pointer is cleared while
  // inlinePool_ still exists.
  ~AudioTest() override {
    AudioSystem::Instance().SetOutput(nullptr);
    AudioClip::SetDecodePool(nullptr);
  }

  AudioSource* MakeSource(AudioClip* clip, const std::string& name = "source") {
    auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
    // Switched off so that a test decides itself when playback starts. The clip is passed as a raw
    // pointer, so the caller keeps its owner alive.
    source->SetPlayOnAwake(false);
    source->SetClip(clip);
    return source;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime_.Frame(kFrame);
  }

  const std::vector<float>& Captured() const { return out_->captured(); }
  std::size_t CapturedFrames() const { return out_->captured().size() / 2; }
  // No bounds check: frame must be below CapturedFrames().
  float Left(std::size_t frame) const { return out_->captured()[2 * frame]; }
  float Right(std::size_t frame) const { return out_->captured()[2 * frame + 1]; }

  // Root mean square of one channel over [begin, end) frames.
  float Rms(std::size_t begin, std::size_t end, int channel = 0) const {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
      const double s = out_->captured()[2 * i + static_cast<std::size_t>(channel)];
      sum += s * s;
    }
    // An empty or reversed range gives 0 instead of dividing by zero.
    return end > begin ? static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin))) : 0.0f;
  }

  Runtime runtime_{RuntimeOptions{0.02f}};
  WorkerPool inlinePool_{0};
  // Not owned; valid until the destructor replaces the output.
  HeadlessAudioOutput* out_ = nullptr;
};

}  // namespace engine::audio_test
