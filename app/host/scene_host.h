#pragma once
// Runs a scene file, or the game from its build list: the scene and render systems, the project
// settings of the assets folder. The types come registered from app::GameProcess.
#include <memory>
#include <string>

namespace engine {
class RenderSystem;
class Runtime;
class SceneManager;
}  // namespace engine

namespace app {

class SceneHost {
 public:
  explicit SceneHost(engine::Runtime& runtime);
  ~SceneHost();
  SceneHost(const SceneHost&) = delete;
  SceneHost& operator=(const SceneHost&) = delete;

  // Uses `assetsDir` when given, else the assets folder that holds the file (the nearest
  // ancestor named "assets", else `fallbackAssetsDir`), applies its "project_settings.json"
  // when there is one and builds the scene. Returns "" or a one-line error naming the file and
  // the place in it.
  std::string LoadSceneFile(const std::string& path, const std::string& assetsDir,
                            const std::string& fallbackAssetsDir);

  // The nearest ancestor of a scene file named "assets", else `fallback`.
  static std::string AssetsRootFor(const std::string& scenePath, const std::string& fallback);

  // Starts the game: the build list of `assetsDir`'s project settings, and the scene of
  // `buildIndex` loaded at the first frame. Returns "" or a one-line error.
  std::string BootBuildList(const std::string& assetsDir, int buildIndex);

  engine::RenderSystem* renderSystem() const { return render_.get(); }

 private:
  engine::Runtime& runtime_;
  std::unique_ptr<engine::SceneManager> scenes_;
  std::unique_ptr<engine::RenderSystem> render_;
};

}  // namespace app
