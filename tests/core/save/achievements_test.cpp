// The achievement records the player record starts with.
#include <gtest/gtest.h>

#include "core/save/achievements.h"
#include "core/save/character_data.h"

namespace {

using zanthe::Achievements;

// The index of a record equals the value of its enum, which is why lookups and new entries have to
// keep this order.
TEST(AchievementsTest, ListIsMadeOncePerAchievementInValueOrder) {
  zanthe::CharacterData record;
  Achievements::InitializeAchivementsList(record);
  ASSERT_EQ(record.achievementDataList.size(), 12u);
  const char* ids[] = {"puzzleCube", "puzzleTea", "puzzleFruit", "quillomTiny",
                       "potionFive", "quillomTwenty", "eyballSound", "trackSwitch",
                       "ghostRainbow", "blobMania", "toySpitt", "burpIo"};
  for (int i = 0; i < 12; ++i) {
    const auto& data = record.achievementDataList[static_cast<std::size_t>(i)];
    EXPECT_EQ(data.achievementID, ids[i]);
    EXPECT_EQ(static_cast<int>(data.achievementEnum), i);
    EXPECT_FALSE(data.isCompleted);
    EXPECT_FALSE(data.isActiveInLobby);
  }
  EXPECT_TRUE(Achievements::IsInitialized());

  // Entry 3 serves as a mark. It survives a second initialization and is gone after the reset,
  // although both leave twelve records.
  record.achievementDataList[3].isCompleted = true;
  Achievements::InitializeAchivementsList(record);
  EXPECT_TRUE(record.achievementDataList[3].isCompleted) << "a full list is left alone";

  Achievements::ResetAchievementList(record);
  ASSERT_EQ(record.achievementDataList.size(), 12u);
  EXPECT_FALSE(record.achievementDataList[3].isCompleted);
}

TEST(AchievementsTest, WithoutAPlayerRecordNothingHappens) {
  zanthe::CharacterData* previous = zanthe::CharacterData::Instance;
  // The calls without an argument work on this pointer and must return quietly while it is null.
  zanthe::CharacterData::Instance = nullptr;
  Achievements::InitializeAchivementsList();
  Achievements::ResetAchievementList();
  zanthe::CharacterData record;
  zanthe::CharacterData::Instance = &record;
  // With a record in place, the reset also fills a list that was empty before.
  Achievements::ResetAchievementList();
  EXPECT_EQ(record.achievementDataList.size(), 12u);
  // The pointer is static and would otherwise keep pointing at a destroyed local.
  zanthe::CharacterData::Instance = previous;
}

// Text that is not an exact id gives no value. That covers the near miss "eyeballSound" and the
// digit "3", even though 3 is a valid enum value.
TEST(AchievementsTest, StoredIdsParseAchievementsWithoutCaseAndBlobsWithIt) {
  EXPECT_EQ(Achievements::ParseAchievement("BURPIO"), Achievements::AchievementsList::burpIo);
  EXPECT_EQ(Achievements::ParseAchievement("eyballsound"), Achievements::AchievementsList::eyballSound);
  EXPECT_FALSE(Achievements::ParseAchievement("eyeballSound").has_value());
  EXPECT_FALSE(Achievements::ParseAchievement("3").has_value());
  EXPECT_EQ(Achievements::ParseBlobType("R"), Achievements::BlobType::R);
  EXPECT_FALSE(Achievements::ParseBlobType("r").has_value());
  EXPECT_FALSE(Achievements::ParseBlobType("").has_value());
}

}  // namespace
