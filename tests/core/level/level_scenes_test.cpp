// The game's own level scenes through the real build list: each takes the parts every level
// needs from the level template, its back button leads to its connected level, and a scene
// outside the level table is reported once.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/host/game_types.h"
#include "core/game/game.h"
#include "core/game/overlay_gui.h"
#include "core/game/scene_gui.h"
#include "core/level/level_manager.h"
#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/scene.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "kits/audio/simply_audio.h"
#include "kits/touch/simply_touch.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

// The start-up scene plays the intro and holds no level parts.
constexpr int kStartUpScene = 0;
constexpr int kLobby = 2;

class LevelScenesTest : public ::testing::Test {
 protected:
  LevelScenesTest() {
    LevelManager::ResetForTests();
    app::RegisterGameTypes();
    scenes = sandbox.ApplyProjectSettings(runtime);
    logId = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) {
      if (m.type == engine::LogType::Warning) warnings.push_back(m.message);
    });
  }
  ~LevelScenesTest() override {
    engine::Debug::Unsubscribe(logId);
    runtime.Shutdown();
    scenes.reset();
    LevelManager::ResetForTests();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60.0f);
  }
  // Loads a build-list scene as the first of the process would be, and lets it fade in.
  void LoadFresh(int buildIndex) {
    LevelManager::ResetForTests();
    ASSERT_TRUE(engine::SceneManager::LoadScene(buildIndex));
    Frames(70);  // past the longest fade-in: the title's, 1 s
    ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), buildIndex);
  }
  template <class T>
  std::size_t Count() const {
    return runtime.FindObjectsOfType<T>().size();
  }

  testing_support::GameSandbox sandbox{"level-scenes"};
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
  std::vector<std::string> warnings;
  engine::Debug::ListenerId logId = 0;
};

// The scene's own main camera: the root object tagged "MainCamera".
// The camera tagged "MainCamera" at or below `object` (a walkable room carries it on its player).
engine::Camera* TaggedMainCamera(engine::GameObject* object) {
  if (object->tag() == "MainCamera") return object->GetComponent<engine::Camera>();
  for (int i = 0; i < object->transform()->childCount(); ++i) {
    if (engine::Camera* camera = TaggedMainCamera(object->transform()->GetChild(i)->gameObject())) return camera;
  }
  return nullptr;
}

engine::Camera* OwnMainCamera(const engine::Scene& scene) {
  for (engine::GameObject* root : scene.GetRootGameObjects()) {
    if (engine::Camera* camera = TaggedMainCamera(root)) return camera;
  }
  return nullptr;
}

// The component types a scene file writes out itself, not counting what its template instances
// bring.
void CollectOwnTypes(const engine::Json& objects, std::set<std::string>& types) {
  for (const engine::Json& o : objects) {
    if (o.contains("template")) continue;
    for (const engine::Json& c : o.value("components", engine::Json::array())) types.insert(c.value("type", ""));
    CollectOwnTypes(o.value("children", engine::Json::array()), types);
  }
}

std::set<std::string> OwnTypesOfBuildScene(int buildIndex) {
  const std::string path = engine::AssetDatabase::root() + "/" + engine::SceneManager::buildList()[buildIndex].path;
  auto text = engine::Files::ReadText(path);
  auto document = text ? engine::ParseJson(*text) : std::nullopt;
  std::set<std::string> types;
  if (document) CollectOwnTypes((*document)["objects"], types);
  return types;
}

struct UnlistedCase {
  const char* what;
  const char* loadedAs;  // the build-list entry whose index the scene takes, or none
  friend void PrintTo(const UnlistedCase& c, std::ostream* os) { *os << c.what; }
};

int BuildIndexOf(const char* name) {
  const auto& list = engine::SceneManager::buildList();
  for (std::size_t i = 0; name != nullptr && i < list.size(); ++i) {
    if (list[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

TEST_F(LevelScenesTest, EveryLevelSceneTakesTheSharedPartsFromTheTemplate) {
  std::vector<engine::Handle<LevelData>> table;
  std::set<int> levelScenes;
  for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
    SCOPED_TRACE("build index " + std::to_string(i));
    if (i == kStartUpScene) continue;  // it hands over to the title by itself (its own tests)
    LoadFresh(i);
    if (LevelManager::Instance() == nullptr) continue;
    levelScenes.insert(i);
    EXPECT_EQ(Count<Game>(), 1u);
    EXPECT_EQ(Count<LevelManager>(), 1u);
    EXPECT_EQ(Count<SimplyTouch>(), 1u);
    EXPECT_EQ(Count<SimplyAudio>(), 1u);
    EXPECT_EQ(Count<SceneGUI>(), 1u);
    if (table.empty()) table = LevelManager::Instance()->levels;
    EXPECT_EQ(LevelManager::Instance()->levels, table) << "one level table for every scene";
    ASSERT_NE(LevelManager::GetCurrentLevel(), nullptr) << "the scene is in the table";
    EXPECT_EQ(LevelManager::GetCurrentLevel()->levelIndex, i);

    // What the scene overrides points at the scene's own objects.
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->currentRoom);
    EXPECT_EQ(game->currentRoom->transform()->parent(), nullptr) << "the room is the scene's own";
    engine::Camera* camera = OwnMainCamera(engine::SceneManager::GetActiveScene());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(game->mainCamera.Get(), camera);
    EXPECT_EQ(SimplyTouch::Instance()->MainCamera.Get(), camera);
    EXPECT_TRUE(game->guiCamera && game->sceneGui && game->sceneGui->overlayGui) << "the template's own references";
    EXPECT_FALSE(LevelManager::Instance()->IsTransitioning()) << "the scene faded in";
    EXPECT_TRUE(SimplyTouch::Instance()->IsRunning());
    const std::set<std::string> own = OwnTypesOfBuildScene(i);
    for (const char* shared : {"Game", "LevelManager", "SimplyTouch", "SimplyAudio", "SceneGUI"}) {
      EXPECT_EQ(own.count(shared), 0u) << shared << " is the template's, not copied into the scene file";
    }
    EXPECT_EQ(own.count(std::string(game->currentRoom->GetType().name())), 1u) << "the room is the scene's";
  }
  // Every entry sits at its build index, and every level but the start-up scene has a scene
  // with the shared parts.
  std::set<int> listed;
  for (std::size_t p = 0; p < table.size(); ++p) {
    ASSERT_TRUE(table[p]);
    EXPECT_EQ(table[p]->levelIndex, static_cast<int>(p));
    if (table[p]->levelIndex != kStartUpScene) listed.insert(table[p]->levelIndex);
  }
  EXPECT_FALSE(listed.empty());
  EXPECT_EQ(levelScenes, listed);
  EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(LevelScenesTest, EveryBackButtonLeadsToTheConnectedLevel) {
  int walked = 0;
  int withBackButton = 0;  // in the level table, the same in every scene
  for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
    SCOPED_TRACE("build index " + std::to_string(i));
    if (i == kStartUpScene) continue;  // it hands over to the title by itself (its own tests)
    LoadFresh(i);
    if (LevelManager* manager = LevelManager::Instance()) {
      withBackButton = 0;
      for (const auto& l : manager->levels) withBackButton += l->backButtonType == BackButtonType::BackToPreviousLevel;
    }
    LevelData* level = LevelManager::GetCurrentLevel();
    if (level == nullptr || level->backButtonType != BackButtonType::BackToPreviousLevel) continue;
    LevelData* target = level->connectedPreviousLevel.Get();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(testing_support::PlayTouchScript(testing_support::AssetsDir() + "/scripts/back_to_lobby.touches"));
    for (int f = 0; f < 400 && engine::SceneManager::GetActiveScene().buildIndex() != target->levelIndex; ++f) {
      Frames(1);
    }
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), target->levelIndex);
    EXPECT_EQ(LevelManager::GetCurrentLevel(), target);
    EXPECT_EQ(LevelManager::GetPreviousLevel(), level);
    ++walked;
  }
  EXPECT_GT(walked, 0);
  EXPECT_EQ(walked, withBackButton) << "every level with a back button has a scene that walks back";
  EXPECT_EQ(warnings, std::vector<std::string>{});
}

class UnlistedSceneTest : public LevelScenesTest, public ::testing::WithParamInterface<UnlistedCase> {};

TEST_P(UnlistedSceneTest, WarnsOnceAndKeepsTheCurrentLevel) {
  LoadFresh(kLobby);
  LevelData* lobby = LevelManager::GetCurrentLevel();
  ASSERT_NE(lobby, nullptr);
  ASSERT_EQ(warnings, std::vector<std::string>{});

  const int index = BuildIndexOf(GetParam().loadedAs);
  ASSERT_EQ(index < 0, GetParam().loadedAs == nullptr);
  const std::string file = testing_support::SourcePath("tests/core/level/unlisted_room.scene.json");
  ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(file, "unlisted_room", index), "");
  Frames(60);
  ASSERT_EQ(warnings.size(), 1u) << "one warning, not one a frame";
  EXPECT_EQ(warnings[0], "level: the scene 'unlisted_room' (build index " + std::to_string(index) +
                             ") is not in the level table");
  EXPECT_EQ(LevelManager::GetCurrentLevel(), lobby) << "the current level stays as it was";
  ASSERT_NE(LevelManager::Instance(), nullptr);
  EXPECT_FALSE(LevelManager::Instance()->IsTransitioning()) << "the scene still fades in and plays";
}

INSTANTIATE_TEST_SUITE_P(Scenes, UnlistedSceneTest,
                         ::testing::Values(UnlistedCase{"OutsideTheBuildList", nullptr},
                                           // the demo scene is in the build list but is no level
                                           UnlistedCase{"InTheBuildListButNotTheTable", "demo"}),
                         [](const auto& info) { return std::string(info.param.what); });
