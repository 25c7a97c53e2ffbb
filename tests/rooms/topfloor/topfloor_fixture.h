#pragma once
// A small top floor for the room's tests: the game root, the touch dispatcher and its camera,
// the room with its music sequencer, save controller and sky, stand-ins for the window and the
// selector (their parts come later), and one puzzle object of recording steps. The scene is
// loaded from a file and driven frame by frame with touches queued through the engine's input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/host/game_types.h"
#include "core/game/game.h"
#include "core/save/application_data_manager.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "platform/platform_data.h"
#include "rooms/topfloor/topfloor_interfaces.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "tests/support/game_sandbox.h"
#include "tests/support/tracked_events.h"

namespace topfloor_tests {

using namespace zanthe;

// What the stand-ins and steps saw, in order.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class RecordingStep : public TopFloorMagicObjectStep {
 public:
  int number = 0;
  bool completeOnActivate = false;

  void OnActivated() override {
    Journal().push_back("activate " + std::to_string(number));
    if (completeOnActivate) SetState(TopFloorSequenceState::Completed);
  }
  void OnCompleted() override { Journal().push_back("complete " + std::to_string(number)); }
  void OnTouchStart(STTouch& t) override { Journal().push_back(Touch("start", t)); }
  void OnTouchUpdate(STTouch& t) override { Journal().push_back(Touch("update", t)); }
  void OnTouchEnd(STTouch& t) override { Journal().push_back(Touch("end", t)); }

 private:
  std::string Touch(const char* what, const STTouch& t) const {
    return std::string(what) + " " + std::to_string(t.Index) + " at step " + std::to_string(number);
  }
};

// A puzzle of `stepCount` recording steps; step `instantStep` completes as it activates.
class RecordingPuzzle : public TopFloorMagicObject {
  ENGINE_OBJECT(RecordingPuzzle, TopFloorMagicObject)

 public:
  int stepCount = 3;
  int instantStep = -1;
  std::vector<RecordingStep*> steps;

  template <class V>
  void Visit(V& v) {
    TopFloorMagicObject::Visit(v);
    v("stepCount", stepCount);
    v("instantStep", instantStep);
  }

  void Init() override {
    steps.assign(static_cast<std::size_t>(stepCount), nullptr);
    for (int i = 0; i < stepCount; ++i) {
      InitSubComponent(steps[static_cast<std::size_t>(i)]);
      steps[static_cast<std::size_t>(i)]->number = i;
      steps[static_cast<std::size_t>(i)]->completeOnActivate = i == instantStep;
    }
  }
};

class StandInWindow : public engine::Behaviour, public ITopFloorWindow {
  ENGINE_OBJECT(StandInWindow, engine::Behaviour)

 public:
  void SetOpenCloseWindowType(int open, int close) override {
    Journal().push_back("window shapes " + std::to_string(open) + " " + std::to_string(close));
  }
  void OpenWindow() override { Journal().push_back("window opens"); }
};

class StandInSelector : public engine::Behaviour, public ITopFloorSelectorQuery {
  ENGINE_OBJECT(StandInSelector, engine::Behaviour)

 public:
  engine::Handle<TopFloorMagicObject> selected;
  template <class V>
  void Visit(V& v) {
    v("selected", selected);
  }
  TopFloorMagicObject* GetSelectedObject() const override { return selected.Get(); }
};

struct HostEvent {
  std::string name;
  std::string properties;
  bool operator==(const HostEvent&) const = default;
};
// "#RRGGBBAA", for readable colour comparisons.
inline std::string Hex(const engine::Color& c) {
  char text[10];
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

inline std::ostream& operator<<(std::ostream& os, const HostEvent& e) { return os << e.name << " " << e.properties; }

// The analytics properties of a solved step, as the host receives them.
inline std::string Solved(const std::string& level, const std::string& puzzle, int step) {
  return R"({"Location Name":")" + level + R"(","Puzzle Name":")" + puzzle + R"(","Puzzle Sequence":")" +
         std::to_string(step) + "\"}";
}

// A release build with analytics on, so that events reach the recording host.
inline void TurnAnalyticsOn() {
  PlatformData data;
  data.IsTrackingEnabled = true;
  data.AnalyticsMode = PlatformData::Mode::Release;
  PlatformAPI::Instance().SetData(data);
}

// The plate manager (component 101) and the travellers' plates: the left one (111) at
// (-3, 0, 0) serves fruit at the object of id 150, the right one (112) at (3, 0, 0) is bare. The
// player's plate (component 113) is the test's own.
inline std::string TravellersPlates() {
  return R"(
  {"id": 100, "name": "Plates", "components": [{"type": "TopFloorPlateManager", "id": 101,
    "leftTraverlerPlate": {"ref": 111}, "rightTravelerPlate": {"ref": 112}, "playerPlate": {"ref": 113}}]},
  {"id": 110, "name": "Plate Left", "position": [-3, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 0.2, 1]},
    {"type": "TopFloorPlate", "id": 111, "plateTarget": "LeftTraveller",
     "plateObjectInfos": [{"eatingPivot": {"ref": 150}, "objectType": "Fruit"}]}]},
  {"id": 120, "name": "Plate Right", "position": [3, 0, 0], "components": [{"type": "TopFloorPlate", "id": 112, "plateTarget": "RightTraveller"}]})";
}

class TopFloorFixture : public ::testing::Test {
 protected:
  TopFloorFixture() {
    app::RegisterGameTypes();
    engine::RegisterComponent<RecordingPuzzle>("RecordingPuzzle");
    engine::RegisterComponent<StandInWindow>("StandInWindow");
    engine::RegisterComponent<StandInSelector>("StandInSelector");
    TurnAnalyticsOn();
    engine::Input::Reset();
    Journal().clear();
  }
  ~TopFloorFixture() override {
    runtime.Shutdown();
    Journal().clear();
  }

  // `puzzleFields` and `roomFields` are extra JSON members of the puzzle and the room.
  // `puzzleObject` adds members to the puzzle's object (its children); `extra` adds objects.
  void Load(const std::string& puzzleFields = "", const std::string& roomFields = "", const std::string& extra = "",
            const std::string& puzzleObject = "") {
    const std::string path = (sandbox.dataDir() / "topfloor.scene.json").string();
    std::ofstream(path) << R"({"type": "Scene", "objects": [
      {"id": 1, "name": "Game", "components": [{"type": "Game", "currentRoom": {"ref": 20}, "mainCamera": {"ref": 31}}]},
      {"id": 2, "name": "Touch", "components": [{"type": "SimplyTouch", "ForceTouchMode": true, "MainCamera": {"ref": 31}}]},
      {"id": 3, "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "id": 31}]},
      {"id": 4, "name": "Room", "components": [
        {"type": "TopFloor", "id": 20, "musicSequencer": {"ref": 41}, "saveDataController": {"ref": 42},
         "backgroundColor": {"ref": 43}, "window": {"ref": 51}, "magicObjectSelector": {"ref": 52},
         "guiCamera": {"ref": 31}, "teaMachine": {"ref": 60})" + roomFields + R"(},
        {"type": "TopFloorMusicSequencer", "id": 41)" + sequencerFields + R"(},
        {"type": "TopFloorSaveDataController", "id": 42}]},
      )" + skyObject + R"(,
      {"id": 6, "name": "Stand-ins", "components": [{"type": "StandInWindow", "id": 51},
        {"type": "StandInSelector", "id": 52, "selected": {"ref": 60}}]},
      {"id": 7, "name": "Puzzle", "components": [
        {"type": "RecordingPuzzle", "id": 60, "magicObjectType": "TeaMachine", "shadowSize": [0, 0, 0],
         "windowType": 2, "closeWindowType": 1)" + puzzleFields + R"(}])" + puzzleObject + "}" + extra + "]}";
    const std::string error = engine::SceneManager::LoadSceneFileNow(path, "topfloor-test");
    ASSERT_EQ(error, "");
    Frames(3);  // the dispatcher starts two frames after the scene
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
  }
  void Touch(int finger, engine::TouchPhase phase, float x = 500, float y = 500) {
    engine::Input::Queue({finger, phase, {x, y}});
  }

  TopFloor* Room() const { return Game::Instance()->topFloor(); }
  // The T on the object of that name, inactive ones included.
  template <class T>
  T* Find(const char* name) const {
    for (T* t : runtime.FindObjectsOfType<T>(true)) {
      if (t->gameObject()->name() == name) return t;
    }
    return nullptr;
  }
  RecordingPuzzle* Puzzle() const { return dynamic_cast<RecordingPuzzle*>(Room()->teaMachine.Get()); }
  TopFloorSaveData* Record() const {
    return Game::Instance()->applicationDataManager->GetRoomSaveData<TopFloorSaveData>();
  }

  std::vector<HostEvent> Solves() {
    std::vector<HostEvent> events;
    for (std::string& properties : testing_support::TrackedProperties(sandbox.host(), "User Solves Puzzle")) {
      events.push_back({"User Solves Puzzle", std::move(properties)});
    }
    return events;
  }
  // Drops what was recorded so far.
  void Forget() {
    sandbox.host().ClearCalls();
    Journal().clear();
  }

  // Extra JSON members of the music sequencer.
  std::string sequencerFields;
  // The sky's object (component id 43); a test may set its own before loading.
  std::string skyObject = R"({"id": 5, "name": "Sky", "components": [{"type": "topFloorBackgroundColor", "id": 43}]})";

  static constexpr float kFrame = 1.0f / 50.0f;  // exact steps of the sky's and the stems' ramps

  testing_support::GameSandbox sandbox{"topfloor", testing_support::AssetsDir(), 1000, 1000};
  engine::Runtime runtime;
  engine::SceneManager scenes{runtime, {}};
};

}  // namespace topfloor_tests
