#pragma once
// The player record: the laboratory monster's transformation counter, the achievement records,
// the puzzle records a file held and the kitchen blob usage. It follows the room records in the
// save body:
//   int32 QuillomTransformations, bool AreAllAchievementsCompleted,
//   int32 n + n x (string achievementID, bool isCompleted, bool isActiveInLobby),
//   int32 n + n x (string puzzleName, int32 sequenceCompleted),
//   int32 n + n x (string blobType, bool isEyePoked, bool isBlobSpitted).
#include <cstdint>
#include <string>
#include <vector>

#include "core/save/achievements.h"
#include "engine/platform/binary_stream.h"

namespace zanthe {

struct PuzzleData {
  std::string puzzleName;
  std::int32_t sequenceCompleted = 0;

  bool operator==(const PuzzleData&) const = default;
};

class CharacterData {
 public:
  // The player record in use (the save manager's); null while there is none.
  static inline CharacterData* Instance = nullptr;

  std::int32_t QuillomTransformations = 0;
  bool AreAllAchievementsCompleted = false;
  std::vector<AchievementData> achievementDataList;
  std::vector<PuzzleData> puzzleDataList;  // the game makes none; kept as the file held them
  std::vector<BlobUsageData> blobUsageData;

  void Write(engine::BinaryWriter& writer) const;
  // Replaces every field. Lists keep at most 12 / 3 / 3 records; surplus records are read and
  // dropped. Throws SaveDataError for an unknown achievement or blob-type id.
  void Read(engine::BinaryReader& reader, int version);

  // The first record of that kind, or null.
  AchievementData* GetAchievementData(Achievements::AchievementsList achievement);
  BlobUsageData* GetBlobUsageData(Achievements::BlobType blobType);

  static void WriteAchievementData(engine::BinaryWriter& writer, const AchievementData& data);
  static void WritePuzzleData(engine::BinaryWriter& writer, const PuzzleData& data);
  static void WriteBlobUsagedata(engine::BinaryWriter& writer, const BlobUsageData& data);
  static AchievementData ReadAchievementData(engine::BinaryReader& reader);
  static PuzzleData ReadPuzzleData(engine::BinaryReader& reader);
  static BlobUsageData ReadBlobUsageData(engine::BinaryReader& reader);
};

}  // namespace zanthe
