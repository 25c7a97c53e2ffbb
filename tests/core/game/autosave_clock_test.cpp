// The autosave runs on the game clock, so it keeps coming however long the game has run and
// however short its frames are.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game/game.h"
#include "core/save/file_paths.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "tests/support/game_sandbox.h"

namespace {

TEST(AutosaveClockTest, AutosaveStillComesWhenFramesAreTinyNextToTheClock) {
  testing_support::GameSandbox sandbox("autosave-clock");
  engine::Runtime runtime;
  auto* game = engine::GameObject::Create("Game")->AddComponent<zanthe::Game>();
  // To past 2,048 s in the longest frames the loop takes, until the next autosave is near.
  const auto nextSaveIn = [game] {
    return game->_lastSaveTime + zanthe::Game::AUTOMATIC_SAVE_INTERVAL - engine::Time::time();
  };
  while (engine::Time::time() < 2048.0f || nextSaveIn() > 0.5f) runtime.Frame(engine::Time::kMaximumDeltaTime);
  const std::filesystem::path save = zanthe::FilePaths::ApplicationSaveData();
  ASSERT_TRUE(std::filesystem::exists(save)) << "the autosaves so far";
  std::filesystem::remove(save);

  // A second of frames of 0.1 ms: each is shorter than half a float step of the clock there.
  const float before = engine::Time::time();
  for (int i = 0; i < 10000; ++i) runtime.Frame(0.0001f);
  EXPECT_NEAR(engine::Time::time() - before, 1.0f, 0.01f);
  EXPECT_TRUE(std::filesystem::exists(save)) << "the autosave came";
  runtime.Shutdown();
}

}  // namespace
