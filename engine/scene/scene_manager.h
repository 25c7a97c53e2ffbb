#pragma once
// Scene loading by build list, as a frame-start system. One SceneManager at a time; make it
// after the Runtime (it adds itself as a system) and before loading anything.
//
//  - LoadScene(name | index): deferred to the next frame start. A second request for a scene
//    already pending is dropped.
//  - LoadSceneAsync(index): the file is read and parsed on a worker while frames go on, and
//    the files it names are prepared there too (sound clips decoded; see asset_prefetch.h);
//    progress rises to exactly 0.9f and holds there while allowSceneActivation is false;
//    activation happens at the first frame start after it is allowed and the parse is done;
//    then progress is 1 and isDone true.
//  - Activation: the new scene is built with its objects held inactive (a broken file leaves
//    the old scene running and logs one error); then the old scene is torn down (disable and
//    destroy callbacks, children before parents, last root first), the new scene becomes the
//    active one, every object wakes and is enabled (execution order, then file order) before
//    any Start, the level clock restarts and sceneLoaded is raised. Objects kept with
//    Runtime::DontDestroyOnLoad live on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/loop/async_operation.h"
#include "engine/loop/system.h"
#include "engine/platform/json_fwd.h"
#include "engine/platform/job_handle.h"
#include "engine/scene/project_settings.h"

namespace engine {

class Runtime;
class Scene;
struct PendingSceneLoad;
class WorkerPool;

class SceneLoadOperation : public AsyncOperation {
 public:
  bool isDone() const override { return done_; }
  // 0 while reading, 0.9 once parsed (held there until activation), 1 when done.
  float progress() const override;
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  // Set when the load failed (isDone is then true and the old scene still runs).
  const std::string& error() const { return error_; }
  int buildIndex() const { return buildIndex_; }

 private:
  friend class SceneManager;
  int buildIndex_ = -1;
  JobHandle job_;
  bool done_ = false;
  bool allowActivation_ = true;
  std::string error_;
};

class SceneManager : public EngineSystem {
 public:
  // Loads from `buildList`; parsing runs on `pool` (the shared pool when null).
  SceneManager(Runtime& runtime, std::vector<BuildScene> buildList, WorkerPool* pool = nullptr);
  ~SceneManager() override;
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  static SceneManager& Current();
  static bool Exists();

  // False (error logged) for a name or index not in the build list.
  static bool LoadScene(std::string_view name);
  static bool LoadScene(int buildIndex);
  // Null (error logged) for an index not in the build list. A pending load of the same scene
  // returns that load's operation.
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
  static const std::vector<BuildScene>& buildList();

  // Builds a scene file now (not through the build list): the command line's --scene. The file
  // path is used as given; asset paths inside it are relative to the assets root. Returns ""
  // or the first error; on error the current scene is untouched.
  static std::string LoadSceneFileNow(const std::string& filePath, std::string sceneName, int buildIndex = -1);

  // Raised after activation with the new active scene.
  Event<Scene&> sceneLoaded;

  void FrameStart() override;

 private:
  std::shared_ptr<SceneLoadOperation> Request(int buildIndex, bool async);
  void Finish(PendingSceneLoad& load);
  // Builds the parsed document as the new active scene; "" or the first error.
  static std::string Activate(Runtime& runtime, const Json* document, const std::string& parseError,
                              const std::string& file, const std::string& name, int index);

  Runtime& runtime_;
  std::vector<BuildScene> buildList_;
  WorkerPool* pool_;
  std::vector<std::shared_ptr<PendingSceneLoad>> queue_;
};

}  // namespace engine
