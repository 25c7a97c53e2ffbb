/*
 * Holds a fixed table of test scenes and answers lookups by number or as a list of names in table
 * order.
 */
#include "devtools/stats/test_scenes_gui.h"

namespace zanthe {

const std::vector<TestScenesGUI::TestScene>& TestScenesGUI::scenes() {
  static const std::vector<TestScene> table = {
      {"Lobby", 0},   {"Laboratory-Corridor", 1}, {"Laboratory", 2}, {"Kitchen-Corridor", 3},
      {"Kitchen", 4}, {"TopFloor-Corridor", 5},   {"TopFloor", 6},   {"Basement", 7},
  };
  return table;
}

std::vector<std::string> TestScenesGUI::GetTestSceneNamesAsList() {
  std::vector<std::string> names;
  for (const TestScene& scene : scenes()) names.push_back(scene.name);
  return names;
}

const TestScenesGUI::TestScene* TestScenesGUI::GetTestScene(int levelIndex) {
  for (const TestScene& scene : scenes()) {
    // The table is static and const, so the pointer stays valid after the call; 4 gives Kitchen, 8
    // gives null.
    if (scene.levelIndex == levelIndex) return &scene;
  }
  return nullptr;
}

}  // namespace zanthe
