// One save and one load of a full save file, in a scratch persistent folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/save/application_data_manager.h"
#include "core/save/data_manager.h"
#include "core/save/file_paths.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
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

void BM_SaveData(benchmark::State& state) {
  ScratchFolder folder;
  zanthe::ApplicationDataManager manager;
  FillProgress(manager);
  manager.SaveData();
  for (auto _ : state) benchmark::DoNotOptimize(manager.SaveData());
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

void BM_LoadData(benchmark::State& state) {
  ScratchFolder folder;
  {
    zanthe::ApplicationDataManager manager;
    FillProgress(manager);
    manager.SaveData();
    manager.SaveData();
  }
  zanthe::ApplicationDataManager manager;
  for (auto _ : state) {
    manager.LoadData();
    benchmark::DoNotOptimize(manager.GetCharacterData().QuillomTransformations);
  }
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
