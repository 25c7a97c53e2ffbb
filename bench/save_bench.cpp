// A full save file, in a scratch persistent folder: the part of a save the frame that asks for
// it pays (the body; the files are written on a worker), a save with its flush, and a cold
// load. Each iteration times its subject and its baseline side by side, and the counters give
// both in microseconds and their ratio:
//   save_before_flush  SaveDataInBackground against building the same body in memory;
//   save_with_flush    SaveData against one atomic, flushed write of the same compressed bytes;
//   cold_load          a new manager reading the files against reading, decompressing and
//                      parsing the same file by hand.
// Run with --benchmark_repetitions=N for the min and median of the paired ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/save/application_data_manager.h"
#include "core/save/data_manager.h"
#include "core/save/file_paths.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/binary_stream.h"
#include "engine/platform/files.h"
#include "engine/platform/lz4_plugin.h"
#include "engine/platform/player_prefs.h"

namespace {

// A folder for the run, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zanthe-save-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    engine::Application::SetPersistentDataPath(path_ + "/data");
    engine::PlayerPrefs::SetStoragePath(path_ + "/settings.json");
    engine::Application::SetIsPlaying(true);
    engine::Debug::SetEcho(false, true);
  }
  ~ScratchFolder() {
    zanthe::ApplicationDataManager::ReleaseInstance();
    const std::string save = zanthe::FilePaths::ApplicationSaveData();
    auto& pool = zanthe::OmbrixStorage::DataManager::fileStreamPool();
    pool.ReleaseStream(save);
    pool.ReleaseStream(save + ".bak");
    engine::PlayerPrefs::SetStoragePath("");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::string path_;
};

// A player deep into the game: every list near its bound.
void FillProgress(zanthe::ApplicationDataManager& manager) {
  auto& player = manager.GetCharacterData();
  player.QuillomTransformations = 40;
  for (auto& a : player.achievementDataList) a.isCompleted = true;
  for (const char* blob : {"L", "M", "R"}) {
    player.blobUsageData.push_back({blob, *zanthe::Achievements::ParseBlobType(blob), true, true});
  }
  zanthe::LabMix mix;
  for (auto c : {zanthe::LabFluidComponentType::Eye, zanthe::LabFluidComponentType::Salt,
                 zanthe::LabFluidComponentType::Flower, zanthe::LabFluidComponentType::Pink,
                 zanthe::LabFluidComponentType::Cyan}) {
    mix.Add(c);
  }
  const zanthe::LabMix* balloons[] = {&mix, &mix, &mix, &mix, &mix};
  manager.GetRoomSaveData<zanthe::LabSaveData>()->UpdateMixesInfo(&mix, &mix, balloons);
}

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

template <class F>
double Timed(F&& f) {
  const auto start = Clock::now();
  f();
  return Micros(Clock::now() - start);
}

// Sums of the paired timings of one benchmark; the ratio is of the sums.
struct Pair {
  double subject = 0.0;
  double baseline = 0.0;

  void Report(benchmark::State& state, const char* name) const {
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters[std::string(name) + "_us"] = subject / n;
    state.counters["baseline_us"] = baseline / n;
    state.counters["ratio"] = baseline > 0.0 ? subject / baseline : 0.0;
  }
};

double Min(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

std::vector<std::uint8_t> BodyBytes(const zanthe::ApplicationDataManager& manager) {
  engine::MemoryStream memory;
  engine::BinaryWriter writer(memory);
  manager.SaveAllData(writer);
  const auto data = memory.Data();
  return {data.begin(), data.begin() + static_cast<std::ptrdiff_t>(memory.Position())};
}

void BM_SaveBeforeFlush(benchmark::State& state) {
  ScratchFolder folder;
  zanthe::ApplicationDataManager manager;
  FillProgress(manager);
  manager.SaveData();
  Pair pair;
  for (auto _ : state) {
    pair.subject += Timed([&] { benchmark::DoNotOptimize(manager.SaveDataInBackground()); });
    state.PauseTiming();
    zanthe::ApplicationDataManager::WaitForPendingSaves();
    state.ResumeTiming();
    pair.baseline += Timed([&] { benchmark::DoNotOptimize(BodyBytes(manager)); });
  }
  pair.Report(state, "save_before_flush");
}
// Each iteration also waits, untimed, for its flush: a fixed count keeps the run short.
BENCHMARK(BM_SaveBeforeFlush)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min)->Iterations(40);

void BM_SaveWithFlush(benchmark::State& state) {
  ScratchFolder folder;
  zanthe::ApplicationDataManager manager;
  FillProgress(manager);
  manager.SaveData();
  const std::vector<std::uint8_t> body = BodyBytes(manager);
  std::vector<std::uint8_t> block(zanthe::OmbrixStorage::DataManager::bufferSize);
  const std::string plain = zanthe::FilePaths::ApplicationSaveData() + ".plain";
  Pair pair;
  for (auto _ : state) {
    pair.subject += Timed([&] { benchmark::DoNotOptimize(manager.SaveData()); });
    pair.baseline += Timed([&] {
      const int n = engine::LZ4Plugin::CompressBuffer(body.data(), static_cast<int>(body.size()), block.data(),
                                                      static_cast<int>(block.size()));
      benchmark::DoNotOptimize(engine::Files::WriteAllAtomic(
          plain, std::span<const std::uint8_t>(block.data(), static_cast<std::size_t>(std::max(n, 0)))));
    });
  }
  pair.Report(state, "save_with_flush");
}
BENCHMARK(BM_SaveWithFlush)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min)->UseRealTime();

void BM_ColdLoad(benchmark::State& state) {
  ScratchFolder folder;
  {
    zanthe::ApplicationDataManager manager;
    FillProgress(manager);
    manager.SaveData();
    manager.SaveData();
  }
  const std::string save = zanthe::FilePaths::ApplicationSaveData();
  std::vector<std::uint8_t> body(zanthe::OmbrixStorage::DataManager::bufferSize);
  Pair pair;
  for (auto _ : state) {
    state.PauseTiming();
    zanthe::ApplicationDataManager::ReleaseInstance();
    auto& pool = zanthe::OmbrixStorage::DataManager::fileStreamPool();
    pool.ReleaseStream(save);
    pool.ReleaseStream(save + ".bak");
    state.ResumeTiming();
    pair.subject += Timed([&] {
      zanthe::ApplicationDataManager manager;
      benchmark::DoNotOptimize(manager.GetCharacterData().QuillomTransformations);
    });
    pair.baseline += Timed([&] {
      const auto file = engine::Files::ReadAll(save, body.size());
      const int n = file ? engine::LZ4Plugin::DecompressBuffer(file->data(), static_cast<int>(file->size()),
                                                               body.data(), static_cast<int>(body.size()))
                         : 0;
      engine::BinaryReader reader(std::span<const std::uint8_t>(body.data(), static_cast<std::size_t>(std::max(n, 0))));
      benchmark::DoNotOptimize(zanthe::ApplicationDataManager::ParseAllData(reader));
    });
  }
  pair.Report(state, "cold_load");
}
BENCHMARK(BM_ColdLoad)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);

}  // namespace

BENCHMARK_MAIN();
