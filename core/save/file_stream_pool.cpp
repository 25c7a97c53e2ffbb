#include "core/save/file_stream_pool.h"

#include <filesystem>

#include "engine/platform/files.h"

namespace zanthe::OmbrixStorage {

engine::FileStream* FileStreamPool::AcquireStream(const std::string& path) {
  if (const auto it = fileStreams.find(path); it != fileStreams.end()) {
    it->second->Seek(0);
    return it->second.get();
  }
  if (!engine::Files::IsUsablePath(path)) return nullptr;
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty() && !engine::Files::CreateDirectories(folder)) return nullptr;
  auto stream = std::make_unique<engine::FileStream>();
  if (!stream->Open(path)) return nullptr;
  engine::FileStream* raw = stream.get();
  fileStreams.emplace(path, std::move(stream));
  return raw;
}

void FileStreamPool::ReleaseStream(const std::string& path) { fileStreams.erase(path); }

}  // namespace zanthe::OmbrixStorage
