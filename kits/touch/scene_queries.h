#pragma once
// What the kits ask of the level flow and the game root, which stand above them. The game root
// fills the answers once at start-up; unset, each answers as outside a gameplay scene: no load,
// no transition, the engine's main camera and no player walk.
#include <functional>

namespace engine {
class Camera;
}

namespace zanthe {

class ITouchHandOver;

class SceneQueries {
 public:
  struct Answers {
    std::function<bool()> isSceneLoading;  // a level load is pending or under way
    std::function<bool()> isTransitioning;
    std::function<engine::Camera*()> mainCamera;
    std::function<ITouchHandOver*()> playerWalk;
  };

  static void Set(Answers answers) { answers_ = std::move(answers); }
  static void Reset() { answers_ = {}; }

  static bool IsSceneLoading() { return answers_.isSceneLoading && answers_.isSceneLoading(); }
  static bool IsTransitioning() { return answers_.isTransitioning && answers_.isTransitioning(); }
  static engine::Camera* MainCamera();
  static ITouchHandOver* PlayerWalk() { return answers_.playerWalk ? answers_.playerWalk() : nullptr; }

 private:
  static inline Answers answers_;
};

}  // namespace zanthe
