// The save manager: loading with fallback, the wipe, the host's reset request, and saves that
// fail or stop.
#include <gtest/gtest.h>

#include <filesystem>

#include "save_test_support.h"

namespace {

using namespace save_test;
using zanthe::Achievements;
using zanthe::ApplicationDataManager;
using zanthe::LabFluidComponentType;
using zanthe::OmbrixStorage::DataManager;

// Progress a player could have made, set through the records.
void MakeProgress(ApplicationDataManager& manager, int counter) {
  // Touches the player record, a top floor record and the lab record, so that a reset which
  // forgets one of them is caught by ExpectDefaults.
  auto& player = manager.GetCharacterData();
  player.QuillomTransformations = counter;
  player.AreAllAchievementsCompleted = true;
  player.GetAchievementData(Achievements::AchievementsList::burpIo)->isCompleted = true;
  player.blobUsageData.push_back({"M", Achievements::BlobType::M, true, false});
  manager.GetRoomSaveData<zanthe::TopFloorSaveData>()
      ->GetInfo(zanthe::TopFloorMagicObjectType::Cube)
      ->isFinished = true;
  zanthe::LabMix flask;
  flask.Add(LabFluidComponentType::Eye);
  // Only the flask's mix is handed over; the first mix is null. Reading the flask back after a
  // load gives "Eye".
  manager.GetRoomSaveData<zanthe::LabSaveData>()->UpdateMixesInfo(nullptr, &flask, {});
}

// The counterpart of MakeProgress: it looks at the fields changed there and at a few that should
// be empty anyway. An ASSERT that fails in here leaves this helper, not the calling test.
void ExpectDefaults(ApplicationDataManager& manager) {
  const auto& player = manager.GetCharacterData();
  EXPECT_EQ(player.QuillomTransformations, 0);
  EXPECT_FALSE(player.AreAllAchievementsCompleted);
  EXPECT_TRUE(player.blobUsageData.empty());
  EXPECT_TRUE(player.puzzleDataList.empty());
  ASSERT_EQ(player.achievementDataList.size(), 12u);
  for (const auto& a : player.achievementDataList) EXPECT_FALSE(a.isCompleted);
  auto* lab = manager.GetRoomSaveData<zanthe::LabSaveData>();
  EXPECT_EQ(lab->GetLastAppliedMix().id(), 16);
  EXPECT_TRUE(lab->GetFlaskMix().mix.empty());
  for (const auto& info : manager.GetRoomSaveData<zanthe::TopFloorSaveData>()->magicObjects)
    EXPECT_FALSE(info.isFinished);
}

class ApplicationDataManagerTest : public SaveTest {
 protected:
  // A saved game with counter `counter`, written as main and then as the backup of a second.
  void SaveProgress(int counter) {
    // The manager lives just for this function, like one run of the game. It loads what is on disk
    // first, and its save then moves the earlier main file into the backup.
    ApplicationDataManager manager;
    MakeProgress(manager, counter);
    ASSERT_TRUE(manager.SaveData());
  }
};

TEST_F(ApplicationDataManagerTest, ProgressSurvivesASaveAndALoad) {
  SaveProgress(7);
  // A second manager made after the first one is gone, so its values can have come from nowhere
  // but the file.
  ApplicationDataManager loaded;
  EXPECT_EQ(loaded.GetCharacterData().QuillomTransformations, 7);
  EXPECT_TRUE(loaded.GetCharacterData().GetAchievementData(Achievements::AchievementsList::burpIo)->isCompleted);
  EXPECT_EQ(loaded.GetRoomSaveData<zanthe::LabSaveData>()->GetFlaskMix().ToString(), "Eye");
  EXPECT_EQ(zanthe::CharacterData::Instance, &loaded.GetCharacterData());
}

// Rooms may hold on to the pointer they get. SetDefaults refills the records in place, so the
// addresses stay the same and the held pointers see the new values.
TEST_F(ApplicationDataManagerTest, RoomRecordsAreFoundByTypeAndStayPutAcrossResets) {
  ApplicationDataManager manager;
  auto* top = manager.GetRoomSaveData<zanthe::TopFloorSaveData>();
  auto* lab = manager.GetRoomSaveData<zanthe::LabSaveData>();
  ASSERT_NE(top, nullptr);
  ASSERT_NE(lab, nullptr);
  EXPECT_NE(manager.GetRoomSaveData<zanthe::KitchenSaveData>(), nullptr);
  EXPECT_NE(manager.GetRoomSaveData<zanthe::BasementSaveData>(), nullptr);
  // Asking for the base type matches any room record, so the first one in the list is returned.
  EXPECT_EQ(manager.GetRoomSaveData<zanthe::RoomSaveData>(), manager.roomSaveDatas()[0])
      << "the first record that is a T, in file order";

  MakeProgress(manager, 3);
  manager.SetDefaults();
  EXPECT_EQ(manager.GetRoomSaveData<zanthe::TopFloorSaveData>(), top);
  EXPECT_FALSE(top->magicObjects[0].isFinished) << "the held pointer sees the defaults";
  EXPECT_EQ(manager.GetRoomSaveData<zanthe::LabSaveData>(), lab);
}

TEST_F(ApplicationDataManagerTest, MainBodyThatDoesNotParseFallsBackToTheBackup) {
  SaveProgress(4);
  SaveProgress(5);  // main: 5, backup: 4 (the file the second save replaced)
  BodyParts parts;
  parts.counterAndFlag = ByteBuilder().I32(99).Bool(true).bytes();
  // One blob record with the type "x", which is no blob type. The file decompresses well and the
  // error comes in the middle of the body, after the counter 99 has been read.
  parts.blobs = ByteBuilder().I32(1).Str("x").Bool(true).Bool(true).bytes();
  WriteBytes(SavePath(), Compress(parts.Build()));

  ApplicationDataManager manager;
  // Neither 99, from the part read before the error, nor 5, from the main file that was
  // overwritten, but the 4 of the backup.
  EXPECT_EQ(manager.GetCharacterData().QuillomTransformations, 4) << "the backup's progress";
  EXPECT_TRUE(std::filesystem::exists(BackupPath())) << "no wipe while the backup reads";
}

// When both files decompress but neither can be parsed, the constructor deletes the save folder
// and clears the settings, apart from a list of keys that are kept.
TEST_F(ApplicationDataManagerTest, WipeTouchesOnlyTheSaveFilesAndTheGameSettings) {
  SaveProgress(6);
  SaveProgress(6);
  BodyParts parts;
  parts.counterAndFlag = ByteBuilder().I32(99).Bool(true).bytes();  // read before the error
  // Blob types are matched with case, so a lower-case "l" is enough to make the body unreadable.
  parts.blobs = ByteBuilder().I32(1).Str("l").Bool(true).Bool(true).bytes();
  WriteBytes(SavePath(), Compress(parts.Build()));
  WriteBytes(BackupPath(), Compress(parts.Build()));
  WriteBytes(DataFolder() + "/other.txt", Bytes{'k'});
  // The kept settings are stored as 0 and read back below with a default of 1. A key deleted by
  // the wipe would therefore show up as 1.
  engine::PlayerPrefs::SetInt("parents_enabled", 0);
  engine::PlayerPrefs::SetInt("cross_promotion_enabled", 0);
  engine::PlayerPrefs::SetInt("music_enabled", 0);
  engine::PlayerPrefs::SetString("OmbrixVorlixBaseUrl", "http://local");
  engine::PlayerPrefs::SetFloat("game_volume", 0.5f);
  // Adds a key to the list that the wipe leaves alone. The list is static, so the entry is taken
  // off again as soon as the constructor, where the wipe happens, is done.
  ApplicationDataManager::HostOwnedSettingKeys().push_back("host_text");
  engine::PlayerPrefs::SetString("host_text", "kept");

  ApplicationDataManager manager;
  ApplicationDataManager::HostOwnedSettingKeys().pop_back();

  ExpectDefaults(manager);  // nothing of the corrupt body survives, the counter included
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  EXPECT_FALSE(std::filesystem::exists(BackupPath()));
  EXPECT_FALSE(std::filesystem::exists(DataFolder() + "/application"));
  // This file lies next to the save folder and not inside it, so it marks how far the wipe may
  // reach.
  EXPECT_EQ(ReadBytes(DataFolder() + "/other.txt"), Bytes{'k'});
  EXPECT_EQ(engine::PlayerPrefs::GetInt("parents_enabled", 1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("cross_promotion_enabled", 1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("music_enabled", 1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetString("host_text"), "kept");
  // Settings that are on no kept list are gone, whether they hold text or a number.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("OmbrixVorlixBaseUrl"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("game_volume"));

  // The next save makes new files in a new folder.
  ASSERT_TRUE(manager.SaveData());
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
  // A backup exists after this first save too, although there was no earlier main file to copy.
  EXPECT_TRUE(std::filesystem::exists(BackupPath()));
}

// Differs from a body that cannot be parsed: here the bytes cannot even be decompressed, and the
// files are left where they are.
TEST_F(ApplicationDataManagerTest, FilesThatDoNotDecompressGiveDefaultsWithoutAWipe) {
  WriteBytes(SavePath(), Bytes{});
  WriteBytes(BackupPath(), Bytes{1, 2, 3});
  ApplicationDataManager manager;
  ExpectDefaults(manager);
  // One warning for the main file and one for the backup, so both were tried.
  EXPECT_EQ(CountWarnings("Failed to decompress file"), 2);
  EXPECT_TRUE(std::filesystem::exists(BackupPath()));
}

// The request is a setting that the manager reads when it is created. Releasing the instance and
// asking for it again stands for a restart of the game.
TEST_F(ApplicationDataManagerTest, ResetRequestIsHonouredOncePerProcess) {
  SaveProgress(25);
  engine::PlayerPrefs::SetInt("delete_zanthe_progress", 1);

  ApplicationDataManager& manager = ApplicationDataManager::Instance();
  ExpectDefaults(manager);  // the whole player record, not only rooms and achievements
  EXPECT_EQ(zanthe::Tracking::SentEvents(), std::vector<std::string>{"[Settings]-Reset"});
  // The request is set back to 0 and not deleted; the default of -1 would tell the two apart.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("delete_zanthe_progress", -1), 0);

  // Asked again while the game runs: read only when the manager is made.
  engine::PlayerPrefs::SetInt("delete_zanthe_progress", 1);
  MakeProgress(manager, 2);
  EXPECT_EQ(&ApplicationDataManager::Instance(), &manager);
  EXPECT_EQ(manager.GetCharacterData().QuillomTransformations, 2);
  // Still one event: the request set above waits until a manager is next created.
  EXPECT_EQ(zanthe::Tracking::SentEvents().size(), 1u);

  // The next process sees it.
  ApplicationDataManager::ReleaseInstance();
  ExpectDefaults(ApplicationDataManager::Instance());
  // The second manager honoured the waiting request and sent an event of its own.
  EXPECT_EQ(zanthe::Tracking::SentEvents().size(), 2u);
}

TEST_F(ApplicationDataManagerTest, NoResetRequestSendsNothing) {
  engine::PlayerPrefs::SetInt("delete_zanthe_progress", 0);
  SaveProgress(3);
  ApplicationDataManager manager;
  EXPECT_EQ(manager.GetCharacterData().QuillomTransformations, 3);
  EXPECT_TRUE(zanthe::Tracking::SentEvents().empty());
}

TEST_F(ApplicationDataManagerTest, SavingOutsidePlayDoesNothing) {
  ApplicationDataManager manager;
  // The flag belongs to the whole process, so it is switched back right after the call, for the
  // tests that follow.
  engine::Application::SetIsPlaying(false);
  EXPECT_FALSE(manager.SaveData());
  engine::Application::SetIsPlaying(true);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(ApplicationDataManagerTest, PlayerRecordInstanceFollowsItsManager) {
  {
    ApplicationDataManager manager;
    EXPECT_EQ(zanthe::CharacterData::Instance, &manager.GetCharacterData());
  }
  // The static pointer is cleared when its manager is destroyed, so code that uses it afterwards
  // finds null and not a dead record.
  EXPECT_EQ(zanthe::CharacterData::Instance, nullptr);
}

std::string Incompressible() {
  std::string text(DataManager::bufferSize, ' ');
  std::uint32_t x = 1;
  // A linear congruential generator that wraps at 32 bits. The top byte is taken because the low
  // bits of such a generator repeat quickly. The first step gives 1015568748, whose top byte is
  // 60, the character '<'. With a fixed seed the text is the same on each run.
  for (char& c : text) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
  return text;
}

TEST_F(ApplicationDataManagerTest, FailingSavesAreCaughtAndKeepTheLastGoodProgress) {
  SaveProgress(8);
  {
    ApplicationDataManager manager;
    manager.GetCharacterData().QuillomTransformations = 9;
    // A puzzle name too random to compress into 1 MiB: every save of this state fails.
    manager.GetCharacterData().puzzleDataList.push_back({Incompressible(), 1});
    EXPECT_FALSE(manager.SaveData());
    // The second attempt must fail in the same way and give its own warning, so a failed save
    // leaves the manager able to try again.
    EXPECT_FALSE(manager.SaveData());
    EXPECT_EQ(CountWarnings("Failed to compress buffer"), 2);
  }
  Reset();
  {
    ApplicationDataManager next;
    // The counter was 9 in memory when the saves failed, and the file still holds 8.
    EXPECT_EQ(next.GetCharacterData().QuillomTransformations, 8);

    // A file-system error is caught as well.
    Reset();
    std::filesystem::remove_all(DataFolder() + "/application");
    // A plain file now stands where the save folder belongs, so the folder cannot be made and the
    // write fails in the file system and not in the compression.
    WriteBytes(DataFolder() + "/application", Bytes{1});
    // Starts as true, so the false expected below can come only from the call.
    bool saved = true;
    EXPECT_NO_THROW(saved = next.SaveData());
    EXPECT_FALSE(saved);
  }
}

// Written at once or on the save worker, the files pass through the same steps in the same order.
TEST_F(ApplicationDataManagerTest, SaveStoppedAtAnyStepLoadsTheOldOrTheNewProgress) {
  // Two ways of saving times five steps give ten runs. Each starts from an emptied folder, with 11
  // in the main file and 10 in the backup.
  for (bool background : {false, true})
  for (DataManager::WriteStep stop :
       {DataManager::WriteStep::BackupStaged, DataManager::WriteStep::BackupReplaced,
        DataManager::WriteStep::BodyBuilt, DataManager::WriteStep::MainStaged,
        DataManager::WriteStep::MainReplaced}) {
    SCOPED_TRACE(std::string(background ? "background " : "at once ") + std::to_string(static_cast<int>(stop)));
    Reset();
    std::filesystem::remove_all(DataFolder());
    SaveProgress(10);
    SaveProgress(11);
    {
      ApplicationDataManager manager;
      manager.GetCharacterData().QuillomTransformations = 12;
      // The hook is asked at each write step and returns false at the chosen one, which ends the
      // save there as if the game had stopped.
      DataManager::SetWriteStepHook([stop](DataManager::WriteStep step) { return step != stop; });
      if (background) {
        EXPECT_TRUE(manager.SaveDataInBackground());
        // Has to come before the hook is removed: the worker may still be writing, and without the
        // hook it would run through to the end.
        ApplicationDataManager::WaitForPendingSaves();
        // A stopped save counts as failed even at MainReplaced, when the new file is already in
        // place.
        EXPECT_TRUE(ApplicationDataManager::saveTally().lastFailed);
      } else {
        EXPECT_FALSE(manager.SaveData());
      }
      DataManager::SetWriteStepHook(nullptr);
    }
    Reset();  // a new process
    ApplicationDataManager next;
    // The new progress counts from the moment the main file is replaced. At the four earlier stops
    // the main file still holds 11, so the result is never the older backup's 10 nor the defaults.
    EXPECT_EQ(next.GetCharacterData().QuillomTransformations,
              stop == DataManager::WriteStep::MainReplaced ? 12 : 11);
  }
}

}  // namespace
