/*
 * Queues scene loads and finishes them at the start of a frame. Requests by name or index end in
 * Request, which appends an entry to queue_; FrameStart takes entries from the front, and Finish
 * passes the parsed document to Activate and records the outcome on the operation the caller
 * holds. An async load differs in that a worker fills its file beforehand and the caller may hold
 * back its activation. LoadSceneFileNow goes round the queue and calls Activate directly.
 */
#include "engine/scene/scene_manager.h"

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/scene.h"
#include "engine/platform/worker_pool.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/asset_file_text.h"
#include "engine/scene/asset_prefetch.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/scene_builder.h"

namespace engine {

struct PendingSceneLoad {
  int buildIndex = -1;
  bool async = false;
  // Shared with the caller, who can go on polling it after the entry has left the queue.
  std::shared_ptr<SceneLoadOperation> op;
  // Written by the worker, read after the job completes.
  std::shared_ptr<AssetDatabase::FileText> file;
};

namespace {
SceneManager* gCurrent = nullptr;
}

// Only three values occur: 0, 0.9 and 1. A synchronous load has no job, so it stays at 0 until
// Finish marks it done.
float SceneLoadOperation::progress() const {
  if (done_) return 1.0f;
  return job_.valid() && job_.IsCompleted() ? 0.9f : 0.0f;
}

SceneManager::SceneManager(Runtime& runtime, std::vector<BuildScene> buildList, WorkerPool* pool)
    : runtime_(runtime), buildList_(std::move(buildList)), pool_(pool != nullptr ? pool : &WorkerPool::Shared()) {
  if (gCurrent != nullptr) Debug::LogError("A second SceneManager replaces the current one");
  gCurrent = this;
  runtime_.AddSystem(this);
}

// gCurrent is cleared only if it still names this object, so destroying a manager that a later one
// replaced leaves the later one current.
SceneManager::~SceneManager() {
  runtime_.RemoveSystem(this);
  // Loads still parsing finish on their own; nobody activates them.
  if (gCurrent == this) gCurrent = nullptr;
}

// Returns a reference, so there is no way to report a missing manager to the caller: the process
// terminates. Ask Exists() first where that can happen.
SceneManager& SceneManager::Current() {
  if (gCurrent == nullptr) {
    Debug::LogError("No SceneManager exists");
    std::terminate();
  }
  return *gCurrent;
}

bool SceneManager::Exists() { return gCurrent != nullptr; }

const std::vector<BuildScene>& SceneManager::buildList() { return Current().buildList_; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Current().buildList_.size()); }
Scene& SceneManager::GetActiveScene() { return Runtime::Current().activeScene(); }

namespace {
// The first entry wins when names repeat; -1 means no match.
int IndexOf(const std::vector<BuildScene>& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) return static_cast<int>(i);
  }
  return -1;
}
}  // namespace

bool SceneManager::LoadScene(std::string_view name) {
  const int index = IndexOf(buildList(), name);
  if (index < 0) {
    Debug::LogError("LoadScene: no scene named '" + std::string(name) + "' in the build list");
    return false;
  }
  return LoadScene(index);
}

bool SceneManager::LoadScene(int buildIndex) { return Current().Request(buildIndex, false) != nullptr; }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return Current().Request(buildIndex, true);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  const int index = IndexOf(buildList(), name);
  if (index < 0) {
    Debug::LogError("LoadSceneAsync: no scene named '" + std::string(name) + "' in the build list");
    return nullptr;
  }
  return LoadSceneAsync(index);
}

std::shared_ptr<SceneLoadOperation> SceneManager::Request(int buildIndex, bool async) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Debug::LogError("LoadScene: build index " + std::to_string(buildIndex) + " is not in the build list");
    return nullptr;
  }
  // One entry per build index: a repeated request gets the operation already queued, and that
  // entry keeps the mode, synchronous or async, of the first request.
  for (const auto& pending : queue_) {
    if (pending->buildIndex == buildIndex) return pending->op;  // already on its way
  }
  auto load = std::make_shared<PendingSceneLoad>();
  load->buildIndex = buildIndex;
  load->async = async;
  load->op = std::make_shared<SceneLoadOperation>();
  load->op->buildIndex_ = buildIndex;
  if (async) {
    const std::string full = AssetDatabase::root() + "/" + buildList_[static_cast<std::size_t>(buildIndex)].path;
    // The job captures this pointer by value, so the result outlives the queue entry if the
    // manager goes first. Until job_ has completed the worker may be writing to it, which is why
    // FrameStart checks the job before Finish reads the file.
    auto file = std::make_shared<AssetDatabase::FileText>();
    load->file = file;
    // The clips and other files the scene names are prepared here too, off the main thread.
    load->op->job_ = pool_->Run([file, full, root = AssetDatabase::root()] {
      *file = AssetDatabase::ReadFileText(full);
      // After a failed parse there is nothing to prefetch; Finish reports the error later, on the
      // main thread.
      if (file->json) PrefetchReferencedAssets(*file->json, root);
    });
  }
  queue_.push_back(load);
  return load->op;
}

void SceneManager::FrameStart() {
  // Loads asked for during these activations (from a wake) wait for the next frame start.
  std::size_t ready = queue_.size();
  while (ready-- > 0 && !queue_.empty()) {
    std::shared_ptr<PendingSceneLoad> front = queue_.front();
    // Strictly first in, first out: an entry that is not ready also holds back those behind it. If
    // async scene 3 waits for permission and LoadScene(1) follows, scene 1 loads only after scene
    // 3 has been activated.
    if (front->async && (!front->op->job_.IsCompleted() || !front->op->allowActivation_)) break;
    // Removed before Finish, since wake callbacks in there may request scenes: the same index can
    // then be queued again instead of matching this entry. The local pointer keeps the entry alive
    // meanwhile.
    queue_.erase(queue_.begin());
    Finish(*front);
  }
}

void SceneManager::Finish(PendingSceneLoad& load) {
  const BuildScene& entry = buildList_[static_cast<std::size_t>(load.buildIndex)];
  if (!AssetDatabase::IsSafePath(entry.path)) {
    load.op->error_ = "'" + entry.path + "' is not a path inside the assets folder";
  } else {
    // Only an async load arrives with its file; a synchronous one is read and parsed here,
    // blocking the frame.
    if (!load.file) {
      load.file = std::make_shared<AssetDatabase::FileText>(
          AssetDatabase::ReadFileText(AssetDatabase::root() + "/" + entry.path));
    }
    const AssetDatabase::FileText& file = *load.file;
    if (!file.found) {
      load.op->error_ = entry.path + ": not found";
    } else {
      // A null document stands for a failed parse, and Activate then builds its message from
      // parseError. An empty result means success.
      load.op->error_ = Activate(runtime_, file.json ? &*file.json : nullptr, file.parseError, entry.path,
                                 entry.name, load.buildIndex);
    }
  }
  // Set on failure too, and before sceneLoaded is raised, so listeners already see the operation
  // as done.
  load.op->done_ = true;
  if (!load.op->error_.empty()) {
    Debug::LogError("Scene load failed: " + load.op->error_);
    return;
  }
  sceneLoaded.Invoke(runtime_.activeScene());
}

// Replaces the active scene only once the new one has been built completely; each earlier return
// leaves the old scene active.
std::string SceneManager::Activate(Runtime& runtime, const Json* document, const std::string& parseError,
                                   const std::string& file, const std::string& name, int index) {
  if (document == nullptr) return file + ": " + ShortJsonError(parseError);
  if (!document->is_object() || !document->contains("type") || (*document)["type"] != "Scene") {
    return file + ": field \"type\": expected \"Scene\"";
  }
  Scene& old = runtime.activeScene();
  Scene& fresh = runtime.CreateScene(name, index);
  // The builder places root objects in the active scene, so the new scene has to be active before
  // Build runs.
  runtime.SetActiveScene(fresh);
  SceneBuilder builder(file);
  if (!builder.Build(*document)) {
    // The old scene becomes active again first, so the scene being unloaded is not the active one.
    runtime.SetActiveScene(old);
    runtime.UnloadScene(fresh);  // nothing woke: no callbacks run
    return builder.error();
  }
  // The old scene goes before the new objects wake, so its teardown callbacks never run among the
  // new scene's wake callbacks.
  runtime.UnloadScene(old);
  builder.Activate();
  Time::MarkLevelLoaded();
  return {};
}

std::string SceneManager::LoadSceneFileNow(const std::string& filePath, std::string sceneName, int buildIndex) {
  const AssetDatabase::FileText file = AssetDatabase::ReadFileText(filePath);
  if (!file.found) return filePath + ": not found";
  std::string error = Activate(Runtime::Current(), file.json ? &*file.json : nullptr, file.parseError, filePath,
                               std::move(sceneName), buildIndex);
  // This function needs only a Runtime, so the event is raised just when a manager exists.
  if (error.empty() && Exists()) Current().sceneLoaded.Invoke(Runtime::Current().activeScene());
  return error;
}

}  // namespace engine
