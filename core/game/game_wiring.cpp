#include "core/game/game_wiring.h"

#include "core/character/character.h"
#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "core/save/application_data_manager.h"
#include "engine/base/log.h"
#include "engine/object/scene.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "kits/touch/scene_queries.h"

namespace zanthe {
namespace {

// After a wipe of an unreadable save. Asked for while the scene wakes; the scene manager
// carries the load out at the next frame start.
void ReloadActiveScene() {
  if (!engine::SceneManager::Exists()) return;
  const int index = engine::SceneManager::GetActiveScene().buildIndex();
  if (index < 0) {
    engine::Debug::LogWarning("the save was wiped, but this scene is not in the build list and is not loaded again");
    return;
  }
  engine::SceneManager::LoadScene(index);
}

}  // namespace

void WireKitsToGame() {
  ApplicationDataManager::reloadActiveScene = ReloadActiveScene;
  SceneQueries::Answers answers;
  answers.isSceneLoading = [] {
    const LevelManager* levels = LevelManager::Instance();
    return levels != nullptr && levels->IsLoadingScene();
  };
  answers.isTransitioning = [] {
    const LevelManager* levels = LevelManager::Instance();
    return levels != nullptr && levels->IsTransitioning();
  };
  answers.mainCamera = []() -> engine::Camera* {
    const Game* game = Game::Instance();
    return game != nullptr ? game->mainCamera.Get() : nullptr;
  };
  // The player character passes a touch on to its movement, when it has one.
  answers.playerWalk = []() -> ITouchHandOver* {
    const Game* game = Game::Instance();
    return game != nullptr ? game->character.Get() : nullptr;
  };
  SceneQueries::Set(std::move(answers));
}

}  // namespace zanthe
