#include "core/game/game_wiring.h"

#include "core/character/character.h"
#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "engine/render/camera.h"
#include "kits/touch/scene_queries.h"

namespace zanthe {

void WireKitsToGame() {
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
