#pragma once
// A fixture that runs the game's levels by build index through the level manager, as the program
// does, stepping frames at a fixed 60 Hz.
#include <gtest/gtest.h>

#include <memory>

#include "app/host/game_types.h"
#include "core/level/level_manager.h"
#include "engine/loop/runtime.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/game_sandbox.h"

namespace testing_support {

class LevelFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr int kLobby = 2;
  static constexpr int kElevator = 9;
  static constexpr int kBasement = 10;

  void SetUp() override {
    zanthe::LevelManager::ResetForTests();
    app::RegisterGameTypes();
    scenes = sandbox.ApplyProjectSettings(runtime);
  }
  void TearDown() override {
    runtime.Shutdown();
    scenes.reset();
    zanthe::LevelManager::ResetForTests();
  }

  void Frames(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) runtime.Frame(kDt);
  }
  // Loads a level by its build index and runs past its fade in.
  void LoadLevel(int index) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(index));
    Frames(1.0f);
  }

  GameSandbox sandbox{"elevator-level"};
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
};

}  // namespace testing_support
