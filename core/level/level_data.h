/*
 * Holds what the level flow needs to know about one scene: how to find it, how its fade looks, and
 * how its music and back button behave. LevelManager looks entries up by levelIndex and applies
 * the fade and button settings at its start, while Room passes the music volume on.
 */
#pragma once
// One level scene, as the editor describes it. The table of every level is data under assets/.
#include <string>

#include "engine/base/text.h"
#include "engine/math/color.h"
#include "engine/scene/asset.h"

namespace zanthe {

// Hub and Corridor count as door rooms when LevelManager picks the transition loop; on StartScreen
// the Escape key quits instead of going back.
enum class LevelType : int { StartScreen = 0, Hub = 1, Corridor = 2, MonsterRoom = 3 };
enum class BackButtonType : int { None = 0, BackToPreviousLevel = 1 };

ENGINE_ENUM_NAMES(LevelType, {LevelType::StartScreen, "StartScreen"}, {LevelType::Hub, "Hub"},
                  {LevelType::Corridor, "Corridor"}, {LevelType::MonsterRoom, "MonsterRoom"})
ENGINE_ENUM_NAMES(BackButtonType, {BackButtonType::None, "None"},
                  {BackButtonType::BackToPreviousLevel, "BackToPreviousLevel"})

class LevelData : public engine::Asset {
  ENGINE_OBJECT(LevelData, engine::Asset)

 public:
  std::string levelName;
  // The lookup returns the first entry with a matching index, so each index should appear once in
  // the table.
  int levelIndex = 0;  // the scene's build index
  LevelType levelType = LevelType::MonsterRoom;
  engine::Color transitionColor = engine::Color::White();
  // At steps of 1/30 s, 0.4 takes about 12 frames; 0 makes the fade a cut.
  float transitionTime = 0.4f;  // seconds
  BackButtonType backButtonType = BackButtonType::BackToPreviousLevel;
  float musicVolume = 1.0f;
  float musicLowpassFrequency = 1.0f;   // normalised
  float musicHighpassFrequency = 0.0f;  // normalised
  float musicHighpassFrequencyOnTransition = 0.1f;
  // Where the Escape key leads; when empty, the key does nothing.
  engine::Handle<LevelData> connectedPreviousLevel;

  template <class V>
  void Visit(V& v) {
    v("levelName", levelName);
    v("levelIndex", levelIndex);
    v("levelType", levelType);
    v("transitionColor", transitionColor);
    v("transitionTime", transitionTime);
    v("backButtonType", backButtonType);
    v("musicVolume", musicVolume);
    v("musicLowpassFrequency", musicLowpassFrequency);
    v("musicHighpassFrequency", musicHighpassFrequency);
    v("musicHighpassFrequencyOnTransition", musicHighpassFrequencyOnTransition);
    v("connectedPreviousLevel", connectedPreviousLevel);
  }
};

}  // namespace zanthe
