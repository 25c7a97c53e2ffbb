/*
 * Builds a top-floor scene as JSON text, loads it through the engine's scene loader and steps it
 * by frames, so that tests steer the real selector with touches. LoadSelector has to come first:
 * it seeds the random draws, writes the text into the sandbox and runs the frames that the
 * selector needs to start, and the other helpers then read the room it loaded. The statics of the
 * selector and the lobby outlive a scene, so the constructor resets them for each test, while a
 * second load inside one test acts as a later visit.
 */
#pragma once
// A top floor with the real selector over three recording puzzles, for the selector's and the
// window's tests.
#include <string>

#include "engine/math/random.h"
#include "rooms/frontend/lobby.h"
#include "rooms/topfloor/topfloor_magic_object_selector.h"
#include "tests/rooms/topfloor/topfloor_fixture.h"

namespace topfloor_tests {

// Three puzzles in option order Cube, TeaMachine, FruitPot, each with a fly-in target below the
// selector; the selector at the origin, under the middle of the screen; the table below it.
inline std::string SelectorScene(const std::string& roomFields = "", const std::string& extra = "",
                                 const std::string& selectorFields = "", const std::string& selectorChildren = "") {
  std::string puzzles;
  const char* types[] = {"Cube", "TeaMachine", "FruitPot"};
  // The ids run in step with i, so the room and the options can refer to them by fixed numbers: i
  // = 1 writes object 71 named TeaMachine with puzzle component 61, and its target as object 81.
  // Each entry opens with a comma because the list is appended behind the table object.
  for (int i = 0; i < 3; ++i) {
    const std::string id = std::to_string(60 + i);
    puzzles += R"(,{"id": )" + std::to_string(70 + i) + R"(, "name": ")" + types[i] + R"(", "components": [
      {"type": "RecordingPuzzle", "id": )" + id + R"(, "magicObjectType": ")" + types[i] +
               R"(", "shadowSize": [0, 0, 0], "windowType": 2, "closeWindowType": 3, "selectorTargetPivot": {"ref": )" + std::to_string(80 + i) + "}}]}" +
               R"(,{"id": )" + std::to_string(80 + i) + R"(, "name": "Target )" + types[i] + R"(", "position": [0, -2, 0]})";
  }
  // The arguments are spliced in as raw JSON. roomFields, extra and selectorFields must open with
  // their own comma; selectorChildren must not, since it gets an array of its own.
  return R"({"type": "Scene", "objects": [
    {"id": 1, "name": "Game", "components": [{"type": "Game", "currentRoom": {"ref": 20}, "mainCamera": {"ref": 31}}]},
    {"id": 2, "name": "Touch", "components": [{"type": "SimplyTouch", "ForceTouchMode": true, "MainCamera": {"ref": 31}}]},
    {"id": 3, "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "id": 31}]},
    {"id": 4, "name": "Room", "components": [
      {"type": "TopFloor", "id": 20, "musicSequencer": {"ref": 41}, "saveDataController": {"ref": 42},
       "magicObjectSelector": {"ref": 52}, "tableTransform": {"ref": 90},
       "cube": {"ref": 60}, "teaMachine": {"ref": 61}, "fruitPot": {"ref": 62})" + roomFields + R"(},
      {"type": "TopFloorMusicSequencer", "id": 41},
      {"type": "TopFloorSaveDataController", "id": 42}]},
    {"id": 5, "name": "Selector", "components": [{"type": "BoxCollider", "id": 53, "size": [1, 1, 1]},
      {"type": "TopFloorMagicObjectSelector", "id": 52, "touchCollider": {"ref": 53}, "graphicsPivot": {"ref": 5},
       "indexSensibility": 0.002, "selectPositionCurve": [{"time": 0, "value": 0}, {"time": 1, "value": 1}],
       "options": [{"targetMagicObject": {"ref": 60}}, {"targetMagicObject": {"ref": 61}}, {"targetMagicObject": {"ref": 62}}])" +
         selectorFields + R"(}])" + (selectorChildren.empty() ? "" : R"(, "children": [)" + selectorChildren + "]") + R"(},
    {"id": 90, "name": "Table", "position": [0, -4, 0]})" +
         puzzles + extra + "]}";
}

class SelectorTest : public TopFloorFixture {
 protected:
  using Selector = TopFloorMagicObjectSelector;
  using Type = TopFloorMagicObjectType;

  SelectorTest() {
    Selector::_lastSelectedMagicObject = Type::None;
    Selector::_showIntro = true;
    Lobby::hasVisitedLobby = false;
  }

  void LoadSelector(int seed = 1, const std::string& roomFields = "", const std::string& extra = "",
                    const std::string& selectorFields = "", const std::string& selectorChildren = "") {
    // Seeded before the load, so that draws made while the scene starts repeat for the same seed.
    engine::Random::InitState(seed);
    const std::string path = (sandbox.dataDir() / "selector.scene.json").string();
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the loader reads it.
    std::ofstream(path) << SelectorScene(roomFields, extra, selectorFields, selectorChildren);
    ASSERT_EQ(engine::SceneManager::LoadSceneFileNow(path, "selector-test"), "");
    Frames(3);  // the dispatcher starts two frames after the scene
  }
  Selector* Sel() const { return dynamic_cast<Selector*>(Room()->magicObjectSelector.Get()); }
  Type Shown() const { return Sel()->options[static_cast<std::size_t>(Sel()->GetSelectedIndex())].type(); }
  void Finish(Type type) { Record()->GetInfo(type)->isFinished = true; }
  // A gesture from the middle of the screen: `steps` frames of (dx, dy) pixels each, then a release.
  void Gesture(int finger, float dx, float dy, int steps) {
    Touch(finger, engine::TouchPhase::Began);
    Frames(1);
    // Offsets count from the start and not from the last step: dx 40 over 5 steps ends at x 700.
    // The whole gesture takes steps + 2 frames.
    for (int i = 1; i <= steps; ++i) {
      Touch(finger, engine::TouchPhase::Moved, 500 + dx * static_cast<float>(i), 500 + dy * static_cast<float>(i));
      Frames(1);
    }
    Touch(finger, engine::TouchPhase::Ended, 500 + dx * static_cast<float>(steps), 500 + dy * static_cast<float>(steps));
    Frames(1);
  }
};

}  // namespace topfloor_tests
