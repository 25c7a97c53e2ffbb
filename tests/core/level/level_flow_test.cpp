#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <mutex>

#include "core/game/game.h"
#include "core/game/overlay_gui.h"
#include "core/game/scene_gui.h"
#include "core/level/level_manager.h"
#include "core/level/loading_screen.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/scene.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "kits/audio/music_player.h"
#include "kits/touch/simply_touch.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;
using engine::TouchPhase;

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

// A room that draws its own overlay in a scene without a scene interface, as the title room.
class OverlayRoom : public Room {
  ENGINE_OBJECT(OverlayRoom, Room)
 public:
  engine::Handle<OverlayGUI> overlayGui;
  template <class V>
  void Visit(V& v) {
    Room::Visit(v);
    v("overlayGui", overlayGui);
  }
  OverlayGUI* OwnOverlay() const override { return overlayGui.Get(); }
};

std::string FixtureDir() { return testing_support::SourcePath("tests/core/level/fixtures"); }

class LevelFlowTest : public ::testing::Test {
 protected:
  LevelFlowTest() {
    gHooks = &hooks;
    engine::RegisterComponent<RecordingRoom>("RecordingRoom");
    engine::RegisterComponent<OverlayRoom>("OverlayRoom");
    scenes = sandbox.ApplyProjectSettings(runtime);
    logId = engine::Debug::SubscribeThreaded([this](const engine::LogMessage& m) {
      std::lock_guard lock(logMutex);
      if (m.type == engine::LogType::Error) errors.push_back(m.message);
    });
  }
  ~LevelFlowTest() override {
    engine::Debug::Unsubscribe(logId);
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
  static bool Settled() { return LevelManager::Instance() != nullptr && !LevelManager::Instance()->IsTransitioning(); }
  LevelData* Level(const char* path) { return engine::AssetDatabase::Load<LevelData>(path); }
  // The hall, then the passage through a transition: the passage is current, the hall previous.
  void EnterThePassage() {
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    ASSERT_TRUE(RunUntil(Settled));
    LevelManager::Instance()->LoadLevelWithTransition(Level("levels/passage.level.json"), {}, false);
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().buildIndex() == 1; }));
    ASSERT_TRUE(RunUntil(Settled));
    ASSERT_EQ(LevelManager::GetCurrentLevel(), Level("levels/passage.level.json"));
  }
  void Touch(int finger, TouchPhase phase, float x, float y) { engine::Input::Queue({finger, phase, {x, y}}); }
  // One finger down at the first point, through the others, up at the last; a frame each.
  void Stroke(int finger, std::initializer_list<engine::Vector2> points) {
    std::size_t i = 0;
    for (const engine::Vector2& p : points) {
      const TouchPhase phase = i == 0 ? TouchPhase::Began : i + 1 == points.size() ? TouchPhase::Ended : TouchPhase::Moved;
      Touch(finger, phase, p.x, p.y);
      Frame();
      ++i;
    }
  }
  // The passage's back button sits in the middle of the screen.
  const engine::Vector2 kButton{engine::Screen::kDesktopWidth / 2.0f, engine::Screen::kDesktopHeight / 2.0f};
  const engine::Vector2 kAway{40, 40};
  template <class T>
  T* FindOne() const {
    const auto all = runtime.FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
  }
  std::vector<std::string> Errors() {
    std::lock_guard lock(logMutex);
    return errors;
  }

  testing_support::GameSandbox sandbox{"level", FixtureDir()};  // loads finish on a known frame
  std::vector<std::string> hooks;
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
  std::mutex logMutex;
  std::vector<std::string> errors;
  engine::Debug::ListenerId logId = 0;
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
 public:
  explicit EarlySetter(float t) : time(t) {}
  float time;

 protected:
  void Start() override { LevelManager::Instance()->SetSpecialTransitionTime(time); }
};

TEST_F(LevelFlowTest, ASpecialTransitionTimeSetBeforeTheManagerStartsSurvivesIt) {
  runtime.SetExecutionOrder("EarlySetter", -150);  // starts before the level manager
  LevelData* hall = Level("levels/hall.level.json");
  // A scene outside the level table fades in at once (no held frames): three steps of 1/60 s
  // over the special time, not over the default 0.4 s; a special 0 is a cut.
  struct Case {
    float special, alphaAfterThreeFrames;
  } cases[] = {{2.0f, 1.0f - 3.0f * (1.0f / 60.0f) / 2.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.special);
    auto* manager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    manager->levels = {hall};
    LevelManager::ResetForTests();
    auto* setter = engine::GameObject::Create("Setter")->AddComponent<EarlySetter>(c.special);
    Frame();  // both start; the manager's start would overwrite the special time
    Frame();
    Frame();
    EXPECT_NEAR(manager->GetTransitionAmount(), c.alphaAfterThreeFrames, 1e-4f);
    engine::Object::Destroy(manager->gameObject());
    engine::Object::Destroy(setter->gameObject());
    Frame();
  }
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

// A level whose scene is not in the build list, whose file is missing, or whose file does not
// parse: the passage stays the current level and the game goes on in it.
class UnreachableLevelTest : public LevelFlowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreachableLevelTest, KeepsTheOldLevelCurrentAndFadesBackIn) {
  EnterThePassage();
  LevelData* hall = Level("levels/hall.level.json");
  LevelData* passage = Level("levels/passage.level.json");
  LevelData* unreachable = Level(GetParam());
  ASSERT_NE(unreachable, nullptr);
  hooks.clear();

  LevelManager::Instance()->LoadLevelWithTransition(unreachable, {}, false);
  ASSERT_TRUE(RunUntil([] { return !LevelManager::Instance()->IsPreparingToLoadLevel(); }));
  ASSERT_TRUE(RunUntil(Settled, 600)) << "the old scene fades back in";
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(LevelManager::GetCurrentLevel(), passage);
  EXPECT_EQ(LevelManager::GetPreviousLevel(), hall);
  ASSERT_NE(LoadingScreen::Instance(), nullptr);
  EXPECT_FALSE(LoadingScreen::Instance()->IsActive());
  EXPECT_TRUE(SimplyTouch::Instance()->IsRunning());
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "Passage:destroyed"), 0) << "the old room runs on";
  bool named = false;
  for (const std::string& e : Errors()) named = named || e.find("'" + unreachable->levelName + "'") != std::string::npos;
  EXPECT_TRUE(named) << "the journal says which level could not be loaded";

  // The back button still leads to the hall: a tap on it starts the change.
  for (int i = 0; i < 2; ++i) Frame();
  Stroke(0, {kButton, kButton});
  EXPECT_EQ(LevelManager::Instance()->GetLoadingLevelData(), hall);
}

TEST_P(UnreachableLevelTest, TheBackKeyThenLeadsToTheRightLevel) {
  EnterThePassage();
  LevelManager::Instance()->LoadLevelWithTransition(Level(GetParam()), {}, false);
  ASSERT_TRUE(RunUntil([] { return !LevelManager::Instance()->IsPreparingToLoadLevel(); }));
  ASSERT_TRUE(RunUntil(Settled, 600));
  engine::Input::QueueKey(engine::KeyCode::Escape, true);
  Frame();
  engine::Input::QueueKey(engine::KeyCode::Escape, false);
  EXPECT_EQ(LevelManager::Instance()->GetLoadingLevelData(), Level("levels/hall.level.json"))
      << "the passage's connected level, not the unreached level's";
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().buildIndex() == 0; }));
  EXPECT_EQ(LevelManager::GetCurrentLevel(), Level("levels/hall.level.json"));
  EXPECT_EQ(LevelManager::GetPreviousLevel(), Level("levels/passage.level.json"));
}

INSTANTIATE_TEST_SUITE_P(NotInTheBuildListMissingOrBroken, UnreachableLevelTest,
                         ::testing::Values("levels/missing.level.json", "levels/absent.level.json",
                                           "levels/broken.level.json"));

TEST_F(LevelFlowTest, ATransitionTimeOfZeroIsACut) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  ASSERT_TRUE(RunUntil(Settled));
  LevelManager::Instance()->LoadLevelWithTransition(Level("levels/cut.level.json"), {}, false);
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().buildIndex() == 2; }));
  // The two held frames, then the whole fade in at the first real step.
  ASSERT_TRUE(RunUntil(Settled, 3)) << "no fade over the default time";
  EXPECT_EQ(LevelManager::Instance()->GetTransitionAmount(), 0.0f);
  EXPECT_TRUE(SimplyTouch::Instance()->IsRunning());

  // Leaving the cut level: covered at the next frame, with no fade and no NaN.
  LevelManager::Instance()->LoadLevelWithTransition(Level("levels/hall.level.json"), {}, false);
  Frame();
  EXPECT_EQ(LevelManager::Instance()->GetTransitionAmount(), 1.0f);
  EXPECT_TRUE(LevelManager::Instance()->IsLoadingScene());
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene().buildIndex() == 0; }));
}

TEST_F(LevelFlowTest, AZeroTransitionTimeHeldFramesStayCovered) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(2));  // the cut level, first scene of the run
  Frame();
  ASSERT_NE(LevelManager::Instance(), nullptr);
  Frame();
  const float held = LevelManager::Instance()->GetTransitionAmount();
  EXPECT_FALSE(std::isnan(held)) << "a zero step over a zero time is no number";
  EXPECT_EQ(held, 1.0f);
  Frame();
  EXPECT_EQ(LevelManager::Instance()->GetTransitionAmount(), 0.0f);
}

TEST_F(LevelFlowTest, ASceneWithoutASceneInterfaceFadesTheTitleRoomsOverlay) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(5));
  Frame();
  auto* room = FindOne<OverlayRoom>();
  ASSERT_NE(room, nullptr);
  OverlayGUI* overlay = room->overlayGui.Get();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(RunUntil([] { return LevelManager::Instance()->GetTransitionAmount() < 0.5f; }));
  EXPECT_NEAR(overlay->GetAlpha(), LevelManager::Instance()->GetTransitionAmount(), 1e-6f);
  ASSERT_TRUE(RunUntil(Settled));
  EXPECT_EQ(overlay->GetAlpha(), 0.0f);
}

TEST_F(LevelFlowTest, TheBackButtonLoadsThePreviousLevelOnlyWhenReleasedOverIt) {
  EnterThePassage();
  for (int i = 0; i < 2; ++i) Frame();
  auto* gui = FindOne<SceneGUI>();
  ASSERT_NE(gui, nullptr);
  UiAnimationCurveButton* button = gui->backButton.Get();
  ASSERT_NE(button, nullptr);

  // Pressed, dragged away and released there: the button lets go, nothing loads.
  Touch(0, TouchPhase::Began, kButton.x, kButton.y);
  Frame();
  EXPECT_TRUE(button->IsPressed());
  Touch(0, TouchPhase::Moved, kAway.x, kAway.y);
  Frame();
  EXPECT_FALSE(button->onButton) << "away from the button";
  Touch(0, TouchPhase::Ended, kAway.x, kAway.y);
  Frame();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_FALSE(LevelManager::Instance()->IsPreparingToLoadLevel());

  // A touch that starts away never takes the button, even released over it.
  Stroke(1, {kAway, kButton, kButton});
  EXPECT_FALSE(LevelManager::Instance()->IsPreparingToLoadLevel());

  // Pressed, dragged off and back, released over it: the previous level loads.
  Stroke(2, {kButton, kAway, kButton, kButton});
  EXPECT_EQ(LevelManager::Instance()->GetLoadingLevelData(), Level("levels/hall.level.json"));
  EXPECT_TRUE(LevelManager::Instance()->ShouldUseTargetPosition());
}

TEST_F(LevelFlowTest, AHiddenBackButtonLetsGoOfItsFinger) {
  EnterThePassage();
  for (int i = 0; i < 2; ++i) Frame();
  UiAnimationCurveButton* button = FindOne<SceneGUI>()->backButton.Get();
  ASSERT_NE(button, nullptr);
  Touch(0, TouchPhase::Began, kButton.x, kButton.y);
  Frame();
  ASSERT_TRUE(button->IsPressed());
  // The button goes away under the finger, which is lifted: its record goes back to the pool.
  button->gameObject()->SetActive(false);
  Touch(0, TouchPhase::Ended, kButton.x, kButton.y);
  Frame();
  EXPECT_FALSE(button->IsPressed());
  button->gameObject()->SetActive(true);
  // The next finger gets the same record; it starts away from the button and ends on it.
  Stroke(1, {kAway, kButton, kButton});
  EXPECT_FALSE(LevelManager::Instance()->IsPreparingToLoadLevel()) << "the other finger never pressed the button";
}
