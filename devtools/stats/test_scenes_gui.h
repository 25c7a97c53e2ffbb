#pragma once
// The game's test scenes, by their own numbers (not build indices).
#include <string>
#include <vector>

namespace zanthe {

class TestScenesGUI {
 public:
  struct TestScene {
    std::string name;
    int levelIndex = 0;
    bool show = true;
    bool isProblematicToChangeSceneInEditor = false;
  };

  static constexpr int startingScene = 0;
  static const std::vector<TestScene>& scenes();

  static std::vector<std::string> GetTestSceneNamesAsList();
  // Null when no entry has that number.
  static const TestScene* GetTestScene(int levelIndex);
};

}  // namespace zanthe
