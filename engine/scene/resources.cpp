/*
 * Finds assets by extensionless path in the resources folder, at once or through a request. For a
 * JSON file not yet loaded, LoadAsync has a worker read the text; ResourceRequest::Finish then
 * makes the asset on the thread that first asks after the job is complete. Both routes end in
 * Checked, which turns an asset of the wrong type into null.
 */
#include "engine/scene/resources.h"

#include "engine/base/log.h"
#include "engine/platform/worker_pool.h"
#include "engine/scene/asset_file_text.h"

namespace engine {
namespace {

std::string InFolder(std::string_view path) { return std::string(Resources::kFolder) + "/" + std::string(path); }

// Null passes through without a warning, since the callers have already logged the load error.
Asset* Checked(Asset* a, std::string_view path, const TypeInfo& type) {
  if (a == nullptr || a->GetType().IsA(type)) return a;
  Debug::LogWarning("Resources: '" + std::string(path) + "' is a " + a->GetType().name() + ", not a " + type.name());
  return nullptr;
}

}  // namespace

Asset* Resources::Load(std::string_view path, const TypeInfo& type) {
  const auto resolved = AssetDatabase::Resolve(InFolder(path));
  if (!resolved) return nullptr;  // not found is an answer, not an error
  std::string error;
  Asset* a = AssetDatabase::Load(*resolved, &error);
  if (a == nullptr) Debug::LogError("Resources: " + error);
  return Checked(a, path, type);
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, const TypeInfo& type, WorkerPool* pool) {
  auto request = std::make_shared<ResourceRequest>();
  request->type_ = &type;
  const auto resolved = AssetDatabase::Resolve(InFolder(path));
  if (!resolved) {
    request->done_ = true;
    return request;
  }
  request->path_ = *resolved;
  if (AssetDatabase::Find(*resolved) != nullptr || !resolved->ends_with(".json")) {
    // Loaded already, or a kind whose loader reads the file itself: done on first look.
    return request;
  }
  auto file = std::make_shared<AssetDatabase::FileText>();
  request->file_ = file;
  const std::string full = AssetDatabase::root() + "/" + *resolved;
  // The job shares ownership of the text buffer, so it can still write there after the request is
  // dropped.
  request->job_ = (pool != nullptr ? *pool : WorkerPool::Shared()).Run([file, full] { *file = AssetDatabase::ReadFileText(full); });
  return request;
}

bool ResourceRequest::isDone() const {
  if (!done_ && job_.IsCompleted()) Finish();
  return done_;
}

Asset* ResourceRequest::asset() const {
  isDone();
  return asset_.Get();
}

void ResourceRequest::Finish() const {
  // Set before loading, so that an isDone() call made during the load returns instead of starting
  // a second one.
  done_ = true;
  if (path_.empty()) return;
  Asset* a = nullptr;
  std::string error;
  // Malformed JSON also takes this branch, with its parse error passed along. Requests without a
  // job, and files the worker did not find, go through the ordinary Load.
  if (file_ && file_->found) {
    a = AssetDatabase::LoadFromParsed(path_, file_->text, file_->json ? &*file_->json : nullptr, file_->parseError, &error);
  } else {
    a = AssetDatabase::Load(path_, &error);
  }
  if (a == nullptr) Debug::LogError("Resources: " + error);
  asset_ = Checked(a, path_, *type_);
}

}  // namespace engine
