// The storage under the save manager: backup, fallback, compression limits, and saves that
// fail or stop half way.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "save_test_support.h"

namespace {

using namespace save_test;
using zanthe::OmbrixStorage::DataManager;
using zanthe::OmbrixStorage::DirectoryNotFoundError;
using Step = DataManager::WriteStep;

// The order here is the order in which a write reaches its steps: the backup is staged and
// replaced before the new body is even built. The stop test walks this list twice, once for each
// of two saves, which gives 5 x 5 = 25 pairs.
const Step kSteps[] = {Step::BackupStaged, Step::BackupReplaced, Step::BodyBuilt, Step::MainStaged,
                       Step::MainReplaced};

// The first byte holds the size and the rest repeat the tag, so Body(2) is 64 followed by 63 twos.
// The size must be at least 1 because body[0] is written unconditionally, and above 255 that byte
// keeps just the low eight bits.
Bytes Body(std::uint8_t tag, std::size_t size = 64) {
  Bytes body(size, tag);
  body[0] = static_cast<std::uint8_t>(size);
  return body;
}

// The lambda captures the body by value, so the delegate stays valid after the temporary passed in
// is gone.
DataManager::SaveDelegate Writing(const Bytes& body) {
  return [body](engine::BinaryWriter& writer) { writer.WriteBytes(body); };
}

// Random bytes have no pattern to squeeze, so compressing a full buffer of them gives a result
// that no longer fits the buffer. The fixed seed makes each run use the same bytes.
Bytes Incompressible(std::size_t size) {
  std::mt19937 rng(7);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

class DataManagerTest : public SaveTest {};

// With no main file to copy yet, the first save still creates the backup, as a file of zero bytes.
// The missing .tmp shows that the staged file was moved into place and not left beside the save.
TEST_F(DataManagerTest, FirstSaveMakesTheFolderAnEmptyBackupAndTheFile) {
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(1))));
  EXPECT_TRUE(std::filesystem::is_directory(DataFolder() + "/application"));
  EXPECT_EQ(ReadBytes(BackupPath()), Bytes{});
  EXPECT_EQ(Decompress(*ReadBytes(SavePath())), Body(1));
  EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(DataManagerTest, AfterTwoSavesTheBackupHoldsTheFirstFile) {
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(1))));
  const auto first = ReadBytes(SavePath());
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(2))));
  // Raw file bytes are compared, so the backup must be an exact copy of the earlier file and not a
  // fresh compression of its body.
  EXPECT_EQ(ReadBytes(BackupPath()), first);
  EXPECT_EQ(ReadBody(SavePath()), Body(2));
  EXPECT_EQ(ReadBody(BackupPath(), true), Body(1));
}

// What the reader gives for each state of the two files.
struct FallbackCase {
  const char* name;
  std::optional<Bytes> main;  // nothing: the file is missing
  std::optional<Bytes> backup;
  // Nothing here means that neither file gave a body.
  std::optional<Bytes> expected;
  // Counts the files that were found but could not be decompressed. An empty file counts as one, a
  // missing file does not.
  int warnings;
};

TEST_F(DataManagerTest, ReaderFallsBackToTheBackup) {
  const Bytes good = Compress(Body(5));
  const Bytes older = Compress(Body(4));
  const Bytes garbage = {0xff, 0x00, 0x13, 0x37, 0x42};
  // One byte past the limit is the smallest size that must be refused.
  const Bytes oversized(DataManager::bufferSize + 1, 0);
  const FallbackCase cases[] = {
      {"good main", good, older, Body(5), 0},
      {"empty main", Bytes{}, older, Body(4), 1},
      {"missing main", std::nullopt, older, Body(4), 0},
      {"garbage main", garbage, older, Body(4), 1},
      {"main over 1 MiB", oversized, older, Body(4), 1},
      {"both bad", Bytes{}, garbage, std::nullopt, 2},
      {"bad main, no backup", garbage, std::nullopt, std::nullopt, 1},
      {"neither file", std::nullopt, std::nullopt, std::nullopt, 0},
  };
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // Without this, a file left by the case before would stand in for one that this case wants
    // missing.
    std::filesystem::remove_all(DataFolder());
    if (c.main) WriteBytes(SavePath(), *c.main);
    if (c.backup) WriteBytes(BackupPath(), *c.backup);
    ClearWarnings();
    EXPECT_EQ(ReadBody(SavePath()), c.expected);
    EXPECT_EQ(CountWarnings("Failed to decompress file"), c.warnings);
    // The total must match as well, so a warning with any other text fails the case.
    EXPECT_EQ(static_cast<int>(Warnings().size()), c.warnings);
  }
}

TEST_F(DataManagerTest, BodyThatDoesNotFitIsNotWrittenAndNothingIsLost) {
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(1))));
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(2))));
  // Here the main file holds Body(2) and the backup Body(1), two different contents, so the checks
  // below can tell which file was copied where.
  const auto main = ReadBytes(SavePath());
  const auto backup = ReadBytes(BackupPath());

  // Two failing saves in a row: the literal design would have emptied both files by now.
  for (int i = 0; i < 2; ++i) {
    ClearWarnings();
    // The body is exactly as large as the buffer, so it can be written there. It is the compressed
    // form that does not fit.
    EXPECT_FALSE(DataManager::WriteFile(SavePath(), Writing(Incompressible(DataManager::bufferSize))));
    EXPECT_EQ(CountWarnings("Failed to compress buffer"), 1);
  }
  EXPECT_EQ(ReadBytes(SavePath()), main);
  // The backup step comes before the body is built, so a save that fails on its body has already
  // copied Body(2) over Body(1). The second failing save copies the same bytes again.
  EXPECT_EQ(ReadBytes(BackupPath()), main) << "the backup was refreshed from a main file that reads";
  EXPECT_NE(ReadBytes(BackupPath()), backup);
  EXPECT_EQ(ReadBody(SavePath()), Body(2));
  EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));

  // A body over the buffer itself fails the same way.
  EXPECT_FALSE(DataManager::WriteFile(SavePath(), Writing(Bytes(DataManager::bufferSize + 1, 0))));
  EXPECT_EQ(ReadBody(SavePath()), Body(2));
}

TEST_F(DataManagerTest, MainFileThatFailsTheCheckIsNotCopiedOverTheBackup) {
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(1))));
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(2))));
  const auto backup = ReadBytes(BackupPath());
  // Returning true accepts the file. Bodies made by Body() start with 64, so the first half is
  // false and the tag decides: Body(2) gives false and is rejected, other tags pass.
  const auto rejectTwo = [](engine::BinaryReader& r) { return r.ReadByte() != 64 || r.ReadByte() != 2; };
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(3)), rejectTwo));
  EXPECT_EQ(ReadBytes(BackupPath()), backup);
  EXPECT_EQ(ReadBody(SavePath()), Body(3));

  // A check that throws counts as a rejection.
  const auto throwing = [](engine::BinaryReader& r) { r.ReadBytes(1 << 20); return true; };
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(4)), throwing));
  EXPECT_EQ(ReadBytes(BackupPath()), backup);
}

TEST_F(DataManagerTest, SaveStoppedAfterAnyStepNeverLosesThePreviousSave) {
  for (Step first : kSteps) {
    for (Step second : kSteps) {
      SCOPED_TRACE(::testing::Message() << "stops after " << static_cast<int>(first) << " then "
                                        << static_cast<int>(second));
      Reset();
      std::filesystem::remove_all(DataFolder());
      ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(1))));
      ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(2))));

      Step stopAt = first;
      // stopAt is captured by reference, so assigning it further down moves the stop for the
      // second save without setting a new hook. Returning false ends the write at that step.
      DataManager::SetWriteStepHook([&stopAt](Step step) { return step != stopAt; });
      EXPECT_FALSE(DataManager::WriteFile(SavePath(), Writing(Body(3))));
      // A stop after the last step still reports false, although the new file is already in place.
      // Stops at the four earlier steps leave the main file untouched.
      const Bytes afterFirst = first == Step::MainReplaced ? Body(3) : Body(2);
      EXPECT_EQ(ReadBody(SavePath()), afterFirst);

      stopAt = second;
      EXPECT_FALSE(DataManager::WriteFile(SavePath(), Writing(Body(4))));
      // For example, stopping at MainReplaced and then at BodyBuilt leaves Body(3) in the main
      // file, since the second save got no further than its backup.
      const Bytes afterSecond = second == Step::MainReplaced ? Body(4) : afterFirst;
      EXPECT_EQ(ReadBody(SavePath()), afterSecond);
      // Whatever the main file holds, the backup is a good earlier save.
      const auto backup = ReadBody(BackupPath(), true);
      ASSERT_TRUE(backup.has_value());
      // Body(1) remains if both saves stop at BackupStaged, Body(2) if the backup was replaced
      // while the main file still held it, and Body(3) if the first save reached its last step.
      // Body(4) cannot be here yet, because a body enters the backup when the next save begins.
      EXPECT_TRUE(*backup == Body(1) || *backup == Body(2) || *backup == Body(3));

      // Left-over staging files do not disturb the next save.
      DataManager::SetWriteStepHook(nullptr);
      ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(5))));
      EXPECT_EQ(ReadBody(SavePath()), Body(5));
      // The completed save first copied what the two stopped saves had left in the main file.
      EXPECT_EQ(ReadBody(BackupPath(), true), afterSecond);
    }
  }
}

TEST_F(DataManagerTest, ThrowingBodyWriterLeavesBothFilesAsTheyWere) {
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(1))));
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(2))));
  const auto main = ReadBytes(SavePath());
  // The exception passes through WriteFile to the caller and is not turned into a false result.
  EXPECT_THROW(DataManager::WriteFile(SavePath(),
                                      [](engine::BinaryWriter&) { throw std::runtime_error("disk"); }),
               std::runtime_error);
  EXPECT_EQ(ReadBytes(SavePath()), main);
  // The backup was refreshed from the main file before the body writer ran, so it reads Body(2).
  EXPECT_EQ(ReadBody(BackupPath(), true), Body(2));
}

TEST_F(DataManagerTest, FileSystemFailuresReportFalseAndKeepTheFiles) {
  // The folder cannot be made: a file stands in its place.
  WriteBytes(DataFolder() + "/application", Bytes{1});
  EXPECT_FALSE(DataManager::WriteFile(SavePath(), Writing(Body(1))));
  EXPECT_EQ(CountWarnings("Failed to create the save folder"), 1);
  std::filesystem::remove(DataFolder() + "/application");

  // The new file cannot be staged: a folder stands where it would be written.
  ASSERT_TRUE(DataManager::WriteFile(SavePath(), Writing(Body(1))));
  // A directory at the staging path makes opening the temporary file for writing fail.
  std::filesystem::create_directories(SavePath() + ".tmp");
  ClearWarnings();
  EXPECT_FALSE(DataManager::WriteFile(SavePath(), Writing(Body(2))));
  EXPECT_EQ(CountWarnings("Failed to write the save file"), 1);
  EXPECT_EQ(ReadBody(SavePath()), Body(1));
  // The backup was empty after the first save, so finding Body(1) in it shows that the backup step
  // finished before staging the main file failed.
  EXPECT_EQ(ReadBody(BackupPath(), true), Body(1));
}

TEST_F(DataManagerTest, StreamPoolKeepsOneStreamPerExactPath) {
  auto& pool = DataManager::fileStreamPool();
  const std::string path = DataFolder() + "/deep/er/File.bin";
  engine::FileStream* a = pool.AcquireStream(path);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(std::filesystem::exists(path)) << "created with its folders";
  const std::uint8_t bytes[] = {1, 2, 3};
  a->Write(bytes, 3);
  EXPECT_EQ(pool.AcquireStream(path), a);
  // Acquiring a path that is already held returns the same stream rewound to its start, although
  // three bytes were just written through it.
  EXPECT_EQ(a->Position(), 0);
  // This path differs from the first in letter case alone and must still get its own stream,
  // because the pool compares paths exactly.
  engine::FileStream* other = pool.AcquireStream(DataFolder() + "/deep/er/file.bin");
  EXPECT_NE(other, a);
  pool.ReleaseStream(path);
  EXPECT_FALSE(pool.IsHeld(path));
  pool.ReleaseStream(DataFolder() + "/deep/er/file.bin");
  EXPECT_EQ(pool.AcquireStream(DataFolder()), nullptr) << "a folder is no file";
}

TEST_F(DataManagerTest, DirectoryCopyCopiesTreesAndRefusesToOverwrite) {
  const std::string from = root_ + "/from";
  const std::string to = root_ + "/to";
  // A try block is used because the message is checked as well as the type.
  try {
    DataManager::DirectoryCopy(from, to, true);
    FAIL() << "missing source";
  } catch (const DirectoryNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()), "Source directory does not exist or could not be found: " + from);
  }
  WriteBytes(from + "/a.bin", Bytes{1});
  WriteBytes(from + "/sub/b.bin", Bytes{2});
  // With the last argument false, files directly in the source are copied and its subfolders are
  // left out.
  DataManager::DirectoryCopy(from, to, false);
  EXPECT_EQ(ReadBytes(to + "/a.bin"), Bytes{1});
  EXPECT_FALSE(std::filesystem::exists(to + "/sub"));
  // The copy above already put a.bin in the target, so this one throws. The recursive copy below
  // therefore needs a fresh target.
  EXPECT_THROW(DataManager::DirectoryCopy(from, to, true), std::runtime_error);
  DataManager::DirectoryCopy(from, root_ + "/to2", true);
  EXPECT_EQ(ReadBytes(root_ + "/to2/sub/b.bin"), Bytes{2});
}

}  // namespace
