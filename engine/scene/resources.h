#pragma once
// Assets by a path without extension, as the game names them ("LoadingScreen/LoadingScreen"):
// looked up in the assets root's "resources" folder, with the first registered extension that
// exists (".json" first). Not found, or not a T, gives null and no exception.
#include <memory>
#include <string>
#include <string_view>

#include "engine/loop/async_operation.h"
#include "engine/platform/job_handle.h"
#include "engine/scene/asset_database.h"

namespace engine {

class WorkerPool;

// The asset once done (null when missing or of the wrong type). Read on the main thread: the
// asset is made there, on the first isDone() or asset() call after the file was read.
class ResourceRequest : public AsyncOperation {
 public:
  bool isDone() const override;
  float progress() const override { return isDone() ? 1.0f : 0.0f; }
  Asset* asset() const;
  template <class T>
  T* Get() const {
    Asset* a = asset();
    return a != nullptr && a->GetType().IsA(T::StaticType()) ? static_cast<T*>(a) : nullptr;
  }

 private:
  friend class Resources;
  void Finish() const;

  std::string path_;
  const TypeInfo* type_ = nullptr;
  JobHandle job_;
  std::shared_ptr<AssetDatabase::FileText> file_;
  mutable bool done_ = false;
  mutable Handle<Asset> asset_;
};

class Resources {
 public:
  static constexpr std::string_view kFolder = "resources";

  static Asset* Load(std::string_view path, const TypeInfo& type = Asset::StaticType());
  template <class T>
  static T* Load(std::string_view path) {
    return static_cast<T*>(Load(path, T::StaticType()));
  }

  // The file is read and parsed on `pool` (the shared pool when null).
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, const TypeInfo& type = Asset::StaticType(),
                                                    WorkerPool* pool = nullptr);
  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, WorkerPool* pool = nullptr) {
    return LoadAsync(path, T::StaticType(), pool);
  }
};

}  // namespace engine
