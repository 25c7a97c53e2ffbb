#pragma once
// What every test that runs scenes sets up and puts back, through the program's own start-up
// (app::GameProcess): every process-wide service and class-wide game value at its start-up
// state, background jobs run inline (a load finishes on a known frame), every type registered,
// a known screen, a recording host, a private data folder for the save file and settings, and the asset root.
// Declare it before the runtime in a fixture, so it is torn down after the runtime.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/host/game_process.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/platform/recording_host.h"
#include "engine/platform/screen.h"
#include "engine/platform/touch_script.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_manager.h"

namespace testing_support {

// A path inside the source tree.
inline std::string SourcePath(const std::string& relative) {
  const char* root = std::getenv("ZANTHE_SOURCE_DIR");
  return std::string(root != nullptr ? root : ZANTHE_SOURCE_DIR) + "/" + relative;
}

inline std::string AssetsDir() { return SourcePath("assets"); }

// A new folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("zanthe-" + name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder for " << name;
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class GameSandbox {
 public:
  // `name` keeps parallel test programs out of each other's data folders. An empty `assetRoot`
  // leaves the root as it is (assets are cached by path for the whole process).
  explicit GameSandbox(const std::string& name, const std::string& assetRoot = AssetsDir(),
                       int screenWidth = engine::Screen::kDesktopWidth,
                       int screenHeight = engine::Screen::kDesktopHeight)
      : dataDir_(name), process_({.inlineJobs = true}) {
    engine::Screen::SetSize(screenWidth, screenHeight, 0.0f);
    std::string error;
    if (!process_.UseDataFolder(dataDir_.path().string(), &error)) ADD_FAILURE() << error;
    if (!assetRoot.empty()) engine::AssetDatabase::SetRoot(assetRoot);
    assetRoot_ = assetRoot.empty() ? engine::AssetDatabase::root() : assetRoot;
  }
  GameSandbox(const GameSandbox&) = delete;
  GameSandbox& operator=(const GameSandbox&) = delete;

  // The host the game talks to, as the program's desktop host stands in for the phone's: it
  // records every call (analytics events among them).
  engine::RecordingHost& host() { return host_; }

  // Holds "data" (the save file) and "settings.json", as the program's data folder does.
  const std::filesystem::path& dataDir() const { return dataDir_.path(); }

  // The root's project settings applied to `runtime`, and a scene manager over its build list.
  std::unique_ptr<engine::SceneManager> ApplyProjectSettings(engine::Runtime& runtime) const {
    std::string error;
    auto settings = engine::ProjectSettings::Load(assetRoot_ + "/project_settings.json", &error);
    if (!settings) {
      ADD_FAILURE() << error;
      return std::make_unique<engine::SceneManager>(runtime, std::vector<engine::BuildScene>{});
    }
    settings->Apply(runtime);
    return std::make_unique<engine::SceneManager>(runtime, settings->buildScenes);
  }

 private:
  ScratchFolder dataDir_;  // first made, last gone: the settings are written to it as the process ends
  app::GameProcess process_;
  std::string assetRoot_;
  engine::RecordingHost host_;
  engine::ScopedHost installedHost_{host_};
};

// Queues a touch script from a file.
inline ::testing::AssertionResult PlayTouchScript(const std::string& path) {
  std::string why;
  auto script = engine::TouchScript::Load(path, &why);
  if (!script) return ::testing::AssertionFailure() << path << ": " << why;
  engine::Input::PlayScript(std::move(*script));
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
