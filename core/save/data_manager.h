#pragma once
// The save file's storage: one LZ4 block of the body in the file, the previous file kept at
// path + ".bak". Main thread only (but see the background writes below); the two 1 MiB buffers
// and the stream pool are shared.
//
// A save never destroys the last good copy. In order:
//   1. the backup is refreshed, only from a main file that decompresses (and passes the
//      caller's check): the copy is written beside the backup, flushed, then renamed over it;
//      otherwise the old backup stays (a first save leaves an empty one). A main file that
//      cannot be opened or read, or a copy that does not read back the same bytes, stops the
//      save: that file may hold the last good save;
//   2. the body is built in memory and compressed;
//   3. the new main file is written beside itself, flushed, then renamed over the old one.
// A failure or a stop at any point leaves a main file or a backup that reads as before.
//
// WriteFileInBackground builds the body at once and leaves the file work (the three steps'
// writes, flushes and renames, in the same order) to a worker, one write at a time in the order
// asked. Every other call here first waits for the writes still pending, so the files and the
// shared buffers are never used by two threads at once, and a read sees the last save.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/save/file_stream_pool.h"
#include "engine/platform/binary_stream.h"
#include "engine/platform/file_stream.h"

namespace zanthe::OmbrixStorage {

class DirectoryNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataManager {
 public:
  static constexpr int bufferSize = 1'048'576;

  using SaveDelegate = std::function<void(engine::BinaryWriter&)>;
  // Answers whether a decompressed body is worth keeping as the backup.
  using BodyCheck = std::function<bool(engine::BinaryReader&)>;

  // The points a save passes; a test hook may stop the save after any of them.
  enum class WriteStep { BackupStaged, BackupReplaced, BodyBuilt, MainStaged, MainReplaced };
  // Returning false stops the save right there, leaving the files as a killed process would.
  using WriteStepHook = std::function<bool(WriteStep)>;

  // Writes a new file at path. False (with a warning) when it could not be written; the files
  // then read as before. Errors thrown by saveFunction reach the caller, with the main file
  // untouched.
  static bool WriteFile(const std::string& path, const SaveDelegate& saveFunction,
                        const BodyCheck& backupCheck = {});

  // As WriteFile, but returns once the body is built: the files are written on the shared
  // worker pool behind any write still pending, and done (when given) gets the outcome there.
  // Errors thrown by saveFunction reach the caller, and nothing is written.
  static void WriteFileInBackground(const std::string& path, const SaveDelegate& saveFunction,
                                    const BodyCheck& backupCheck = {},
                                    std::function<void(bool written)> done = {});
  // Blocks until every write asked for so far has finished (at once when none is pending).
  static void WaitForPendingWrites();
  static bool HasPendingWrites();

  // What became of the last file a read tried.
  enum class ReadResult {
    Read,
    Missing,
    // It could not be opened or read: a fault of the file system, not of the data, so the
    // file may still hold a good save.
    CannotRead,
    DoesNotDecompress,
  };

  // A reader over the decompressed body of path, else of its backup. With backup set, path
  // is read alone. Files are opened for reading only. Missing files are skipped silently; one
  // that cannot be opened or read gives the warning "Failed to open file ..." or "Failed to
  // read file ..." with the cause; one that is empty, longer than bufferSize or not a valid
  // block gives "Failed to decompress file". The reader stays valid until the next read or
  // save.
  static std::optional<engine::BinaryReader> ReaderFromCompressedFile(const std::string& path,
                                                                      bool backup,
                                                                      ReadResult* result = nullptr);

  static std::string BackupPathFromPath(const std::string& path) { return path + ".bak"; }
  // Where a new copy of path is written before it replaces path.
  static std::string StagingPathFromPath(const std::string& path) { return path + ".tmp"; }

  // Copies source from its position to destination at its position, bufferSize at a time,
  // through the compress buffer. False when a read or a write fails.
  static bool CopyStreamToStream(engine::FileStream& source, engine::FileStream& destination);
  // Compresses bytes [0, position) of the stream into the compress buffer and writes them.
  // False with the warning "Failed to compress buffer" when they do not fit in bufferSize.
  static bool WriteCompressedMemoryStream(const engine::MemoryStream& uncompressedStream,
                                          engine::FileStream& fileStream);
  // The decompressed body of the whole stream, or nothing (with the warning above).
  static std::optional<engine::BinaryReader> UncompressedBinaryReader(engine::FileStream& fileStream);

  // Copies the files of a folder (no file is overwritten: an existing one fails the copy) and,
  // with copySubDirs, its sub-folders recursively. Throws DirectoryNotFoundError for a
  // missing source and std::runtime_error for a file that cannot be copied.
  static void DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                            bool copySubDirs);

  static FileStreamPool& fileStreamPool();

  static void SetWriteStepHook(WriteStepHook hook);
};

}  // namespace zanthe::OmbrixStorage
