#pragma once
// A small kitchen, loaded as the program loads a level: the shared level parts, the kitchen with
// its managers and 2D drag controller, a camera at (0, 2, -9), a floor, a sticky wall on the right
// (x 5.5 to 6.5, layer 8), and the node and toy
// templates of the real kitchen placed where a test asks. Fingers are queued as screen touches.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "rooms/kitchen/kitchen_all.h"
#include "tests/support/game_sandbox.h"

namespace kitchen_test {

constexpr float kStep = 1.0f / 60.0f;

struct Placed {
  std::string name;
  std::string templateFile;  // under templates/kitchen/
  float x, y;
  std::string toyFields = "";  // JSON fields for the object's KitchenToy, e.g. "\"isDispensible\": true"
  std::string nodeFields = "";  // the same for its KitchenNodeMonster
};

class KitchenRoomTest : public ::testing::Test {
 protected:
  ~KitchenRoomTest() override {
    runtime.Shutdown();
    zanthe::LevelManager::ResetForTests();
    engine::Input::Reset();
  }

  // `kitchenFields` are added to the Kitchen component, `extraObjects` to the scene's objects.
  void Load(const std::vector<Placed>& things, const std::string& kitchenFields = "",
            const std::string& extraObjects = "") {
    engine::Input::Reset();
    std::string objects = R"({"template": "templates/level.template.json", "overrides": [
      {"object": 1, "component": "SimplyTouch", "fields": {"MainCamera": {"ref": 61}}},
      {"object": 3, "component": "Game", "fields": {"currentRoom": {"ref": 41}, "mainCamera": {"ref": 61}}}]},
     {"id": 4, "name": "Kitchen", "components": [
      {"type": "Kitchen", "id": 41, "audioHub": "audio/banks/kitchen.hub.json", "touchController": {"ref": 42},
       "nodeManager": {"ref": 43}, "toyManager": {"ref": 44}, "tentaclesManager": {"ref": 45})" +
              kitchenFields + R"(},
      {"type": "TouchController2D", "id": 42, "draggableLayerMask": 4096},
      {"type": "KitchenNodeMonsterManager", "id": 43,
       "weightToFrequencyMultiplierCurve": {"keys": [{"time": 0, "value": 1}, {"time": 6, "value": 0.5}]}, "typeInfos": [{"node": {"ref": 901}}, {"node": {"ref": 902}}])" + managerFields + R"(},
      {"type": "KitchenToysManager", "id": 44},
      {"type": "KitchenTentaclesManager", "id": 45, "tentacleTemplate": "templates/kitchen/tentacle.template.json"}]},
     {"id": 6, "name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -9],
      "components": [{"type": "Camera", "id": 61, "fieldOfView": 60}]},
     {"id": 7, "name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider2D", "size": [40, 1]}]},
     {"id": 8, "name": "Sticky Wall", "layer": 8, "position": [6, 3, 0], "components": [{"type": "BoxCollider2D", "size": [1, 6]}]},
     {"id": 901, "template": "templates/kitchen/node_sphere.template.json", "name": "Template Sphere", "active": false},
     {"id": 902, "template": "templates/kitchen/node_heavy.template.json", "name": "Template Heavy", "active": false})";
    for (const Placed& p : things) {
      objects += R"(, {"template": "templates/kitchen/)" + p.templateFile + R"(.template.json", "name": ")" + p.name +
                 R"(", "position": [)" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", 0]";
      std::string overrides;
      if (!p.toyFields.empty()) overrides += R"({"object": 1, "component": "KitchenToy", "fields": {)" + p.toyFields + "}}";
      if (!p.nodeFields.empty()) {
        if (!overrides.empty()) overrides += ", ";
        overrides += R"({"object": 1, "component": "KitchenNodeMonster", "fields": {)" + p.nodeFields + "}}";
      }
      if (!overrides.empty()) objects += R"(, "overrides": [)" + overrides + "]";
      objects += "}";
    }
    objects += extraObjects;
    const std::string path = (sandbox.dataDir() / "kitchen_test.scene.json").string();
    std::ofstream(path) << R"({"type": "Scene", "objects": [)" << objects << "]}";
    ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(path, "kitchen_test"), "");
    Seconds(0.6f);  // touch comes back with the fade-in
    kitchen = zanthe::Kitchen::Current();
    ASSERT_NE(kitchen, nullptr);
    manager = kitchen->nodeManager.Get();
    ASSERT_NE(manager, nullptr);
  }

  void Frame() { runtime.Frame(kStep); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kStep + 0.5f)); }

  template <class T = zanthe::KitchenNodeMonster>
  T* Get(const std::string& name) const {
    engine::GameObject* go = runtime.FindGameObject(name);
    return go != nullptr ? go->GetComponent<T>() : nullptr;
  }
  zanthe::KitchenToy* ToyOf(const std::string& name) const { return Get<zanthe::KitchenToy>(name); }

  engine::Vector2 ScreenOf(engine::Vector3 world) const {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  void Touch(int finger, engine::TouchPhase phase, engine::Vector3 world) {
    engine::Input::Queue({finger, phase, ScreenOf(world)});
  }
  // Drags with one finger from `from` to `to` over `moveSeconds`, holds `holdSeconds`, lifts.
  void Drag(int finger, engine::Vector3 from, engine::Vector3 to, float moveSeconds, float holdSeconds) {
    Touch(finger, engine::TouchPhase::Began, from);
    Frame();
    const int steps = static_cast<int>(moveSeconds / kStep);
    for (int i = 1; i <= steps; ++i) {
      Touch(finger, engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps));
      Frame();
    }
    Frames(static_cast<int>(holdSeconds / kStep));
    Touch(finger, engine::TouchPhase::Ended, to);
    Frames(3);
  }
  engine::Vector3 At(const std::string& name) const { return runtime.FindGameObject(name)->transform()->position(); }

  // The node names of each group with more than one member, in group order.
  std::vector<std::vector<std::string>> Structures() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& g : manager->monsterGroups) {
      if (g->monsterNodes.size() < 2) continue;
      out.emplace_back();
      for (const auto& n : g->monsterNodes) out.back().push_back(n->gameObject()->name());
    }
    return out;
  }

  // Added to the node manager's fields by the next Load.
  std::string managerFields;

  testing_support::GameSandbox sandbox{"kitchen-room"};
  engine::Runtime runtime;
  engine::SceneManager scenes{runtime, {}};
  zanthe::Kitchen* kitchen = nullptr;
  zanthe::KitchenNodeMonsterManager* manager = nullptr;
};

}  // namespace kitchen_test
