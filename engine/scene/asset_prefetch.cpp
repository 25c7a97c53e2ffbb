/*
 * Walks the values of a JSON document and treats each string as a possible asset path. A path
 * whose ending is registered goes to its prefetch function; other `.json` files are read and
 * walked in turn. One Walk lives for a single call, so its set of seen paths is not shared between
 * threads, while the registry is shared and guarded by its mutex.
 */
#include "engine/scene/asset_prefetch.h"

#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "engine/platform/json.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/asset_file_text.h"

namespace engine {
namespace {

constexpr std::size_t kMaxFilesFollowed = 512;

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<std::string, AssetPrefetch>> byExtension;
};

Registry& Prefetches() {
  static Registry registry;
  return registry;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Returns a copy so that the prefetch runs after the lock is released. The first registered ending
// that matches wins, and no match gives an empty function, which tests false.
AssetPrefetch PrefetchFor(const std::string& path) {
  Registry& r = Prefetches();
  const std::lock_guard lock(r.mutex);
  for (const auto& [ext, prefetch] : r.byExtension) {
    if (EndsWith(path, ext)) return prefetch;
  }
  return nullptr;
}

class Walk {
 public:
  explicit Walk(std::string root) : root_(std::move(root)) {}

  void Visit(const Json& value) {
    if (value.is_string()) return Reference(value.get<std::string>());
    if (value.is_array() || value.is_object()) {
      for (const Json& item : value) Visit(item);
    }
  }

 private:
  void Reference(std::string path) {
    path = path.substr(0, path.find('#'));  // a sub-asset lives in its file
    // The insert comes last, so unsafe paths take no place in the limit. It also ends cycles: a
    // file that names itself is already in the set.
    if (!AssetDatabase::IsSafePath(path) || seen_.size() >= kMaxFilesFollowed || !seen_.insert(path).second) return;
    const std::string full = root_ + "/" + path;
    // A registered prefetch takes precedence over following the file, even for a `.json` path.
    if (const AssetPrefetch prefetch = PrefetchFor(path)) return prefetch(full);
    if (!EndsWith(path, ".json")) return;
    const AssetDatabase::FileText file = AssetDatabase::ReadFileText(full);
    if (file.json) Visit(*file.json);
  }

  std::string root_;
  std::set<std::string> seen_;
};

}  // namespace

void RegisterAssetPrefetch(std::string extension, AssetPrefetch prefetch) {
  Registry& r = Prefetches();
  const std::lock_guard lock(r.mutex);
  for (auto& [ext, existing] : r.byExtension) {
    if (ext == extension) {
      existing = std::move(prefetch);
      return;
    }
  }
  r.byExtension.emplace_back(std::move(extension), std::move(prefetch));
}

void PrefetchReferencedAssets(const Json& document, const std::string& root) { Walk(root).Visit(document); }

}  // namespace engine
