#pragma once
// A small top floor for the cube's tests: the game root, the touch dispatcher and a camera
// looking at the table as the room's does, the room with its table top, cube food on two
// plates, and the cube built from its template (with per-test overrides). The cube starts as the
// selector starts it; touches go through the engine's input and frames step a fixed clock.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/host/game_types.h"
#include "core/game/game.h"
#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "rooms/topfloor_puzzles/topfloor_cube.h"
#include "tests/support/game_sandbox.h"

namespace cube_tests {

using namespace zanthe;

class CubeScene : public ::testing::Test {
 protected:
  CubeScene() {
    app::RegisterGameTypes();
    engine::Input::Reset();
    logId_ = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) { log.push_back(m.message); });
  }
  ~CubeScene() override {
    runtime.Shutdown();
    engine::Debug::Unsubscribe(logId_);
  }

  // `overrides` are template overrides of the cube (JSON array members); `extra` adds objects.
  void Load(const std::string& overrides = "", const std::string& extra = "") {
    Build(R"({"id": 100, "name": "Magic Cube Puzzles", "template": "templates/topfloor_cube.template.json",
       "position": [0, 1.03, 6.5], "overrides": [)" + overrides + "]}" + extra);
  }
  // The room with `objects` in place of the cube's template.
  void Build(const std::string& objects) {
    const std::string path = (sandbox.dataDir() / "cube.scene.json").string();
    std::ofstream(path) << R"({"type": "Scene", "objects": [
      {"id": 1, "name": "Game", "components": [{"type": "Game", "currentRoom": {"ref": 20}, "mainCamera": {"ref": 31}}]},
      {"id": 2, "name": "Touch", "components": [{"type": "SimplyTouch", "ForceTouchMode": true, "MainCamera": {"ref": 31}}]},
      {"id": 3, "name": "Camera", "tag": "MainCamera", "position": [0, 1.6, -6], "components": [{"type": "Camera", "id": 31, "fieldOfView": 60}]},
      {"id": 4, "name": "Room", "components": [{"type": "TopFloor", "id": 20, "tableTransform": {"ref": 5},
        "cubeFoodManager": {"ref": 81}, "plateManager": {"ref": 71}, "guiCamera": {"ref": 31}}]},
      {"id": 5, "name": "Table Top", "position": [0, 1.03, 6.5]},
      {"id": 70, "name": "Plates", "components": [{"type": "TopFloorPlateManager", "id": 71,
        "leftTraverlerPlate": {"ref": 72}, "rightTravelerPlate": {"ref": 73}}]},
      {"id": 74, "name": "Plate Left", "position": [-1.6, 1.03, 6.3], "components": [{"type": "TopFloorPlate", "id": 72, "plateTarget": "LeftTraveller"}]},
      {"id": 75, "name": "Plate Right", "position": [1.6, 1.03, 6.3], "components": [{"type": "TopFloorPlate", "id": 73, "plateTarget": "RightTraveller"}]},
      {"id": 80, "name": "Cube Food Manager", "components": [{"type": "TopFloorCubeFoodManager", "id": 81,
        "foodInfos": [{"food": {"ref": 82}, "target": "LeftTraveller"}, {"food": {"ref": 83}, "target": "RightTraveller"}]}]},
      {"id": 84, "name": "Cube Food Left", "position": [-1.6, 1.1, 6.3], "components": [{"type": "TopFloorCubeFood", "id": 82}]},
      {"id": 85, "name": "Cube Food Right", "position": [1.6, 1.1, 6.3], "components": [{"type": "TopFloorCubeFood", "id": 83}]},
      )" + objects + "]}";
    const std::string error = engine::SceneManager::LoadSceneFileNow(path, "cube-test");
    ASSERT_EQ(error, "");
    Frames(3);  // the dispatcher starts two frames after the scene
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  // A press and release on the screen point over `world`, one frame apart.
  void Tap(const engine::Vector3& world, int finger = 0) {
    Press(world, finger);
    Frames(1);
    Release(world, finger);
    Frames(1);
  }
  void Press(const engine::Vector3& world, int finger = 0) { Queue(world, finger, engine::TouchPhase::Began); }
  void Release(const engine::Vector3& world, int finger = 0) { Queue(world, finger, engine::TouchPhase::Ended); }
  void Queue(const engine::Vector3& world, int finger, engine::TouchPhase phase) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    engine::Input::Queue({finger, phase, {s.x, s.y}});
  }

  TopFloorCube* Cube() const {
    for (TopFloorCube* c : runtime.FindObjectsOfType<TopFloorCube>(true)) return c;
    return nullptr;
  }
  template <class T>
  T* Puzzle() const {
    for (T* t : runtime.FindObjectsOfType<T>(true)) return t;
    return nullptr;
  }
  // The cube's steps from step 0, as the selector starts them, then on to step `index`.
  void StartAt(int index) {
    Cube()->StartSequence();
    if (index > 0) Cube()->SetSequenceIndex(index);
    Frames(1);
  }
  int Step() const { return Cube()->GetCurrentSequenceIndex(); }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : log) n += l == line ? 1 : 0;
    return n;
  }
  bool Logged(const std::string& line) const { return Count(line) > 0; }

  static constexpr float kFrame = 1.0f / 60.0f;
  std::vector<std::string> log;
  testing_support::GameSandbox sandbox{"cube", testing_support::AssetsDir(), 1920, 1080};
  engine::Runtime runtime;
  engine::SceneManager scenes{runtime, {}};

 private:
  engine::Debug::ListenerId logId_ = 0;
};

// World points of the table, relative to the cube's root at the table's middle.
inline engine::Vector3 OnTable(float x, float y, float z) { return {x, 1.03f + y, 6.5f + z}; }

}  // namespace cube_tests
