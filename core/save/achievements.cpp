#include "core/save/achievements.h"

#include "core/save/character_data.h"

namespace zanthe {

void Achievements::InitializeAchivementsList() {
  if (CharacterData::Instance != nullptr) InitializeAchivementsList(*CharacterData::Instance);
}

void Achievements::InitializeAchivementsList(CharacterData& record) {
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
  record.achievementDataList.clear();
  InitializeAchivementsList(record);
}

std::optional<Achievements::AchievementsList> Achievements::ParseAchievement(std::string_view id) {
  return engine::EnumFromString<AchievementsList>(id, /*ignoreCase=*/true);
}

std::optional<Achievements::BlobType> Achievements::ParseBlobType(std::string_view id) {
  return engine::EnumFromString<BlobType>(id, /*ignoreCase=*/false);
}

}  // namespace zanthe
