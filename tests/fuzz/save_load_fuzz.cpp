// libFuzzer target for the whole save load: the input makes the main file and its ".bak" (each
// missing, raw bytes, or a compressed body), the save manager loads them as at start-up, and
// the result must be the one the two files call for:
//   the main file's records when it reads, else the backup's; the defaults when neither
//   decompresses; the defaults and both files gone when one decompressed but none read.
// Whatever was loaded then saves and loads again the same. Any input must end in one of these,
// never in a crash or a read past a buffer.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/save/application_data_manager.h"
#include "core/save/data_manager.h"
#include "core/save/file_paths.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/binary_stream.h"
#include "engine/platform/lz4_plugin.h"
#include "engine/platform/player_prefs.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using zanthe::ApplicationDataManager;
using zanthe::OmbrixStorage::DataManager;

Bytes Serialize(const ApplicationDataManager::SaveBody& body) {
  engine::MemoryStream stream;
  engine::BinaryWriter writer(stream);
  writer.WriteInt32(ApplicationDataManager::CURRENT_VERSION);
  body.topFloor.Write(writer);
  body.lab.Write(writer);
  body.kitchen.Write(writer);
  body.basement.Write(writer);
  body.character.Write(writer);
  return Bytes(stream.Data().begin(), stream.Data().begin() + static_cast<std::ptrdiff_t>(stream.Position()));
}

Bytes Serialize(const ApplicationDataManager& manager) {
  engine::MemoryStream stream;
  engine::BinaryWriter writer(stream);
  manager.SaveAllData(writer);
  return Bytes(stream.Data().begin(), stream.Data().begin() + static_cast<std::ptrdiff_t>(stream.Position()));
}

// What one file holds, worked out apart from the loader: whether it decompresses, and the
// records of its body when that reads.
struct Expected {
  bool decompresses = false;
  std::optional<Bytes> records;
};

Expected Predict(const std::optional<Bytes>& file) {
  static Bytes body(DataManager::bufferSize);
  if (!file || file->empty() || file->size() > static_cast<std::size_t>(DataManager::bufferSize)) return {};
  const int n = engine::LZ4Plugin::DecompressBuffer(file->data(), static_cast<int>(file->size()), body.data(),
                                                    DataManager::bufferSize);
  if (n <= 0) return {};
  engine::BinaryReader reader(std::span<const std::uint8_t>(body.data(), static_cast<std::size_t>(n)));
  const auto parsed = ApplicationDataManager::ParseAllData(reader);
  return {true, parsed ? std::optional<Bytes>(Serialize(*parsed)) : std::nullopt};
}

// Missing, the bytes as they are, or the bytes as a compressed body (so the parser is reached).
std::optional<Bytes> MakeFile(FuzzedDataProvider& input, std::size_t length) {
  const int kind = input.ConsumeIntegralInRange(0, 2);
  Bytes bytes = input.ConsumeBytes<std::uint8_t>(length);
  if (kind == 0) return std::nullopt;
  if (kind == 1) return bytes;
  Bytes block(static_cast<std::size_t>(engine::LZ4Plugin::CompressBound(static_cast<int>(bytes.size()))) + 1);
  const int n = engine::LZ4Plugin::CompressBuffer(bytes.data(), static_cast<int>(bytes.size()), block.data(),
                                                  static_cast<int>(block.size()));
  block.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return block;
}

void Place(const std::string& path, const std::optional<Bytes>& file) {
  DataManager::fileStreamPool().ReleaseStream(path);  // no stream of the last input is read
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (!file) return;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file->data()), static_cast<std::streamsize>(file->size()));
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

Bytes gDefaults;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetEcho(false, false);  // the loader's warnings would flood the output
  // Every save syncs its files; on a memory file system that costs nothing.
  std::error_code ec;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
  static std::string folder = (base / "zanthe-save-fuzz-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) std::abort();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  engine::Application::SetPersistentDataPath(folder);
  engine::PlayerPrefs::SetStoragePath(folder + "/settings.json");
  std::filesystem::create_directories(std::filesystem::path(zanthe::FilePaths::ApplicationSaveData()).parent_path());
  ApplicationDataManager::ReleaseInstance();
  gDefaults = Serialize(ApplicationDataManager::Instance());
  ApplicationDataManager::ReleaseInstance();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string path = zanthe::FilePaths::ApplicationSaveData();
  const std::string backup = DataManager::BackupPathFromPath(path);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const auto mainFile = MakeFile(input, input.ConsumeIntegralInRange<std::size_t>(0, input.remaining_bytes()));
  const auto backupFile = MakeFile(input, input.remaining_bytes());
  Place(path, mainFile);
  Place(backup, backupFile);
  const Expected main = Predict(mainFile);
  const Expected back = Predict(backupFile);

  ApplicationDataManager::ReleaseInstance();
  ApplicationDataManager& manager = ApplicationDataManager::Instance();
  const Bytes loaded = Serialize(manager);
  if (main.records) {
    Check(loaded == *main.records);
  } else if (back.records) {
    Check(loaded == *back.records);
  } else {
    Check(loaded == gDefaults);
    // Only files that decompress but do not read are wiped; others stay as they were.
    const bool wiped = main.decompresses || back.decompresses;
    Check(Exists(path) == (!wiped && mainFile.has_value()));
    Check(Exists(backup) == (!wiped && backupFile.has_value()));
  }

  // What was loaded saves and loads again the same (a body near the buffer's size may not
  // compress into it, and fails its save by design).
  if (loaded.size() > static_cast<std::size_t>(DataManager::bufferSize) / 2) return 0;
  Check(manager.SaveData());
  ApplicationDataManager::ReleaseInstance();
  Check(Serialize(ApplicationDataManager::Instance()) == loaded);
  ApplicationDataManager::ReleaseInstance();
  return 0;
}
