#pragma once
// The game's analytics event builder: fixed event names and property keys, the room, screen and
// basement-track timers, and the counts of touched features between room reports. Every event
// goes to the platform facade as a name and its properties, all texts, in the order given.
// Times are read in one place (Now); the timers and counts last for the whole process.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/json_fwd.h"

namespace zanthe {

class Tracking {
 public:
  enum class FeatureTouches : int {
    Eyes = 0, Eyebrows = 1, Ears = 2, Nose = 3, Mouth = 4, Teeth = 5, Tophead = 6, BrainSpeed = 7, BrainSwitch = 8,
    ToyDispenser = 9, Vaccuum = 10, Blower = 11, BlobLeftEye = 12, BlobMiddleEye = 13, BlobRightEye = 14,
    Ukelele = 15, Watermelon = 16, Apple = 17, Banana = 18, Bone = 19, Carrot = 20, Fishbone = 21, Fork = 22,
    Knife = 23, Straw = 24, Magnet = 25, Cracker = 26, Crown = 27, Diamond = 28, BlowTentacle = 29, Feather = 30,
    Sapphire = 31, Moon = 32, Pear = 33, Shroom = 34, SodaBottle = 35, Star = 36, SuctionTentacle = 37,
  };
  static constexpr int kFeatureCount = 38;
  // The property key each feature is reported under.
  static const char* FeatureKey(FeatureTouches feature);

  static constexpr const char* UserEntersRoom = "User Enters Room";
  static constexpr const char* UserExistsRoom = "User Exists Room";
  static constexpr const char* UserSolvesPuzzle = "User Solves Puzzle";
  static constexpr const char* UserCreatedPotionBall = "User Created Potion Ball";
  static constexpr const char* UserThrowedPotionAtMonster = "User Throwed Potion At Monster";
  static constexpr const char* TimeSpentInRoom = "Time Spent in Room";
  static constexpr const char* BasementMusic = "Basement Music";
  static constexpr const char* BasementFeatures = "Basemenet Features";
  static constexpr const char* KitchenFeatures = "Kichen Features";
  static constexpr const char* AchievementCompleted = "Achievement Completed";

  static void SendEvent(std::string_view eventName);
  // keysAndValues alternate key and value; a repeated key keeps its first value and a last key
  // without a value is dropped.
  static void SendEvent(std::string_view eventName, const std::vector<std::string>& keysAndValues);
  static void SendEvent(std::string_view eventName, std::initializer_list<std::string_view> keysAndValues);
  static void InsertPairsIntoDict(engine::Json& dict, const std::vector<std::string>& pairs);

  // Room reports with the level's name: at every room's set-up, and at the start of every level
  // transition.
  static void OnEnterRoom(std::string_view levelName);
  static void OnExitRoom(std::string_view levelName);
  // The room camera leaves `screenID` after setting CurrentScreen to the screen it goes to.
  static void OnUserChangesScreens(int screenID);
  // The basement song switches to track bundle `index`; -1 when the player leaves the basement.
  static void OnBasementTrackChange(int index);
  static void CatchTouches(FeatureTouches ft);

  // The room camera's screen; back to 0 on every room entry.
  static inline int CurrentScreen = 0;
  // 1 once the basement monster has woken; never cleared while the game runs.
  static inline std::int32_t OnMonsterWakeUp = 0;

  // What this process handed on: event names and left screens, oldest first.
  static const std::vector<std::string>& SentEvents();
  static const std::vector<int>& ScreenChanges();
  // Forgets the handed-on trail only.
  static void ClearSentEvents();
  // A fresh process: timers, counts and the trail back to their start.
  static void Reset();

 private:
  // The clock every timer reads, in seconds.
  static double Now();
  static void ReportRoomExit(std::string_view levelName, std::int64_t duration);
  static void ReportBasement(std::string_view levelName);
  static void ReportFeatures(const char* eventName, std::string_view levelName, FeatureTouches first,
                             FeatureTouches last, bool withWakeUp);
  static void ResetFeatureCounts();

  static inline double _roomEnterTime = 0.0;
  static inline double _roomExitTime = 0.0;
  static inline std::optional<double> _screenEnterTime, _screenChangeTime, _trackStartingTime, _trackEndTime;
  static inline std::array<std::int32_t, 2> _screenTargets{0, 0};
  static inline std::array<float, 3> _basemenetTracks{0.0f, 0.0f, 0.0f};
  static inline std::int32_t _curentIndexTrackPlaying = -1;
  static inline std::map<FeatureTouches, std::int32_t> _objectTouches;
};

}  // namespace zanthe
