// What one sandboxed run leaves behind does not reach the next: the sandbox starts through the
// program's own start-up, which puts every process-wide service and class-wide game value back.
#include <gtest/gtest.h>

#include "core/level/level_manager.h"
#include "core/save/application_data_manager.h"
#include "platform/tracking.h"
#include "engine/loop/runtime.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/screen.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/music_player.h"
#include "kits/touch/scene_queries.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

constexpr int kLobby = 2;

// A run of the lobby that leaves behind everything a run can: its level as the current one, its
// sound bank in use, the save manager, analytics, a stored setting, its own scene-query answers,
// a changed screen, quality and frame rate, and input still queued.
void RunTheLobbyAndLeaveStateBehind() {
  testing_support::GameSandbox sandbox{"leftovers"};
  engine::Runtime runtime;
  auto scenes = sandbox.ApplyProjectSettings(runtime);
  ASSERT_TRUE(engine::SceneManager::LoadScene(kLobby));
  for (int i = 0; i < 5; ++i) runtime.Frame(1.0f / 60.0f);
  ASSERT_NE(LevelManager::GetCurrentLevel(), nullptr);
  ASSERT_NE(SceneAudioHub::current(), nullptr);
  ApplicationDataManager::Instance();
  Tracking::SendEvent("left behind");
  engine::PlayerPrefs::SetInt("music_enabled", 0);
  SceneQueries::Answers loading;
  loading.isSceneLoading = [] { return true; };
  SceneQueries::Set(loading);
  AudioManager::levelLoadingVolume = 0.25f;
  engine::Screen::SetResolution(640, 480, false);
  engine::QualitySettings::SetVSyncCount(0);
  engine::Application::SetTargetFrameRate(30);
  engine::Input::QueueKey(engine::KeyCode::Escape, true);
  runtime.Shutdown();
}

TEST(GameSandbox, StateLeftByOneRunDoesNotReachTheNext) {
  RunTheLobbyAndLeaveStateBehind();
  if (HasFatalFailure()) return;
  EXPECT_EQ(engine::PlayerPrefs::storagePath(), "") << "the run's settings file is let go with it";
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("music_enabled"));

  testing_support::GameSandbox sandbox{"next"};
  engine::Runtime runtime;
  EXPECT_EQ(LevelManager::GetCurrentLevel(), nullptr);
  EXPECT_EQ(LevelManager::GetPreviousLevel(), nullptr);
  EXPECT_EQ(SceneAudioHub::current(), nullptr);
  EXPECT_EQ(AudioHub::generalHub.Get(), nullptr);
  EXPECT_TRUE(Tracking::SentEvents().empty());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("music_enabled"));
  EXPECT_TRUE(MusicPlayer::IsMusicEnabled());
  EXPECT_FALSE(SceneQueries::IsSceneLoading()) << "answered by the game root again, with no level loading";
  EXPECT_EQ(AudioManager::levelLoadingVolume, 1.0f);
  EXPECT_EQ(engine::Screen::width(), engine::Screen::kDesktopWidth);
  EXPECT_EQ(engine::Screen::height(), engine::Screen::kDesktopHeight);
  EXPECT_EQ(engine::QualitySettings::vSyncCount(), 1);
  EXPECT_EQ(engine::Application::targetFrameRate(), -1);
  runtime.Frame(1.0f / 60.0f);
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Escape)) << "no input from the last run";
}

}  // namespace
