#include "core/save/data_manager.h"

#include <filesystem>
#include <span>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/platform/lz4_plugin.h"

namespace zanthe::OmbrixStorage {
namespace {

using engine::Files;
using engine::FileStream;

// Made once per process: no save or read allocates its compressed or decompressed bytes.
struct StorageState {
  FileStreamPool pool;
  std::vector<std::uint8_t> compressBuffer = std::vector<std::uint8_t>(DataManager::bufferSize);
  std::vector<std::uint8_t> decompressBuffer = std::vector<std::uint8_t>(DataManager::bufferSize);
  DataManager::WriteStepHook hook;
};

StorageState& State() {
  static StorageState state;
  return state;
}

enum class Outcome { Ok, Failed, Stopped };

bool Continue(DataManager::WriteStep step) {
  const DataManager::WriteStepHook& hook = State().hook;
  return !hook || hook(step);
}

// Decompresses the whole stream into the decompress buffer: the byte count, or 0 when the file
// is empty, longer than the buffer, short to read or not a valid block.
int Decompress(FileStream& stream) {
  StorageState& s = State();
  const std::int64_t length = stream.Length();
  if (length <= 0 || length > DataManager::bufferSize) return 0;
  const auto size = static_cast<std::size_t>(length);
  stream.Seek(0);
  if (stream.Read(s.compressBuffer.data(), size) != size) return 0;
  const int n = engine::LZ4Plugin::DecompressBuffer(s.compressBuffer.data(), static_cast<int>(size),
                                                    s.decompressBuffer.data(),
                                                    DataManager::bufferSize);
  return n > 0 ? n : 0;
}

engine::BinaryReader ReaderOver(int n) {
  return engine::BinaryReader(
      std::span<const std::uint8_t>(State().decompressBuffer.data(), static_cast<std::size_t>(n)));
}

bool MainFileReads(FileStream& main, const DataManager::BodyCheck& check) {
  const int n = Decompress(main);
  if (n <= 0) return false;
  if (!check) return true;
  engine::BinaryReader reader = ReaderOver(n);
  try {
    return check(reader);
  } catch (const std::exception&) {
    return false;
  }
}

void Discard(FileStream& stream, const std::string& path) {
  stream.Close();
  Files::DeleteFile(path);
}

Outcome RefreshBackup(const std::string& path, const std::string& backupPath,
                      const DataManager::BodyCheck& check) {
  FileStreamPool& pool = State().pool;
  FileStream* main = Files::Exists(path) ? pool.AcquireStream(path) : nullptr;
  if (main == nullptr || !MainFileReads(*main, check)) {
    if (main != nullptr) engine::Debug::LogWarning("Save file does not read; the backup is kept");
    if (!Files::Exists(backupPath) && !FileStream(backupPath).IsOpen()) {
      engine::Debug::LogWarning("Failed to create the save backup");
      return Outcome::Failed;
    }
    return Outcome::Ok;
  }
  const std::string staging = DataManager::StagingPathFromPath(backupPath);
  FileStream copy;
  main->Seek(0);
  if (!copy.Open(staging) || !copy.SetLength(0) || !DataManager::CopyStreamToStream(*main, copy) ||
      !copy.Flush()) {
    Discard(copy, staging);
    engine::Debug::LogWarning("Failed to write the save backup");
    return Outcome::Failed;
  }
  copy.Close();
  if (!Continue(DataManager::WriteStep::BackupStaged)) return Outcome::Stopped;
  pool.ReleaseStream(backupPath);
  if (!Files::Replace(staging, backupPath)) {
    Files::DeleteFile(staging);
    engine::Debug::LogWarning("Failed to write the save backup");
    return Outcome::Failed;
  }
  return Continue(DataManager::WriteStep::BackupReplaced) ? Outcome::Ok : Outcome::Stopped;
}

bool WriteMain(const std::string& path, const engine::MemoryStream& body) {
  const std::string staging = DataManager::StagingPathFromPath(path);
  FileStream file;
  if (!file.Open(staging) || !file.SetLength(0)) {
    Discard(file, staging);
    engine::Debug::LogWarning("Failed to write the save file");
    return false;
  }
  if (!DataManager::WriteCompressedMemoryStream(body, file)) {
    Discard(file, staging);
    return false;
  }
  if (!file.Flush()) {
    Discard(file, staging);
    engine::Debug::LogWarning("Failed to write the save file");
    return false;
  }
  file.Close();
  if (!Continue(DataManager::WriteStep::MainStaged)) return false;
  // The pooled stream would keep reading the replaced file.
  State().pool.ReleaseStream(path);
  if (!Files::Replace(staging, path)) {
    Files::DeleteFile(staging);
    engine::Debug::LogWarning("Failed to write the save file");
    return false;
  }
  return Continue(DataManager::WriteStep::MainReplaced);
}

}  // namespace

bool DataManager::WriteFile(const std::string& path, const SaveDelegate& saveFunction,
                            const BodyCheck& backupCheck) {
  if (!saveFunction) return false;
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (!Files::IsUsablePath(path) || (!folder.empty() && !Files::CreateDirectories(folder))) {
    engine::Debug::LogWarning("Failed to create the save folder");
    return false;
  }
  if (RefreshBackup(path, BackupPathFromPath(path), backupCheck) != Outcome::Ok) return false;

  engine::MemoryStream memory;
  engine::BinaryWriter writer(memory);
  saveFunction(writer);
  if (!Continue(WriteStep::BodyBuilt)) return false;
  return WriteMain(path, memory);
}

std::optional<engine::BinaryReader> DataManager::ReaderFromCompressedFile(const std::string& path,
                                                                          bool backup) {
  std::string current = path;
  for (;;) {
    if (Files::Exists(current)) {
      FileStream* stream = State().pool.AcquireStream(current);
      if (stream == nullptr) {
        engine::Debug::LogWarning("Failed to decompress file");
      } else if (auto reader = UncompressedBinaryReader(*stream)) {
        return reader;
      }
    }
    if (backup) return std::nullopt;
    current = BackupPathFromPath(current);
    backup = true;
  }
}

bool DataManager::CopyStreamToStream(FileStream& source, FileStream& destination) {
  std::vector<std::uint8_t>& buffer = State().compressBuffer;
  for (;;) {
    const std::size_t n = source.Read(buffer.data(), buffer.size());
    if (n == 0) return true;
    if (!destination.Write(buffer.data(), n)) return false;
  }
}

bool DataManager::WriteCompressedMemoryStream(const engine::MemoryStream& uncompressedStream,
                                              FileStream& fileStream) {
  std::vector<std::uint8_t>& buffer = State().compressBuffer;
  const std::size_t length = uncompressedStream.Position();
  const int n = length > static_cast<std::size_t>(bufferSize)
                    ? 0
                    : engine::LZ4Plugin::CompressBuffer(uncompressedStream.Data().data(),
                                                        static_cast<int>(length), buffer.data(),
                                                        bufferSize);
  if (n <= 0) {
    engine::Debug::LogWarning("Failed to compress buffer");
    return false;
  }
  if (!fileStream.Write(buffer.data(), static_cast<std::size_t>(n))) {
    engine::Debug::LogWarning("Failed to write the save file");
    return false;
  }
  return true;
}

std::optional<engine::BinaryReader> DataManager::UncompressedBinaryReader(FileStream& fileStream) {
  const int n = Decompress(fileStream);
  if (n <= 0) {
    engine::Debug::LogWarning("Failed to decompress file");
    return std::nullopt;
  }
  return ReaderOver(n);
}

void DataManager::DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                                bool copySubDirs) {
  if (!Files::DirectoryExists(sourceDirName)) {
    throw DirectoryNotFoundError("Source directory does not exist or could not be found: " +
                                 sourceDirName);
  }
  if (!Files::CreateDirectories(destDirName)) {
    throw std::runtime_error("Could not create directory: " + destDirName);
  }
  for (const std::string& name : Files::ListFiles(sourceDirName)) {
    if (!Files::Copy(sourceDirName + "/" + name, destDirName + "/" + name, false)) {
      throw std::runtime_error("Could not copy file: " + sourceDirName + "/" + name);
    }
  }
  if (!copySubDirs) return;
  for (const std::string& name : Files::ListDirectories(sourceDirName)) {
    const std::string sub = sourceDirName + "/" + name;
    std::error_code ec;
    // A linked folder may lead back up the tree.
    if (std::filesystem::is_symlink(sub, ec)) continue;
    DirectoryCopy(sub, destDirName + "/" + name, true);
  }
}

FileStreamPool& DataManager::fileStreamPool() { return State().pool; }

void DataManager::SetWriteStepHook(WriteStepHook hook) { State().hook = std::move(hook); }

}  // namespace zanthe::OmbrixStorage
