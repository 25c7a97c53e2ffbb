#pragma once
// The achievement registry's ids and records. Member names are stored in the save file as the
// records' text ids, so they are part of the format and keep their spelling.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/top_floor_save_data.h"
#include "engine/base/text.h"
#include "engine/object/transform.h"
#include "engine/physics3d/collider.h"

namespace zanthe {

class CharacterData;

class Achievements {
 public:
  enum class AchievementsList : std::int32_t {
    puzzleCube = 0,
    puzzleTea = 1,
    puzzleFruit = 2,
    quillomTiny = 3,
    potionFive = 4,
    quillomTwenty = 5,
    eyballSound = 6,
    trackSwitch = 7,
    ghostRainbow = 8,
    blobMania = 9,
    toySpitt = 10,
    burpIo = 11,
  };
  ENGINE_NESTED_ENUM_NAMES(AchievementsList, {AchievementsList::puzzleCube, "puzzleCube"},
                           {AchievementsList::puzzleTea, "puzzleTea"},
                           {AchievementsList::puzzleFruit, "puzzleFruit"},
                           {AchievementsList::quillomTiny, "quillomTiny"},
                           {AchievementsList::potionFive, "potionFive"},
                           {AchievementsList::quillomTwenty, "quillomTwenty"},
                           {AchievementsList::eyballSound, "eyballSound"},
                           {AchievementsList::trackSwitch, "trackSwitch"},
                           {AchievementsList::ghostRainbow, "ghostRainbow"},
                           {AchievementsList::blobMania, "blobMania"},
                           {AchievementsList::toySpitt, "toySpitt"},
                           {AchievementsList::burpIo, "burpIo"})

  // The three kitchen blobs.
  enum class BlobType : std::int32_t { L = 0, M = 1, R = 2 };
  ENGINE_NESTED_ENUM_NAMES(BlobType, {BlobType::L, "L"}, {BlobType::M, "M"}, {BlobType::R, "R"})

  // Puzzle objects and blob shapes without their None member; also the read bounds of the
  // player record's lists.
  static constexpr int TOTAL_PUZZLES_COUNT = 3;
  static constexpr int TOTAL_BLOB_TYPE_COUNT = 3;
  static constexpr int TOTAL_ACHIEVEMENTS_COUNT = 12;

  // Fills the player record's list with one fresh record per achievement, in value order,
  // unless it already holds exactly TOTAL_ACHIEVEMENTS_COUNT. Without a player record, nothing.
  static void InitializeAchivementsList();
  static void InitializeAchivementsList(CharacterData& record);
  // Clears the list and fills it again.
  static void ResetAchievementList();
  static void ResetAchievementList(CharacterData& record);

  // Set once a record list was created in this process; never cleared.
  static bool IsInitialized() { return _isInitialized; }

  // The one way to unlock: once per achievement, with the analytics event; sets the player
  // record's all-completed flag when this was the last one. Nothing before the records exist.
  static void SetAchievementCompleted(AchievementsList achievement);
  // False without a player record or without that achievement's record.
  static bool IsAchievementCompleted(AchievementsList achievement);
  static bool IsAchievementActive(AchievementsList achievement);
  // Every record completed (true for an empty list); false without a player record.
  static bool IsAllCompleted();
  static void SetAchievLobbyStatus(AchievementsList achievement, bool active);

  // After each completed puzzle step: the cube's and tea machine's sixth step (index 5) and the
  // fruit pot's seventh (index 6) complete their achievements.
  static void CheckPuzzleCompletion(TopFloorMagicObjectType type, int sequence);
  // Marks a kitchen blob's eye as poked and/or the blob as blown out; blobMania once all three
  // blobs have both.
  static void CheckBlobUsage(BlobType blob, bool eyePoked, bool blobSpitted);

  // A lobby trophy: its "enabled" objects shown exactly when the achievement is completed, its
  // "disabled" ones otherwise, the collider on only when completed; a completed one is marked
  // as on the wall.
  static void SetAchievementObjectStatus(AchievementsList achievement,
                                         const std::vector<engine::Handle<engine::Transform>>& enabledObjects,
                                         const std::vector<engine::Handle<engine::Transform>>& disabledObjects,
                                         engine::Collider* interactionCollider);

  // Not stored: [0] puzzleCube, [1] puzzleFruit, [2] puzzleTea.
  static inline bool PuzzlesCompleted[TOTAL_PUZZLES_COUNT] = {false, false, false};

  // A fresh process: no records created yet and the puzzle cache clear.
  static void ResetForTests();

  // Member from a stored id: achievements ignore case, blob types do not.
  static std::optional<AchievementsList> ParseAchievement(std::string_view id);
  static std::optional<BlobType> ParseBlobType(std::string_view id);

 private:
  static inline bool _isInitialized = false;
};

struct AchievementData {
  std::string achievementID;  // the member name, as stored
  Achievements::AchievementsList achievementEnum = Achievements::AchievementsList::puzzleCube;
  bool isCompleted = false;
  bool isActiveInLobby = false;  // shown on the lobby wall

  bool operator==(const AchievementData&) const = default;
};

struct BlobUsageData {
  std::string blobType;  // "L", "M" or "R"
  Achievements::BlobType blobTypeEnum = Achievements::BlobType::L;
  bool isEyePoked = false;
  bool isBlobSpitted = false;

  bool IsBlobDone() const { return isEyePoked && isBlobSpitted; }
  bool operator==(const BlobUsageData&) const = default;
};

}  // namespace zanthe
