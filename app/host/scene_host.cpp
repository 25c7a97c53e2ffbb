/*
 * Prepares a Runtime to run scenes, in one of two ways. LoadSceneFile builds one scene file at
 * once, while BootBuildList requests a scene by its index and leaves the loading to the frames.
 * Both set the asset root first, then apply the project settings, then replace the scene manager,
 * since each step uses the one before. The render system is made once and kept across loads.
 */
#include "app/host/scene_host.h"

#include <filesystem>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/platform/files.h"
#include "engine/render/render_system.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_manager.h"

namespace app {
namespace {

// Counts the object itself plus its whole subtree, so a leaf gives 1 and a parent of two leaves
// gives 3.
int CountObjects(const engine::GameObject& g) {
  int n = 1;
  for (const auto& child : g.children()) n += CountObjects(*child);
  return n;
}

}  // namespace

// Types are registered by app::GameProcess, which every run starts through.
SceneHost::SceneHost(engine::Runtime& runtime) : runtime_(runtime) {
  render_ = std::make_unique<engine::RenderSystem>(runtime_);
}

SceneHost::~SceneHost() = default;

std::string SceneHost::AssetsRootFor(const std::string& scenePath, const std::string& fallback) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(scenePath, ec).lexically_normal().parent_path();
  // For /game/assets/scenes/a.scene.json the walk tries "scenes", then returns /game/assets. The
  // root check ends the loop, because the parent of a root is that root again.
  for (; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    if (p.filename() == "assets") return p.string();
  }
  return fallback;
}

std::string SceneHost::LoadSceneFile(const std::string& path, const std::string& assetsDir,
                                     const std::string& fallbackAssetsDir) {
  engine::AssetDatabase::SetRoot(assetsDir.empty() ? AssetsRootFor(path, fallbackAssetsDir) : assetsDir);
  engine::ProjectSettings settings;
  const std::string settingsPath = engine::AssetDatabase::root() + "/project_settings.json";
  // A missing settings file is accepted here and the default settings are applied; one that exists
  // but fails to load stops the scene load.
  if (engine::Files::Exists(settingsPath)) {
    std::string error;
    auto loaded = engine::ProjectSettings::Load(settingsPath, &error);
    if (!loaded) return error;
    settings = std::move(*loaded);
  }
  settings.Apply(runtime_);
  scenes_.reset();  // one scene manager at a time
  // Without the reset above, the new manager would be constructed before the assignment destroyed
  // the old one.
  scenes_ = std::make_unique<engine::SceneManager>(runtime_, settings.buildScenes);
  std::string name = std::filesystem::path(path).filename().string();
  // Cuts at the first dot, so "hall.scene.json" becomes "hall"; a name without a dot is kept
  // whole.
  name = name.substr(0, name.find('.'));
  const std::string error =
      engine::SceneManager::LoadSceneFileNow(path, name, settings.BuildIndexOf(name));
  if (!error.empty()) return error;
  int objects = 0;
  for (const engine::GameObject* root : runtime_.activeScene().GetRootGameObjects()) objects += CountObjects(*root);
  engine::Debug::Log("loaded scene '" + name + "' from " + path + ": " + std::to_string(objects) + " objects");
  return {};
}

std::string SceneHost::BootBuildList(const std::string& assetsDir, int buildIndex) {
  engine::AssetDatabase::SetRoot(assetsDir);
  std::string error;
  auto settings = engine::ProjectSettings::Load(assetsDir + "/project_settings.json", &error);
  if (!settings) return error;
  settings->Apply(runtime_);
  // The negative test comes first, as the cast would turn -1 into a huge index. With 3 scenes, 3
  // is refused and the message says 0 to 2.
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= settings->buildScenes.size()) {
    return "level " + std::to_string(buildIndex) + " is not in the build list (0 to " +
           std::to_string(static_cast<int>(settings->buildScenes.size()) - 1) + ")";
  }
  scenes_.reset();  // one scene manager at a time
  scenes_ = std::make_unique<engine::SceneManager>(runtime_, settings->buildScenes);
  engine::SceneManager::LoadScene(buildIndex);
  return {};
}

}  // namespace app
