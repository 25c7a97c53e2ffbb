// Save files the file system will not fully hand over: read-only or closed files, and reads that
// fail part way. Progress in them is read when it can be, and never written over when not.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>

#include "engine/platform/file_stream.h"
#include "save_test_support.h"
#include "tests/support/unprivileged_user.h"

namespace {

using namespace save_test;
using testing_support::UnprivilegedUser;
using zanthe::ApplicationDataManager;
using zanthe::OmbrixStorage::DataManager;
namespace fs = std::filesystem;

class UnreadableSaveTest : public SaveTest {
 protected:
  // A main file with counter 7 over a backup with counter 5.
  void SaveTwoRuns() {
    for (int counter : {5, 7}) {
      ApplicationDataManager manager;
      manager.GetCharacterData().QuillomTransformations = counter;
      ASSERT_TRUE(manager.SaveData());
    }
    Reset();
  }
  // The save files get mode, their folders are opened to the unprivileged user.
  void SetSaveFileModes(fs::perms mode) {
    UnprivilegedUser::OpenFolders({root_, DataFolder(), DataFolder() + "/application"});
    fs::permissions(SavePath(), mode);
    fs::permissions(BackupPath(), mode);
  }
  // The counter a file holds, read as it lies (privileged), or -1.
  int CounterIn(const std::string& path) {
    Reset();
    auto reader = DataManager::ReaderFromCompressedFile(path, true);
    if (!reader) return -1;
    auto body = ApplicationDataManager::ParseAllData(*reader);
    return body ? body->character.QuillomTransformations : -1;
  }
  // One start of the game and its save on quit; the counter it loaded.
  int Run(bool expectSaved) {
    Reset();
    ApplicationDataManager& manager = ApplicationDataManager::Instance();
    const int loaded = manager.GetCharacterData().QuillomTransformations;
    EXPECT_EQ(manager.SaveData(), expectSaved);
    ApplicationDataManager::ReleaseInstance();
    return loaded;
  }
  bool AnyWarningStartsWith(const std::string& start) {
    for (const std::string& w : Warnings()) {
      if (w.rfind(start, 0) == 0) return true;
    }
    return false;
  }
};

TEST_F(UnreadableSaveTest, ReadOnlySaveFilesAreReadAndKeepTheirProgressOverTwoRuns) {
  SaveTwoRuns();
  SetSaveFileModes(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ClearWarnings();
  {
    UnprivilegedUser user;
    if (auto why = user.WhyModesAreNotEnforced(SavePath(), O_RDWR)) GTEST_SKIP() << *why;
    EXPECT_EQ(Run(true), 7) << "first run";
    EXPECT_EQ(Run(true), 7) << "second run";
  }
  EXPECT_EQ(CountWarnings("Failed to decompress file"), 0);
  EXPECT_EQ(CounterIn(SavePath()), 7);
  EXPECT_EQ(CounterIn(BackupPath()), 7);
}

TEST_F(UnreadableSaveTest, SaveFilesThatCannotBeOpenedAreReportedAndNeverWrittenOver) {
  SaveTwoRuns();
  const auto main = ReadBytes(SavePath());
  const auto backup = ReadBytes(BackupPath());
  SetSaveFileModes(fs::perms::none);
  ClearWarnings();
  {
    UnprivilegedUser user;
    if (auto why = user.WhyModesAreNotEnforced(SavePath(), O_RDONLY)) GTEST_SKIP() << *why;
    EXPECT_EQ(Run(false), 0) << "first run plays on defaults";
    EXPECT_EQ(Run(false), 0) << "second run";
  }
  EXPECT_EQ(CountWarnings("Failed to decompress file"), 0) << "a closed file is no corrupt one";
  EXPECT_TRUE(AnyWarningStartsWith("Failed to open file " + SavePath() + ": Permission denied"));
  EXPECT_EQ(ReadBytes(SavePath()), main);
  EXPECT_EQ(ReadBytes(BackupPath()), backup);

  // Once the files open again, the progress is there.
  SetSaveFileModes(fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Run(true), 7);
}

TEST_F(UnreadableSaveTest, MainFileThatCannotBeOpenedIsNotWrittenOverFromTheBackup) {
  SaveTwoRuns();
  const auto main = ReadBytes(SavePath());
  SetSaveFileModes(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(SavePath(), fs::perms::none);
  {
    UnprivilegedUser user;
    if (auto why = user.WhyModesAreNotEnforced(SavePath(), O_RDONLY)) GTEST_SKIP() << *why;
    EXPECT_EQ(Run(false), 5) << "the backup is read";
  }
  EXPECT_EQ(ReadBytes(SavePath()), main) << "the newer progress may be in the main file";
}

TEST_F(UnreadableSaveTest, ReadOnlyOpensNeitherCreateNorAskForWriteAccess) {
  // As root too: a read of a missing file makes neither the file nor its folder.
  auto& pool = DataManager::fileStreamPool();
  const std::string missing = DataFolder() + "/nowhere/file.bin";
  int error = 0;
  EXPECT_EQ(pool.AcquireStream(missing, engine::FileAccess::Read, &error), nullptr);
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(fs::exists(DataFolder() + "/nowhere"));
  EXPECT_FALSE(ReadBody(SavePath()).has_value());
  EXPECT_FALSE(fs::exists(SavePath()));
  EXPECT_FALSE(fs::exists(BackupPath()));

  // A stream held for reading serves reads, and is opened again when writing is asked for.
  WriteBytes(SavePath(), Bytes{1, 2});
  engine::FileStream* reading = pool.AcquireStream(SavePath(), engine::FileAccess::Read);
  ASSERT_NE(reading, nullptr);
  EXPECT_FALSE(reading->CanWrite());
  EXPECT_EQ(pool.AcquireStream(SavePath(), engine::FileAccess::Read), reading);
  engine::FileStream* writing = pool.AcquireStream(SavePath());
  ASSERT_NE(writing, nullptr);
  EXPECT_TRUE(writing->CanWrite());
  EXPECT_EQ(pool.AcquireStream(SavePath(), engine::FileAccess::Read), writing);
  pool.ReleaseStream(SavePath());
}

TEST_F(UnreadableSaveTest, CopyStopsAtAReadErrorInsteadOfTakingItForTheEnd) {
  // Reading this process's memory at address 0 fails with an error (as root too).
  engine::FileStream failing("/proc/self/mem", engine::FileAccess::Read);
  if (!failing.IsOpen()) GTEST_SKIP() << "no /proc/self/mem to read from";
  engine::FileStream destination(root_ + "/copy.bin");
  ASSERT_TRUE(destination.IsOpen());
  EXPECT_FALSE(DataManager::CopyStreamToStream(failing, destination));
  EXPECT_NE(failing.lastError(), 0);
}

TEST_F(UnreadableSaveTest, MainFileCutShortDuringTheBackupCopyKeepsTheOldBackup) {
  const auto writing = [](std::uint8_t tag) {
    return [tag](engine::BinaryWriter& writer) { writer.WriteBytes(Bytes(64, tag)); };
  };
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), writing(1)));
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), writing(2)));
  const auto backup = ReadBytes(BackupPath());
  ClearWarnings();
  // Another program empties the main file between the check of its body and the copy.
  const auto cutsTheFile = [this](engine::BinaryReader&) {
    fs::resize_file(SavePath(), 0);
    return true;
  };
  EXPECT_FALSE(DataManager::WriteFile(SavePath(), writing(3), cutsTheFile));
  EXPECT_EQ(ReadBytes(BackupPath()), backup);
  EXPECT_TRUE(AnyWarningStartsWith("Failed to read file " + SavePath()));
  EXPECT_FALSE(fs::exists(BackupPath() + ".tmp"));
  EXPECT_EQ(ReadBody(SavePath()), Bytes(64, 1)) << "the read falls back to the kept backup";
}

}  // namespace
