#include "core/save/data_manager.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/platform/lz4_plugin.h"
#include "engine/platform/worker_pool.h"

namespace zanthe::OmbrixStorage {
namespace {

using engine::Files;
using engine::FileStream;

// Writes asked for and not finished, run one at a time, in order, by one job on the shared pool
// at a time (so a threaded pool never runs two at once, and an inline pool runs each at once).
class WriteQueue {
 public:
  void Push(std::function<void()> write) {
    bool start = false;
    {
      std::lock_guard lock(mutex_);
      writes_.push_back(std::move(write));
      ++pending_;
      start = !draining_;
      draining_ = true;
    }
    if (start) engine::WorkerPool::Shared().Run([this] { Drain(); });
  }

  void Wait() {
    if (inWrite_) return;  // a write's own steps never wait for themselves
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_ == 0; });
  }

  bool Pending() {
    std::lock_guard lock(mutex_);
    return pending_ > 0;
  }

 private:
  void Drain() {
    inWrite_ = true;
    for (;;) {
      std::function<void()> write;
      {
        std::lock_guard lock(mutex_);
        if (writes_.empty()) {
          draining_ = false;
          break;
        }
        write = std::move(writes_.front());
        writes_.pop_front();
      }
      try {
        write();
      } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("Saving failed: ") + e.what());
      }
      std::lock_guard lock(mutex_);
      if (--pending_ == 0) idle_.notify_all();
    }
    inWrite_ = false;
  }

  std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> writes_;
  std::size_t pending_ = 0;  // queued or being written
  bool draining_ = false;
  static inline thread_local bool inWrite_ = false;
};

WriteQueue& Writes() {
  static WriteQueue queue;
  return queue;
}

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

bool CopyStreams(FileStream& source, FileStream& destination) {
  std::vector<std::uint8_t>& buffer = State().compressBuffer;
  for (;;) {
    const std::size_t n = source.Read(buffer.data(), buffer.size());
    // A failed read is no end of the file.
    if (source.lastError() != 0) return false;
    if (n == 0) return true;
    if (!destination.Write(buffer.data(), n)) return false;
  }
}

bool WriteCompressed(const engine::MemoryStream& uncompressedStream, FileStream& fileStream) {
  std::vector<std::uint8_t>& buffer = State().compressBuffer;
  const std::size_t length = uncompressedStream.Position();
  const int n = length > static_cast<std::size_t>(DataManager::bufferSize)
                    ? 0
                    : engine::LZ4Plugin::CompressBuffer(uncompressedStream.Data().data(),
                                                        static_cast<int>(length), buffer.data(),
                                                        DataManager::bufferSize);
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

// What a read of a whole file gave: the decompressed byte count (0 when the file is empty,
// longer than the buffer or not a valid block) and the file's length; or a read that failed.
struct Block {
  int bodySize = 0;
  std::int64_t fileSize = 0;
  bool readFailed = false;
};

// Decompresses the whole stream into the decompress buffer, through the compress buffer.
Block Decompress(FileStream& stream) {
  StorageState& s = State();
  Block block;
  block.fileSize = stream.Length();
  if (block.fileSize <= 0 || block.fileSize > DataManager::bufferSize) return block;
  const auto size = static_cast<std::size_t>(block.fileSize);
  stream.Seek(0);
  if (stream.Read(s.compressBuffer.data(), size) != size) {
    block.readFailed = true;
    return block;
  }
  const int n = engine::LZ4Plugin::DecompressBuffer(s.compressBuffer.data(), static_cast<int>(size),
                                                    s.decompressBuffer.data(),
                                                    DataManager::bufferSize);
  block.bodySize = n > 0 ? n : 0;
  return block;
}

std::string Cause(int error) { return error != 0 ? std::strerror(error) : "it changed while read"; }

void WarnCannotOpen(const std::string& path, int error, const char* consequence = "") {
  engine::Debug::LogWarning("Failed to open file " + path + ": " + Cause(error) + consequence);
}

void WarnCannotRead(const FileStream& stream, const char* consequence = "") {
  engine::Debug::LogWarning("Failed to read file " + stream.path() + ": " +
                            Cause(stream.lastError()) + consequence);
}

engine::BinaryReader ReaderOver(int n) {
  return engine::BinaryReader(
      std::span<const std::uint8_t>(State().decompressBuffer.data(), static_cast<std::size_t>(n)));
}

// The reader over a decompressed block, or nothing with the warning that tells why.
std::optional<engine::BinaryReader> ReaderOrWarning(const FileStream& stream, const Block& block) {
  if (block.readFailed) {
    WarnCannotRead(stream);
    return std::nullopt;
  }
  if (block.bodySize <= 0) {
    engine::Debug::LogWarning("Failed to decompress file");
    return std::nullopt;
  }
  return ReaderOver(block.bodySize);
}

// One file alone; a missing one is skipped silently.
std::optional<engine::BinaryReader> ReaderFromOneFile(const std::string& path,
                                                      DataManager::ReadResult& outcome) {
  using ReadResult = DataManager::ReadResult;
  outcome = ReadResult::Missing;
  if (!Files::Exists(path)) return std::nullopt;
  int error = 0;
  FileStream* stream = State().pool.AcquireStream(path, engine::FileAccess::Read, &error);
  if (stream == nullptr) {
    outcome = ReadResult::CannotRead;
    WarnCannotOpen(path, error);
    return std::nullopt;
  }
  const Block block = Decompress(*stream);
  outcome = block.readFailed     ? ReadResult::CannotRead
            : block.bodySize > 0 ? ReadResult::Read
                                 : ReadResult::DoesNotDecompress;
  return ReaderOrWarning(*stream, block);
}

bool BodyPasses(const Block& block, const DataManager::BodyCheck& check) {
  if (block.bodySize <= 0) return false;
  if (!check) return true;
  engine::BinaryReader reader = ReaderOver(block.bodySize);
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

// The old backup stays; a first save leaves an empty one.
Outcome KeepBackup(const std::string& backupPath) {
  if (!Files::Exists(backupPath) && !FileStream(backupPath).IsOpen()) {
    engine::Debug::LogWarning("Failed to create the save backup");
    return Outcome::Failed;
  }
  return Outcome::Ok;
}

// Copies the main file, whose first read gave block, beside the backup. A read that fails or
// gives another length than that read fails the copy: the backup must not lose the last good
// save to a part of the main file.
bool StageBackup(FileStream& main, const Block& block, const std::string& staging) {
  FileStream copy;
  main.Seek(0);
  bool readFailed = false;
  bool ok = copy.Open(staging) && copy.SetLength(0);
  if (ok) {
    ok = CopyStreams(main, copy);
    // A failed copy whose destination saw no error stopped on a read.
    readFailed = ok ? copy.Position() != block.fileSize : copy.lastError() == 0;
    ok = ok && !readFailed && copy.Flush();
  }
  if (ok) return true;
  Discard(copy, staging);
  if (readFailed) {
    WarnCannotRead(main, "; the backup is kept");
  } else {
    engine::Debug::LogWarning("Failed to write the save backup");
  }
  return false;
}

// A main file that cannot be opened or read may hold a good save: it is neither copied nor
// written over. One that reads but does not decompress (or fails the check) is not copied.
Outcome RefreshBackup(const std::string& path, const std::string& backupPath,
                      const DataManager::BodyCheck& check) {
  if (!Files::Exists(path)) return KeepBackup(backupPath);
  int error = 0;
  FileStream* main = State().pool.AcquireStream(path, engine::FileAccess::Read, &error);
  if (main == nullptr) {
    WarnCannotOpen(path, error, "; it is not written over");
    return Outcome::Failed;
  }
  const Block block = Decompress(*main);
  if (block.readFailed) {
    WarnCannotRead(*main, "; it is not written over");
    return Outcome::Failed;
  }
  if (!BodyPasses(block, check)) {
    engine::Debug::LogWarning("Save file does not read; the backup is kept");
    return KeepBackup(backupPath);
  }
  const std::string staging = DataManager::StagingPathFromPath(backupPath);
  if (!StageBackup(*main, block, staging)) return Outcome::Failed;
  if (!Continue(DataManager::WriteStep::BackupStaged)) return Outcome::Stopped;
  State().pool.ReleaseStream(backupPath);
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
  if (!WriteCompressed(body, file)) {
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

// The three steps, with the body (step 2) from fill.
bool WriteInOrder(const std::string& path, const DataManager::BodyCheck& backupCheck,
                  const std::function<void(engine::MemoryStream&)>& fill) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (!Files::IsUsablePath(path) || (!folder.empty() && !Files::CreateDirectories(folder))) {
    engine::Debug::LogWarning("Failed to create the save folder");
    return false;
  }
  if (RefreshBackup(path, DataManager::BackupPathFromPath(path), backupCheck) != Outcome::Ok) return false;
  engine::MemoryStream memory;
  fill(memory);
  if (!Continue(DataManager::WriteStep::BodyBuilt)) return false;
  return WriteMain(path, memory);
}

}  // namespace

bool DataManager::WriteFile(const std::string& path, const SaveDelegate& saveFunction,
                            const BodyCheck& backupCheck) {
  if (!saveFunction) return false;
  Writes().Wait();
  return WriteInOrder(path, backupCheck, [&saveFunction](engine::MemoryStream& memory) {
    engine::BinaryWriter writer(memory);
    saveFunction(writer);
  });
}

void DataManager::WriteFileInBackground(const std::string& path, const SaveDelegate& saveFunction,
                                        const BodyCheck& backupCheck, std::function<void(bool)> done) {
  if (!saveFunction) {
    if (done) done(false);
    return;
  }
  auto body = std::make_shared<engine::MemoryStream>();
  engine::BinaryWriter writer(*body);
  saveFunction(writer);
  Writes().Push([path, backupCheck, body, done = std::move(done)] {
    bool written = false;
    try {
      written = WriteInOrder(path, backupCheck, [&body](engine::MemoryStream& memory) { memory = std::move(*body); });
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("Saving failed: ") + e.what());
    }
    if (done) done(written);
  });
}

void DataManager::WaitForPendingWrites() { Writes().Wait(); }

bool DataManager::HasPendingWrites() { return Writes().Pending(); }

std::optional<engine::BinaryReader> DataManager::ReaderFromCompressedFile(const std::string& path,
                                                                          bool backup,
                                                                          ReadResult* result) {
  Writes().Wait();
  std::string current = path;
  for (;;) {
    ReadResult outcome = ReadResult::Missing;
    auto reader = ReaderFromOneFile(current, outcome);
    if (result != nullptr) *result = outcome;
    if (reader) return reader;
    if (backup) return std::nullopt;
    current = BackupPathFromPath(current);
    backup = true;
  }
}

bool DataManager::CopyStreamToStream(FileStream& source, FileStream& destination) {
  Writes().Wait();
  return CopyStreams(source, destination);
}

bool DataManager::WriteCompressedMemoryStream(const engine::MemoryStream& uncompressedStream,
                                              FileStream& fileStream) {
  Writes().Wait();
  return WriteCompressed(uncompressedStream, fileStream);
}

std::optional<engine::BinaryReader> DataManager::UncompressedBinaryReader(FileStream& fileStream) {
  Writes().Wait();
  return ReaderOrWarning(fileStream, Decompress(fileStream));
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

FileStreamPool& DataManager::fileStreamPool() {
  Writes().Wait();
  return State().pool;
}

void DataManager::SetWriteStepHook(WriteStepHook hook) {
  Writes().Wait();
  State().hook = std::move(hook);
}

}  // namespace zanthe::OmbrixStorage
