#pragma once
// Shared by the prop tests: a game root with a player whose walk records the fingers handed to
// it, the square touch scene (camera 10 units before the origin) and a fixed 0.02 s clock.
#include <cmath>
#include <memory>
#include <vector>

#include "core/character/character.h"
#include "core/game/game.h"
#include "core/rails/movement_controller.h"
#include "engine/animation/animation_clip.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/physics3d/box_collider.h"
#include "engine/platform/input.h"
#include "kits/interactibles/simple_animation_interactible.h"
#include "tests/kits/buttons/touch_scene.h"
#include "tests/support/game_sandbox.h"

namespace zanthe::prop_test {

constexpr float kFrame = 0.02f;
constexpr engine::Vector2 kCentre{500, 500};

class FakeWalk : public MovementController {
  ENGINE_OBJECT(FakeWalk, MovementController)
 public:
  std::vector<STTouch*> given;
  void StartTouchFromElsewhere(STTouch* touch) override { given.push_back(touch); }
};

// Records the presses the prop base hands on.
class CountingProp : public SimpleAnimationInteractible {
  ENGINE_OBJECT(CountingProp, SimpleAnimationInteractible)
 public:
  std::vector<STTouch*> started;
  void OnTouchStart(STTouch* touch) override { started.push_back(touch); }
};

// The game root with a player whose walk is `*walk`.
inline Game* MakeGameWithPlayer(FakeWalk** walk) {
  engine::GameObject* player = engine::GameObject::Create("player");
  *walk = player->AddComponent<FakeWalk>();
  player->AddComponent<Character>()->movement = *walk;
  engine::GameObject* root = engine::GameObject::Create("game");
  root->SetActive(false);
  Game* game = root->AddComponent<Game>();
  game->character = player->GetComponent<Character>();
  root->SetActive(true);
  return game;
}

class PropTest : public ::testing::Test {
 public:
  PropTest() {
    engine::Random::InitState(7);
    game = MakeGameWithPlayer(&walk);
    dispatcher = touch_scene::MakeTouchScene();  // after the root: its tick runs before the touches
  }
  ~PropTest() override { runtime.Shutdown(); }

  // An object at the origin with a 4 x 4 hit box (pixels 327 to 673) and a T on it.
  template <class T>
  T* MakeProp(const char* name = "prop") {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 1});
    return g->AddComponent<T>();
  }
  // Lets the dispatcher start and the props set up.
  void Start() { Frames(3); }
  void Frame() { runtime.Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void StepTo(float seconds) {
    while (engine::Time::time() + kFrame * 0.5f < seconds) Frame();
  }
  void Touch(engine::TouchPhase phase, engine::Vector2 at = kCentre, int finger = 0) {
    engine::Input::Queue({finger, phase, {at.x, at.y}});
    Frame();
  }
  void Tap(engine::Vector2 at = kCentre) {
    Touch(engine::TouchPhase::Began, at);
    Touch(engine::TouchPhase::Ended, at);
  }
  engine::AnimationClip* Clip(const char* name, float length) {
    clips_.push_back(std::make_unique<engine::AnimationClip>());
    clips_.back()->SetName(name);
    clips_.back()->SetLength(length);
    return clips_.back().get();
  }

  testing_support::GameSandbox sandbox{"props", "", 1000, 1000};
  engine::Runtime runtime{engine::RuntimeOptions{kFrame}};
  FakeWalk* walk = nullptr;
  Game* game = nullptr;
  SimplyTouch* dispatcher = nullptr;

 private:
  std::vector<std::unique_ptr<engine::AnimationClip>> clips_;
};

}  // namespace zanthe::prop_test
