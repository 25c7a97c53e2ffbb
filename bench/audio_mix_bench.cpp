// Mixing cost: 32 looping voices at assorted pitches (so every voice resamples) through four
// groups with a low-pass and a high-pass each and a reverb on the master, at 48 kHz.
// "realtime_fraction" is the processor time spent per second of sound: 0.01 means mixing takes
// 1% of real time. The baseline runs the same frames with the same sources stopped, so the
// difference between the two is the mix alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/platform/json.h"

namespace {

using namespace engine;

std::unique_ptr<AudioMixer> BenchMixer() {
  Json groups = Json::array();
  groups.push_back({{"name", "Master"}, {"effects", {{{"type", "Reverb"}, {"room", -1000}}}}});
  for (int g = 0; g < 4; ++g) {
    groups.push_back({{"name", "Group" + std::to_string(g)},
                      {"parent", "Master"},
                      {"effects", {{{"type", "LowPass"}, {"cutoff", 2000 + 1000 * g}},
                                   {{"type", "HighPass"}, {"cutoff", 80 + 20 * g}}}}});
  }
  std::string error;
  return AudioMixer::FromJson(Json{{"groups", groups}}, &error);
}

std::unique_ptr<AudioClip> Tone(float hz, int rate) {
  const int frames = 2 * rate;
  auto clip = AudioClip::Create("tone", frames, 2, rate);
  std::vector<float> data(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    const float s = 0.1f * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / rate);
    data[2 * static_cast<std::size_t>(i)] = s;
    data[2 * static_cast<std::size_t>(i) + 1] = -s;
  }
  clip->SetData(data, 0);
  return clip;
}

// 32 sources on the mixer's groups; playing or not, the frames around them are the same.
void RunMix(benchmark::State& state, bool play) {
  Debug::SetEcho(false, false);
  Runtime runtime{RuntimeOptions{0.02f}};
  AudioSystem::Instance().SetOutput(std::make_unique<HeadlessAudioOutput>(48000));
  auto mixer = BenchMixer();
  std::vector<std::unique_ptr<AudioClip>> clips;
  for (int i = 0; i < 32; ++i) {
    clips.push_back(Tone(110.0f * static_cast<float>(1 + i % 8), i % 2 == 0 ? 44100 : 22050));
    auto* source = GameObject::Create("voice")->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(clips.back().get());
    source->SetLoop(true);
    source->SetPitch(0.75f + 0.03f * static_cast<float>(i) * (i % 3 == 0 ? -1.0f : 1.0f));
    source->SetPanStereo(static_cast<float>(i % 5) * 0.4f - 0.8f);
    source->SetOutputAudioMixerGroup(mixer->groups()[1 + static_cast<std::size_t>(i % 4)]);
    if (play) source->Play();
  }
  constexpr float kFrame = 1.0f / 60.0f;
  double audioSeconds = 0.0;
  for (auto _ : state) {
    runtime.Frame(kFrame);
    audioSeconds += kFrame;
  }
  state.counters["realtime_fraction"] =
      benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  AudioSystem::Instance().SetOutput(nullptr);
}

void BM_FramesWithoutVoices(benchmark::State& state) { RunMix(state, false); }
void BM_Mix32VoicesWithFilters(benchmark::State& state) { RunMix(state, true); }
BENCHMARK(BM_FramesWithoutVoices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix32VoicesWithFilters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
