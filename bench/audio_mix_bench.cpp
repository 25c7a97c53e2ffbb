// Mixing cost: 32 looping voices at assorted pitches (so every voice resamples) through four
// groups with a low-pass and a high-pass each and a reverb on the master, at 48 kHz.
// "realtime_fraction" is the processor time spent per second of sound: 0.01 means mixing takes
// 1% of real time. The baseline runs the same frames with the same sources stopped, so the
// difference between the two is the mix alone.
//
// First frame of a level: a scene naming each of the game's placeholder clips once, activated
// in a timed frame. Baseline: a synchronous load, which decodes the clips in that frame; against
// it an asynchronous load, whose job decoded them on a worker while frames went on.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <unistd.h>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio_types.h"
#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/platform/json.h"
#include "engine/platform/worker_pool.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/register_scene_types.h"
#include "engine/scene/scene_manager.h"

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

// Levels 0 .. count - 1 under a fresh folder, each naming its own links to every placeholder clip
// (assets stay loaded for the whole process, so no two levels may share a path).
std::vector<BuildScene> WriteLevels(const std::filesystem::path& root, int count) {
  static int calls = 0;
  const std::filesystem::path clips = std::filesystem::path(ZANTHE_SOURCE_DIR) / "assets/audio/placeholder";
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(clips)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".wav" || ext == ".ogg") files.push_back(e.path());
  }
  std::filesystem::create_directories(root / "scenes");
  std::vector<BuildScene> list;
  for (int level = 0; level < count; ++level) {
    const std::string folder = "audio/" + std::to_string(calls) + "_" + std::to_string(level);
    std::filesystem::create_directories(root / folder);
    Json objects = Json::array();
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::string path = folder + "/" + std::to_string(i) + files[i].extension().string();
      std::filesystem::create_symlink(files[i], root / path);
      objects.push_back({{"id", i + 1},
                         {"name", "clip"},
                         {"components", {{{"type", "AudioSource"}, {"clip", path}, {"playOnAwake", false}}}}});
    }
    const std::string scene = "scenes/" + std::to_string(level) + ".scene.json";
    std::ofstream(root / scene) << Json{{"type", "Scene"}, {"objects", objects}}.dump();
    list.push_back({"Level" + std::to_string(level), scene});
  }
  ++calls;
  return list;
}

void RunFirstFrame(benchmark::State& state, bool async) {
  Debug::SetEcho(false, false);
  RegisterSceneTypes();
  RegisterAudioTypes();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("zanthe-level-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  const std::string previousRoot = AssetDatabase::root();
  AssetDatabase::SetRoot(root.string());
  Runtime runtime{RuntimeOptions{0.02f}};
  WorkerPool worker(1);
  SceneManager scenes(runtime, WriteLevels(root, static_cast<int>(state.max_iterations)), &worker);
  int level = 0;
  for (auto _ : state) {
    if (async) {
      const auto op = SceneManager::LoadSceneAsync(level);
      op->SetAllowSceneActivation(false);
      while (op->progress() < 0.9f) std::this_thread::sleep_for(std::chrono::microseconds(200));
      op->SetAllowSceneActivation(true);
    } else {
      SceneManager::LoadScene(level);
    }
    const auto start = std::chrono::steady_clock::now();
    runtime.Frame(1.0f / 60.0f);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ++level;
  }
  AssetDatabase::SetRoot(previousRoot);
  std::filesystem::remove_all(root);
}

void BM_LevelFirstFrame_DecodeInTheFrame(benchmark::State& state) { RunFirstFrame(state, false); }
void BM_LevelFirstFrame_DecodeInTheLoadJob(benchmark::State& state) { RunFirstFrame(state, true); }
BENCHMARK(BM_LevelFirstFrame_DecodeInTheFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFirstFrame_DecodeInTheLoadJob)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
