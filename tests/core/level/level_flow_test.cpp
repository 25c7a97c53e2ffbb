#include <gtest/gtest.h>

#include <filesystem>

#include "core/game/game.h"
#include "core/game/overlay_gui.h"
#include "core/level/level_manager.h"
#include "core/level/loading_screen.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/scene.h"
#include "engine/platform/input.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "kits/audio/music_player.h"
#include "kits/touch/simply_touch.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

std::vector<std::string>* gHooks = nullptr;

class RecordingRoom : public Room {
  ENGINE_OBJECT(RecordingRoom, Room)
 public:
  void OnRoomExit() override {
    Room::OnRoomExit();
    Add("exit");
  }
  void UpdateSaveData() override { Add("save"); }
  void OnRoomLeave() override { Add("leave"); }
  void LoadData() override { Add("load"); }
  void OnDestroy() override {
    Add("destroyed");
    Room::OnDestroy();
  }

 private:
  void Add(const char* what) {
    if (gHooks != nullptr) gHooks->push_back(_currentLevel != nullptr ? _currentLevel->levelName + ":" + what : what);
  }
};

std::string FixtureDir() { return testing_support::SourcePath("tests/core/level/fixtures"); }

class LevelFlowTest : public ::testing::Test {
 protected:
  LevelFlowTest() {
    gHooks = &hooks;
    engine::RegisterComponent<RecordingRoom>("RecordingRoom");
    scenes = sandbox.ApplyProjectSettings(runtime);
  }
  ~LevelFlowTest() override {
    runtime.Shutdown();
    scenes.reset();
    gHooks = nullptr;
  }
  void Frame(float dt = 1.0f / 60.0f) { runtime.Frame(dt); }
  // Frames until `done` holds; false after `limit` frames.
  bool RunUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  LevelData* Level(const char* path) { return engine::AssetDatabase::Load<LevelData>(path); }

  testing_support::GameSandbox sandbox{"level", FixtureDir()};  // loads finish on a known frame
  std::vector<std::string> hooks;
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
};

}  // namespace

TEST_F(LevelFlowTest, ATransitionCarriesTheGameToTheNextLevelScene) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  Frame();
  ASSERT_NE(LevelManager::Instance(), nullptr);
  EXPECT_EQ(LevelManager::GetCurrentLevel(), Level("levels/hall.level.json"));
  // The scene starts covered; the first two frames count as zero.
  Frame();
  EXPECT_FLOAT_EQ(LevelManager::Instance()->GetTransitionAmount(), 1.0f);
  ASSERT_TRUE(RunUntil([] { return !LevelManager::Instance()->IsTransitioning(); }));
  EXPECT_EQ(hooks, (std::vector<std::string>{"Hall:load"}));
  auto* music = engine::GameObject::Create("Music")->AddComponent<MusicPlayer>();

  LevelManager::Instance()->LoadLevelWithTransition(Level("levels/passage.level.json"), {}, false);
  LevelManager::Instance()->LoadLevelWithTransition(Level("levels/hall.level.json"), {}, false);  // ignored
  EXPECT_EQ(hooks, (std::vector<std::string>{"Hall:load", "Hall:exit", "Hall:save", "Hall:leave"}));
  EXPECT_TRUE(music->isTransitioningLoopPlaying()) << "hub to corridor plays the door loop";
  EXPECT_FALSE(SimplyTouch::Instance()->IsRunning()) << "touch is off during the transition";
  EXPECT_TRUE(std::filesystem::exists(sandbox.dataDir() / "data" / "application" / "application.data")) << "saved before leaving";

  // A long frame advances the fade by 1/30 s only: 0.4 s fade = 12 frames of 0.2 s.
  for (int i = 0; i < 11; ++i) Frame(0.2f);
  EXPECT_NEAR(LevelManager::Instance()->GetTransitionAmount(), 11.0f / 12.0f, 1e-4f);
  ASSERT_NE(LoadingScreen::Instance(), nullptr);
  ASSERT_TRUE(RunUntil([] { return LoadingScreen::Instance()->IsActive(); }, 3)) << "the loading screen covers the load";

  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().buildIndex() == 1; }));
  EXPECT_EQ(hooks.back(), "Hall:destroyed") << "the old room is gone before the new one starts";
  EXPECT_FALSE(LoadingScreen::Instance()->IsActive()) << "activation waits for the loading screen";
  EXPECT_EQ(LevelManager::GetCurrentLevel(), Level("levels/passage.level.json"));
  EXPECT_EQ(LevelManager::GetPreviousLevel(), Level("levels/hall.level.json"));
  ASSERT_TRUE(RunUntil([] { return LevelManager::Instance() != nullptr && !LevelManager::Instance()->IsTransitioning(); }));
  EXPECT_TRUE(SimplyTouch::Instance()->IsRunning());
  EXPECT_FALSE(music->isTransitioningLoopPlaying()) << "the loop stops when the fade in ends";
  EXPECT_EQ(hooks.back(), "Passage:load");
}

// Sets a special transition time in its start, as the lobby and the title do in their setup.
class EarlySetter : public engine::Behaviour {
  ENGINE_OBJECT(EarlySetter, engine::Behaviour)
 protected:
  void Start() override { LevelManager::Instance()->SetSpecialTransitionTime(2.0f); }
};

TEST_F(LevelFlowTest, ASpecialTransitionTimeSetBeforeTheManagerStartsSurvivesIt) {
  runtime.SetExecutionOrder("EarlySetter", -150);  // starts before the level manager
  LevelData* hall = Level("levels/hall.level.json");
  auto* manager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  manager->levels = {hall};
  LevelManager::ResetForTests();
  engine::GameObject::Create("Setter")->AddComponent<EarlySetter>();
  Frame();  // both start; the manager's start would overwrite the special time
  Frame();
  Frame();
  // A scene outside the level table fades in at once (no held frames): three steps of
  // 1/60 s over the special 2 s, not over the default 0.4 s.
  EXPECT_NEAR(manager->GetTransitionAmount(), 1.0f - 3.0f * (1.0f / 60.0f) / 2.0f, 1e-4f);
}

TEST_F(LevelFlowTest, NoneLevelAndBackKeyWithoutAPreviousLevelDoNothing) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  ASSERT_TRUE(RunUntil([] { return LevelManager::Instance() && !LevelManager::Instance()->IsTransitioning(); }));
  LevelManager::Instance()->LoadLevelWithTransition(nullptr, {}, false);
  EXPECT_FALSE(LevelManager::Instance()->IsPreparingToLoadLevel());
  engine::Input::QueueKey(engine::KeyCode::Escape, true);
  Frame();
  EXPECT_FALSE(LevelManager::Instance()->IsPreparingToLoadLevel()) << "the hall names no previous level";
}

TEST(DoorTransitionLoop, PlaysBetweenHubsAndCorridorsAndFastTowardsTheTitle) {
  using T = LevelType;
  struct Case {
    T from, to;
    bool plays, fast;
  } cases[] = {{T::Corridor, T::Hub, true, false},         {T::Hub, T::StartScreen, true, true},
               {T::Hub, T::Corridor, true, false},         {T::Corridor, T::Corridor, true, false},
               {T::Corridor, T::MonsterRoom, false, false}, {T::MonsterRoom, T::Corridor, false, false},
               {T::MonsterRoom, T::Hub, false, false},     {T::StartScreen, T::Hub, false, false}};
  for (const Case& c : cases) {
    bool fast = false;
    EXPECT_EQ(LevelManager::PlaysDoorTransitionLoop(c.from, c.to, &fast), c.plays)
        << static_cast<int>(c.from) << "->" << static_cast<int>(c.to);
    if (c.plays) {
      EXPECT_EQ(fast, c.fast);
    }
  }
}
