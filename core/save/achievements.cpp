/*
 * Keeps achievement progress in the current player record and decides when an achievement is
 * unlocked. The puzzle and blob checks turn game steps into calls of SetAchievementCompleted,
 * which marks the record, sends the event and updates the all-completed flag. The records must be
 * created first, since completion does nothing until the initialised flag is set. Apart from that
 * flag and the puzzle cache, the state lives in the player record, so queries answer false while
 * there is none.
 */
#include "core/save/achievements.h"

#include "core/save/character_data.h"
#include "engine/object/game_object.h"
#include "platform/tracking.h"

namespace zanthe {

void Achievements::InitializeAchivementsList() {
  if (CharacterData::Instance != nullptr) InitializeAchivementsList(*CharacterData::Instance);
}

void Achievements::InitializeAchivementsList(CharacterData& record) {
  // A full list is left alone, so completion flags already in it survive.
  if (record.achievementDataList.size() == static_cast<std::size_t>(TOTAL_ACHIEVEMENTS_COUNT)) {
    return;
  }
  for (const auto& entry : engine::EnumNames<AchievementsList>::Entries()) {
    AchievementData data;
    data.achievementID = std::string(entry.name);
    data.achievementEnum = entry.value;
    record.achievementDataList.push_back(std::move(data));
  }
  _isInitialized = true;
}

void Achievements::ResetAchievementList() {
  if (CharacterData::Instance != nullptr) ResetAchievementList(*CharacterData::Instance);
}

void Achievements::ResetAchievementList(CharacterData& record) {
  // Clearing comes first because a list that still held its 12 records would be taken as full and
  // keep its completion flags.
  record.achievementDataList.clear();
  InitializeAchivementsList(record);
}

std::optional<Achievements::AchievementsList> Achievements::ParseAchievement(std::string_view id) {
  return engine::EnumFromString<AchievementsList>(id, /*ignoreCase=*/true);
}

std::optional<Achievements::BlobType> Achievements::ParseBlobType(std::string_view id) {
  return engine::EnumFromString<BlobType>(id, /*ignoreCase=*/false);
}

namespace {

AchievementData* Record(Achievements::AchievementsList achievement) {
  CharacterData* player = CharacterData::Instance;
  return player != nullptr ? player->GetAchievementData(achievement) : nullptr;
}

bool AllDone(const CharacterData& player) {
  for (const AchievementData& data : player.achievementDataList) {
    if (!data.isCompleted) return false;
  }
  return true;
}

}  // namespace

void Achievements::SetAchievementCompleted(AchievementsList achievement) {
  // The completed check keeps the analytics event from being sent again for an achievement that is
  // already done.
  if (!_isInitialized || IsAchievementCompleted(achievement)) return;
  AchievementData* data = Record(achievement);
  if (data == nullptr) return;
  data->isCompleted = true;
  Tracking::SendEvent(Tracking::AchievementCompleted, {"Achievement", data->achievementID});
  // Record found an entry, so the instance is known to exist here. The mark was set above, so
  // AllDone counts this achievement too.
  CharacterData& player = *CharacterData::Instance;
  if (!player.AreAllAchievementsCompleted && AllDone(player)) player.AreAllAchievementsCompleted = true;
}

bool Achievements::IsAchievementCompleted(AchievementsList achievement) {
  const AchievementData* data = Record(achievement);
  return data != nullptr && data->isCompleted;
}

bool Achievements::IsAchievementActive(AchievementsList achievement) {
  const AchievementData* data = Record(achievement);
  return data != nullptr && data->isActiveInLobby;
}

bool Achievements::IsAllCompleted() {
  return CharacterData::Instance != nullptr && AllDone(*CharacterData::Instance);
}

void Achievements::SetAchievLobbyStatus(AchievementsList achievement, bool active) {
  if (AchievementData* data = Record(achievement)) data->isActiveInLobby = active;
}

void Achievements::CheckPuzzleCompletion(TopFloorMagicObjectType type, int sequence) {
  if (PuzzlesCompleted[0] && PuzzlesCompleted[1] && PuzzlesCompleted[2]) return;
  // The cache order differs from the enum order: fruit is slot 1 and tea slot 2, though their enum
  // values are 2 and 1.
  if (type == TopFloorMagicObjectType::FruitPot && sequence == 6 && !PuzzlesCompleted[1]) {
    SetAchievementCompleted(AchievementsList::puzzleFruit);
  } else if (type == TopFloorMagicObjectType::TeaMachine && sequence == 5 && !PuzzlesCompleted[2]) {
    SetAchievementCompleted(AchievementsList::puzzleTea);
  } else if (type == TopFloorMagicObjectType::Cube && sequence == 5 && !PuzzlesCompleted[0]) {
    SetAchievementCompleted(AchievementsList::puzzleCube);
  }
  // Read back from the records rather than set to true, so a completion that did not take hold
  // stays false and can be tried again by a later matching step.
  PuzzlesCompleted[0] = IsAchievementCompleted(AchievementsList::puzzleCube);
  PuzzlesCompleted[1] = IsAchievementCompleted(AchievementsList::puzzleFruit);
  PuzzlesCompleted[2] = IsAchievementCompleted(AchievementsList::puzzleTea);
}

void Achievements::CheckBlobUsage(BlobType blob, bool eyePoked, bool blobSpitted) {
  CharacterData* player = CharacterData::Instance;
  if (player == nullptr || IsAchievementCompleted(AchievementsList::blobMania)) return;
  BlobUsageData* data = player->GetBlobUsageData(blob);
  if (data == nullptr) {
    BlobUsageData fresh;
    fresh.blobType = std::string(engine::EnumToString(blob));
    fresh.blobTypeEnum = blob;
    player->blobUsageData.push_back(std::move(fresh));
    // Taken after push_back, since growing the list can move its records.
    data = &player->blobUsageData.back();
  }
  // Flags are raised here and not lowered, so the poke and the spit may come in separate calls.
  if (eyePoked) data->isEyePoked = true;
  if (blobSpitted) data->isBlobSpitted = true;
  // A blob gets its record on first use, so fewer than three records means that one was not
  // touched yet. With L and M done and R only poked, the loop below stops at R.
  if (player->blobUsageData.size() != static_cast<std::size_t>(TOTAL_BLOB_TYPE_COUNT)) return;
  for (const BlobUsageData& usage : player->blobUsageData) {
    if (!usage.IsBlobDone()) return;
  }
  SetAchievementCompleted(AchievementsList::blobMania);
}

void Achievements::SetAchievementObjectStatus(AchievementsList achievement,
                                              const std::vector<engine::Handle<engine::Transform>>& enabledObjects,
                                              const std::vector<engine::Handle<engine::Transform>>& disabledObjects,
                                              engine::Collider* interactionCollider) {
  const bool completed = IsAchievementCompleted(achievement);
  // The lobby mark is set here, but not taken back when the achievement is not completed.
  if (completed) SetAchievLobbyStatus(achievement, true);
  for (const auto& object : enabledObjects) {
    if (object) object->gameObject()->SetActive(completed);
  }
  for (const auto& object : disabledObjects) {
    if (object) object->gameObject()->SetActive(!completed);
  }
  if (interactionCollider != nullptr) interactionCollider->SetEnabled(completed);
}

void Achievements::ResetForTests() {
  // Clears the process-wide state; the player record keeps its list.
  _isInitialized = false;
  for (bool& done : PuzzlesCompleted) done = false;
}

}  // namespace zanthe
