/*
 * Holds the fixture that the rail-walk tests run in: it builds the scene, plays touches into it
 * and steps it frame by frame at a fixed time. A test calls `Build` first, which creates the
 * objects, wires them together and runs frames until the level fade is over. Then it queues
 * touches and calls `Frame`, because a queued touch takes effect in the frame that follows.
 * Results are read through the stored pointers, which stay null until `Build` has run.
 */
#pragma once
// A corridor scene built in code for the rail-walk tests: scene root, corridor room, touch
// dispatcher, level manager, rail manager, one rail along x and the player looking along +z.
#include <gtest/gtest.h>

#include <string>

#include "core/character/character.h"
#include "core/game/corridor.h"
#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "core/rails/movement_controller_rail.h"
#include "core/rails/rail_manager.h"
#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "kits/touch/simply_touch.h"
#include "tests/core/rails/rail_test_support.h"
#include "tests/support/game_sandbox.h"

namespace rail_test {

class RailWalkTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  RailWalkTest() {
    // The listener captures `this`, so it must be removed before the fixture goes away; the
    // destructor does that.
    logId = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) {
      if (m.type == engine::LogType::Warning) warnings.push_back(m.message);
    });
  }
  ~RailWalkTest() override {
    // The runtime shuts down while the listener still stands, so warnings logged during the
    // teardown still find a live `warnings` list.
    runtime.Shutdown();
    engine::Debug::Unsubscribe(logId);
  }

  // Builds the scene; `corridor` false puts a plain room in charge. Runs until the fade-in ends.
  void Build(engine::Vector3 playerPosition = {2, 0, 0}, bool corridor = true, bool withRail = true) {
    game = engine::GameObject::Create("Game")->AddComponent<zanthe::Game>();
    engine::GameObject* roomObject = engine::GameObject::Create("Room");
    room = corridor ? roomObject->AddComponent<zanthe::Corridor>() : roomObject->AddComponent<zanthe::Room>();
    room->playMusicAutomatically = false;
    game->currentRoom = room;
    touch = engine::GameObject::Create("touch")->AddComponent<zanthe::SimplyTouch>();
    touch->ForceTouchMode = true;
    levels = engine::GameObject::Create("levels")->AddComponent<zanthe::LevelManager>();
    rails = engine::GameObject::Create("rails")->AddComponent<zanthe::RailManager>();
    if (withRail) {
      // The rail is 10 units long at even speed, so spline time is x / 10: the default start at x
      // 2 is time 0.2.
      rail = MakeRail("A", {{0, 0, 0}, {10, 0, 0}});
      AddCameraPoint(*rail, 0.0f, engine::Quaternion::Identity());
    }
    engine::GameObject* playerObject = engine::GameObject::Create("Player");
    playerObject->transform()->SetPosition(playerPosition);
    // The camera is a child of the player, so it moves and turns with the player's transform.
    engine::GameObject* camObject = engine::GameObject::Create("Main Camera", playerObject->transform());
    camObject->SetTag("MainCamera");
    camera = camObject->AddComponent<engine::Camera>();
    walk = playerObject->AddComponent<zanthe::MovementControllerRail>();
    cameraLook = playerObject->AddComponent<zanthe::CharacterCamera>();
    cameraLook->cam = camera;
    player = playerObject->AddComponent<zanthe::Character>();
    player->movement = walk;
    player->characterCamera = cameraLook;
    game->character = player;
    for (int i = 0; i < 3; ++i) Frame();  // the dispatcher starts after two frames
    while (levels->IsTransitioning()) Frame();
  }

  void Frame() { runtime.Frame(kDt); }
  void Touch(int finger, engine::TouchPhase phase, float x, float y) { engine::Input::Queue({finger, phase, {x, y}}); }
  // A finger put down, then moved by (dx, dy) pixels every frame for `frames` frames.
  void Drag(int finger, float x, float y, float dx, float dy, int frames, bool release = true) {
    // Positions are absolute, counted from the start point: `Drag(0, 500, 500, -10, 0, 30)` ends
    // at x 200. The drag takes `frames` + 1 frames, and one more when the finger is released.
    Touch(finger, engine::TouchPhase::Began, x, y);
    Frame();
    for (int i = 1; i <= frames; ++i) {
      Touch(finger, engine::TouchPhase::Moved, x + dx * i, y + dy * i);
      Frame();
    }
    if (release) {
      Touch(finger, engine::TouchPhase::Ended, x + dx * frames, y + dy * frames);
      Frame();
    }
  }
  // This reads the pose on the rail, not the player's transform, which eases after it and can lag
  // behind.
  float RailX() const { return walk->railMovementInfo().position.x; }

  // Members are built in this order and destroyed in reverse, so the sandbox exists before the
  // runtime and outlives it.
  testing_support::GameSandbox sandbox{"rails", "", 1000, 1000};
  engine::Runtime runtime;
  engine::Debug::ListenerId logId = 0;
  std::vector<std::string> warnings;
  zanthe::Game* game = nullptr;
  zanthe::Room* room = nullptr;
  zanthe::SimplyTouch* touch = nullptr;
  zanthe::LevelManager* levels = nullptr;
  zanthe::RailManager* rails = nullptr;
  zanthe::Rail* rail = nullptr;
  engine::Camera* camera = nullptr;
  zanthe::MovementControllerRail* walk = nullptr;
  zanthe::CharacterCamera* cameraLook = nullptr;
  zanthe::Character* player = nullptr;
};

}  // namespace rail_test
