/*
 * Serves at most one stream per path from a map the pool owns. A request tries the held stream
 * first, then checks the path, prepares the folder and opens the file; the map changes only after
 * a successful open.
 */
#include "core/save/file_stream_pool.h"

#include <cerrno>
#include <filesystem>

#include "engine/platform/files.h"

namespace zanthe::OmbrixStorage {

engine::FileStream* FileStreamPool::AcquireStream(const std::string& path,
                                                  engine::FileAccess access, int* error) {
  // A stream held for reading only is opened again when write access is asked for.
  if (const auto it = fileStreams.find(path); it != fileStreams.end()) {
    if (access == engine::FileAccess::Read || it->second->CanWrite()) {
      // Rewinds, because the previous user may have left the stream anywhere.
      it->second->Seek(0);
      return it->second.get();
    }
  }
  const auto fail = [error](int code) -> engine::FileStream* {
    if (error != nullptr) *error = code;
    return nullptr;
  };
  if (!engine::Files::IsUsablePath(path)) return fail(EINVAL);
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (access == engine::FileAccess::ReadWrite && !folder.empty() &&
      !engine::Files::CreateDirectories(folder)) {
    return fail(ENOTDIR);
  }
  auto stream = std::make_unique<engine::FileStream>();
  if (!stream->Open(path, access)) return fail(stream->lastError());
  engine::FileStream* raw = stream.get();
  // Replaces a stream held for reading only, which destroys it, so pointers handed out earlier for
  // this path become invalid.
  fileStreams[path] = std::move(stream);
  return raw;
}

void FileStreamPool::ReleaseStream(const std::string& path) { fileStreams.erase(path); }

}  // namespace zanthe::OmbrixStorage
