// The demo room: a swiping camera over two screens, loaded from its scene file and driven by its
// touch script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/camera/camera_target_controller.h"
#include "core/register_types.h"
#include "core/save/application_data_manager.h"
#include "core/save/tracking.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/screen.h"
#include "engine/platform/touch_script.h"
#include "engine/platform/worker_pool.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "input/touch/simply_touch.h"
#include "tests/support/math_expect.h"

using namespace zanthe;

namespace {

std::string SourceDir() {
  const char* root = std::getenv("ZANTHE_SOURCE_DIR");
  return root != nullptr ? root : ZANTHE_SOURCE_DIR;
}

TEST(CameraSwipeScene, TheScriptedSwipeArrivesAtTheSecondScreenWithTouchBackOn) {
  engine::WorkerPool inlineJobs(0);
  engine::WorkerPool::UseAsShared(&inlineJobs);
  const auto dataDir = std::filesystem::temp_directory_path() / ("zanthe-camera-scene-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir);
  engine::Application::SetPersistentDataPath(dataDir.string());
  engine::PlayerPrefs::SetStoragePath((dataDir / "settings.json").string());
  engine::Input::Reset();
  engine::Screen::ResetToDefaults();
  Tracking::ClearSentEvents();
  {
    engine::Runtime runtime;
    RegisterCoreTypes();
    engine::AssetDatabase::SetRoot(SourceDir() + "/assets");
    engine::SceneManager scenes(runtime, {});
    const std::string error =
        engine::SceneManager::LoadSceneFileNow(SourceDir() + "/assets/scenes/camera_swipe.scene.json", "camera_swipe");
    ASSERT_EQ(error, "");
    std::string scriptError;
    auto script = engine::TouchScript::Load(SourceDir() + "/assets/scripts/camera_swipe.touches", &scriptError);
    ASSERT_TRUE(script) << scriptError;
    engine::Input::PlayScript(std::move(*script));

    const auto controllers = runtime.FindObjectsOfType<CameraTargetController>();
    ASSERT_EQ(controllers.size(), 1u);
    CameraTargetController* controller = controllers.front();
    ASSERT_EQ(controller->targets.size(), 2u);
    for (int frame = 0; frame < 3 * 60; ++frame) runtime.Frame(1.0f / 60.0f);

    EXPECT_EQ(controller->GetCurrentTargetIndex(), 1);
    EXPECT_EQ(controller->GetCameraCurrentID(), 1);
    EXPECT_TRUE(controller->CameraTimeIsOne());
    ASSERT_NE(SimplyTouch::Instance(), nullptr);
    EXPECT_TRUE(SimplyTouch::Instance()->IsRunning()) << "touch is back on after the pan";
    testing_support::ExpectNear(controller->transform()->position(),
                                controller->targets[1].transform->position(), 1e-2f);
    EXPECT_EQ(Tracking::ScreenChanges(), std::vector<int>{0});
    runtime.Shutdown();
  }
  engine::Input::Reset();
  ApplicationDataManager::ReleaseInstance();
  engine::PlayerPrefs::SetStoragePath("");
  engine::WorkerPool::UseAsShared(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

}  // namespace
