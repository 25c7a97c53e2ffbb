/*
 * Turns the player record into the tail of the save body and back, and finds records in its lists
 * by enum value. Write and Read walk the same fields in the same order with no tags between them,
 * so a change to one needs the matching change in the other. The file holds text ids only; reading
 * resolves them to the enum values that the lookups compare. An unknown id in a kept record throws
 * out of Read, while one in a surplus record passes.
 */
#include "core/save/character_data.h"

#include "core/save/room_save_data.h"

namespace zanthe {
namespace {

// A surplus record: its text id and fixed-size tail are read and dropped unchecked, since the
// record is not kept.
void SkipRecord(engine::BinaryReader& reader, std::size_t tailBytes) {
  // The string has no fixed length, so it must be parsed to find where the tail starts.
  reader.ReadString();
  reader.ReadBytes(tailBytes);
}

// File text in a message, cut short: the id may be as long as the file.
std::string Quote(const std::string& text) {
  // An id of 40 bytes is shown whole; one of 41 shows its first 40 and then the dots.
  constexpr std::size_t kMax = 40;
  return "\"" + (text.size() <= kMax ? text : text.substr(0, kMax) + "...") + "\"";
}

}  // namespace

void CharacterData::Write(engine::BinaryWriter& writer) const {
  writer.WriteInt32(QuillomTransformations);
  writer.WriteBool(AreAllAchievementsCompleted);
  // The count goes out unclamped, so records beyond the limit that Read applies are written here
  // but dropped at the next load.
  writer.WriteInt32(static_cast<std::int32_t>(achievementDataList.size()));
  for (const AchievementData& data : achievementDataList) WriteAchievementData(writer, data);
  writer.WriteInt32(static_cast<std::int32_t>(puzzleDataList.size()));
  for (const PuzzleData& data : puzzleDataList) WritePuzzleData(writer, data);
  writer.WriteInt32(static_cast<std::int32_t>(blobUsageData.size()));
  for (const BlobUsageData& data : blobUsageData) WriteBlobUsagedata(writer, data);
}

// Fields are replaced as they are read, so a throw midway leaves this record part old, part new;
// read into a fresh one and commit it afterwards. The version is not used.
void CharacterData::Read(engine::BinaryReader& reader, int) {
  QuillomTransformations = reader.ReadInt32();
  AreAllAchievementsCompleted = reader.ReadBool();

  achievementDataList.clear();
  save_reading::ReadBounded(reader.ReadInt32(), Achievements::TOTAL_ACHIEVEMENTS_COUNT,
                            [&](bool keep) {
                              // The tail is the two bools after the id. A skip of the wrong size
                              // would shift every later read, starting with the next record or
                              // list count.
                              if (!keep) return SkipRecord(reader, 2);
                              achievementDataList.push_back(ReadAchievementData(reader));
                            });

  puzzleDataList.clear();
  save_reading::ReadBounded(reader.ReadInt32(), Achievements::TOTAL_PUZZLES_COUNT,
                            [&](bool keep) {
                              // Here the tail is one int32, hence 4 bytes.
                              if (!keep) return SkipRecord(reader, 4);
                              puzzleDataList.push_back(ReadPuzzleData(reader));
                            });

  blobUsageData.clear();
  save_reading::ReadBounded(reader.ReadInt32(), Achievements::TOTAL_BLOB_TYPE_COUNT,
                            [&](bool keep) {
                              if (!keep) return SkipRecord(reader, 2);
                              blobUsageData.push_back(ReadBlobUsageData(reader));
                            });
}

AchievementData* CharacterData::GetAchievementData(Achievements::AchievementsList achievement) {
  for (AchievementData& data : achievementDataList) {
    // The pointer goes into the vector, so adding records or another Read can leave it dangling.
    if (data.achievementEnum == achievement) return &data;
  }
  return nullptr;
}

BlobUsageData* CharacterData::GetBlobUsageData(Achievements::BlobType blobType) {
  for (BlobUsageData& data : blobUsageData) {
    if (data.blobTypeEnum == blobType) return &data;
  }
  return nullptr;
}

void CharacterData::WriteAchievementData(engine::BinaryWriter& writer, const AchievementData& data) {
  // Only the text is stored, so a record whose enum and text disagree comes back with the enum its
  // text names.
  writer.WriteString(data.achievementID);
  writer.WriteBool(data.isCompleted);
  writer.WriteBool(data.isActiveInLobby);
}

void CharacterData::WritePuzzleData(engine::BinaryWriter& writer, const PuzzleData& data) {
  writer.WriteString(data.puzzleName);
  writer.WriteInt32(data.sequenceCompleted);
}

void CharacterData::WriteBlobUsagedata(engine::BinaryWriter& writer, const BlobUsageData& data) {
  writer.WriteString(data.blobType);
  writer.WriteBool(data.isEyePoked);
  writer.WriteBool(data.isBlobSpitted);
}

AchievementData CharacterData::ReadAchievementData(engine::BinaryReader& reader) {
  AchievementData data;
  data.achievementID = reader.ReadString();
  const auto member = Achievements::ParseAchievement(data.achievementID);
  if (!member) throw SaveDataError("Unknown achievement id " + Quote(data.achievementID));
  data.achievementEnum = *member;
  data.isCompleted = reader.ReadBool();
  data.isActiveInLobby = reader.ReadBool();
  return data;
}

PuzzleData CharacterData::ReadPuzzleData(engine::BinaryReader& reader) {
  PuzzleData data;
  // The name is not checked against a known set, so any text survives a load and save.
  data.puzzleName = reader.ReadString();
  data.sequenceCompleted = reader.ReadInt32();
  return data;
}

BlobUsageData CharacterData::ReadBlobUsageData(engine::BinaryReader& reader) {
  BlobUsageData data;
  data.blobType = reader.ReadString();
  const auto member = Achievements::ParseBlobType(data.blobType);
  if (!member) throw SaveDataError("Unknown blob type " + Quote(data.blobType));
  // GetBlobUsageData matches on this value, not on the text.
  data.blobTypeEnum = *member;
  data.isEyePoked = reader.ReadBool();
  data.isBlobSpitted = reader.ReadBool();
  return data;
}

}  // namespace zanthe
