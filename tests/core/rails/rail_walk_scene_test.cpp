// The rail-walk demo: the scene file and its touch script walk the player onto the second rail.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/rails/movement_controller_rail.h"
#include "core/rails/rail.h"
#include "core/register_types.h"
#include "core/save/application_data_manager.h"
#include "core/level/level_manager.h"
#include "engine/loop/runtime.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/platform/touch_script.h"
#include "engine/platform/worker_pool.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"

using namespace zanthe;

TEST(RailWalkScene, TheScriptedDragWalksOntoTheSecondRail) {
  engine::WorkerPool inlineJobs{0};
  engine::WorkerPool::UseAsShared(&inlineJobs);
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("zanthe-rail-walk-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir);
  engine::Application::SetPersistentDataPath(dataDir.string());
  engine::PlayerPrefs::SetStoragePath((dataDir / "settings.json").string());
  engine::Input::Reset();
  engine::Screen::SetSize(1920, 1080, 0);
  LevelManager::ResetForTests();
  {
    engine::Runtime runtime;
    RegisterCoreTypes();
    const std::string assets = std::string(ZANTHE_SOURCE_DIR) + "/assets";
    engine::AssetDatabase::SetRoot(assets);
    ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(assets + "/scenes/rail_walk.scene.json", "rail_walk"), "");
    std::string error;
    auto script = engine::TouchScript::Load(assets + "/scripts/rail_walk.touches", &error);
    ASSERT_TRUE(script.has_value()) << error;
    const float duration = script->duration();
    engine::Input::PlayScript(std::move(*script));

    auto walks = runtime.FindObjectsOfType<MovementControllerRail>();
    ASSERT_EQ(walks.size(), 1u);
    MovementControllerRail* walk = walks[0];
    Rail* first = runtime.FindGameObject("Rail A")->GetComponent<Rail>();
    Rail* second = runtime.FindGameObject("Rail B")->GetComponent<Rail>();
    bool walkedTheFirst = false;
    for (int frame = 0; frame * (1.0f / 60.0f) < duration + 1.0f; ++frame) {
      runtime.Frame(1.0f / 60.0f);
      if (walk->railMovementInfo().rail == first && walk->railMovementInfo().position.x > 8.0f) walkedTheFirst = true;
    }
    EXPECT_FALSE(walk->IsIdle());
    EXPECT_TRUE(walkedTheFirst);
    EXPECT_EQ(walk->railMovementInfo().rail, second);
    EXPECT_GT(walk->GetPlayerSplineTime(), 0.0f);
    runtime.Shutdown();
  }
  engine::Input::Reset();
  ApplicationDataManager::ReleaseInstance();
  LevelManager::ResetForTests();
  engine::WorkerPool::UseAsShared(nullptr);
  std::filesystem::remove_all(dataDir);
}
