#pragma once
// Open file streams by path (exact, case-sensitive), kept open from first use until released,
// so one stream serves every later read of a path.
#include <map>
#include <memory>
#include <string>

#include "engine/platform/file_stream.h"

namespace zanthe::OmbrixStorage {

class FileStreamPool {
 public:
  FileStreamPool() = default;
  FileStreamPool(const FileStreamPool&) = delete;
  FileStreamPool& operator=(const FileStreamPool&) = delete;
  // Closes every stream it holds.
  ~FileStreamPool() = default;

  // The stream of path at position 0. On first use the folder is created (with missing
  // parents) and the file opened for reading and writing, created when missing. With
  // FileAccess::Read an existing file is opened for reading only (nothing is created), and a
  // stream held already serves as it is. Null when it cannot be opened, with the system's error
  // number in *error (when given); nothing is recorded then.
  engine::FileStream* AcquireStream(const std::string& path,
                                    engine::FileAccess access = engine::FileAccess::ReadWrite,
                                    int* error = nullptr);
  // Closes and forgets the stream of path, if any.
  void ReleaseStream(const std::string& path);
  // Closes and forgets every stream.
  void ReleaseAll() { fileStreams.clear(); }
  bool IsHeld(const std::string& path) const { return fileStreams.count(path) > 0; }

 private:
  std::map<std::string, std::unique_ptr<engine::FileStream>> fileStreams;
};

}  // namespace zanthe::OmbrixStorage
