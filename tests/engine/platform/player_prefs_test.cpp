/*
 * Checks the key-value settings store and its file on disk. The store is static, so all tests work
 * on one set of values, and SetStoragePath drives its life: it flushes pending changes to the old
 * file, drops the values in memory and loads the new file. Setters change memory and mark the
 * store dirty, Save writes the file together with a backup copy, and Flush writes only when
 * something is pending. Much of the suite damages or removes those files between two path changes
 * and looks at what loading makes of them.
 */
#include "engine/platform/player_prefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/platform/files.h"
#include "engine/platform/json.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {

using test_support::LogRecorder;
using test_support::TempDir;

// The store outlives each test, so it is detached from its file both before and after. A path is
// only prepared here; tests that need a file attach it themselves.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::SetStoragePath("");
    path_ = tmp_ / "settings.prefs.json";
  }
  // This runs before tmp_ is destroyed, so if the switch flushes a pending change, the scratch
  // folder is still there.
  void TearDown() override { PlayerPrefs::SetStoragePath(""); }

  // What a new process would see: the store forgets, then loads the file again.
  void Restart() {
    PlayerPrefs::SetStoragePath("");
    PlayerPrefs::SetStoragePath(path_);
  }

  TempDir tmp_;
  std::string path_;
};

TEST_F(PlayerPrefsTest, ValuesKeepTheirKind) {
  PlayerPrefs::SetInt("i", 7);
  PlayerPrefs::SetFloat("f", 0.25f);
  PlayerPrefs::SetString("s", "text");
  EXPECT_EQ(PlayerPrefs::GetInt("i"), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("s"), "text");
  // Read as another kind: the default.
  EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
  // Kinds are not converted into each other, not even int to float. This is stricter than
  // GetOr<float>, which accepts an integer.
  EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  // A new kind replaces the old value.
  PlayerPrefs::SetString("i", "now text");
  EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::DeleteKey("a");
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::DeleteKey("never there");
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, SurviveARestartWithKindsAndExactValues) {
  PlayerPrefs::SetStoragePath(path_);
  PlayerPrefs::SetInt("music_enabled", 0);
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
  // negating it would not give an int literal.
  PlayerPrefs::SetInt("big", -2147483647 - 1);
  PlayerPrefs::SetFloat("volume", 0.1f);
  PlayerPrefs::SetFloat("whole", 3.0f);  // must stay a float, not turn into an int
  // This lies below the smallest normal float, about 1.18e-38, so it checks that the file text
  // keeps subnormal values too.
  PlayerPrefs::SetFloat("tiny", 1e-38f);
  PlayerPrefs::SetString("OmbrixVorlixBaseUrl", "https://example.test/\"quoted\"\n\xC3\xA9");
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::isDirty());

  Restart();
  // The default 1 differs from the stored 0, so a lost key could not pass for a loaded one.
  EXPECT_EQ(PlayerPrefs::GetInt("music_enabled", 1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("big"), -2147483647 - 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 3.0f);
  // The file holds 3.0 with its fraction, and that alone marks the entry as a float after loading.
  EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-38f);
  EXPECT_EQ(PlayerPrefs::GetString("OmbrixVorlixBaseUrl"),
            "https://example.test/\"quoted\"\n\xC3\xA9");
  EXPECT_FALSE(PlayerPrefs::isDirty());
}

TEST_F(PlayerPrefsTest, FlushWritesOnlyWhenDirtyAndSwitchingPathFlushesFirst) {
  PlayerPrefs::SetStoragePath(path_);
  // With nothing pending, Flush counts as a success although no file appears.
  EXPECT_TRUE(PlayerPrefs::Flush());
  EXPECT_FALSE(Files::Exists(path_));  // nothing changed, nothing written
  PlayerPrefs::SetInt("a", 1);
  EXPECT_TRUE(PlayerPrefs::isDirty());
  PlayerPrefs::SetStoragePath(tmp_ / "other.json");  // the pending change goes to the old file
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  PlayerPrefs::SetStoragePath(path_);
  // The value was never saved explicitly, so finding it here proves that the switch to the other
  // path wrote it out.
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  PlayerPrefs::SetInt("a", 1);  // same value: not a change
  EXPECT_FALSE(PlayerPrefs::isDirty());
}

TEST_F(PlayerPrefsTest, TheFileIsAPlainJsonObject) {
  PlayerPrefs::SetStoragePath(path_);
  PlayerPrefs::SetInt("i", 1);
  PlayerPrefs::SetFloat("f", 0.5f);
  PlayerPrefs::SetString("s", "x");
  ASSERT_TRUE(PlayerPrefs::Save());
  const auto json = ParseJson(Files::ReadText(path_).value_or(""));
  ASSERT_TRUE(json.has_value());
  // The kind of each entry is carried by the JSON type itself, integer, float or string, with no
  // separate tag. A writer that printed 3.0 as 3 would change the kind on the next load.
  EXPECT_TRUE((*json)["i"].is_number_integer());
  EXPECT_TRUE((*json)["f"].is_number_float());
  EXPECT_EQ((*json)["s"], "x");
  // One Save leaves main file and backup with the same content, which is what the fallback after
  // damage relies on.
  EXPECT_EQ(Files::ReadText(PlayerPrefs::BackupPathFor(path_)), Files::ReadText(path_));
}

// A main file found torn or garbled: no crash, the last good copy is used, nothing on disk is
// changed by loading, and the next flush repairs the main file.
TEST_F(PlayerPrefsTest, CorruptMainFileFallsBackToTheLastGoodCopy) {
  PlayerPrefs::SetStoragePath(path_);
  PlayerPrefs::SetInt("parents_enabled", 0);
  PlayerPrefs::SetString("name", "kept");
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string good = Files::ReadText(path_).value();

  // Valid JSON that is not an object, such as the array and the bare string, counts as damage just
  // like torn text.
  const std::string damaged[] = {good.substr(0, good.size() / 2),
                                 "",
                                 "\x01\x02garbage",
                                 "[1, 2, 3]",
                                 "\"just a string\"",
                                 std::string(300, '[')};
  for (const std::string& bytes : damaged) {
    // The path must be dropped before the damage is written. After a fallback load the store is
    // dirty, so dropping the path flushes the good values to the main file; done the other way
    // round, that flush would overwrite the damaged bytes before they were ever loaded.
    PlayerPrefs::SetStoragePath("");
    ASSERT_TRUE(Files::WriteTextAtomic(path_, bytes));
    // A new recorder for each round, started before the load, so a warning from an earlier round
    // cannot satisfy the check below.
    LogRecorder log;
    PlayerPrefs::SetStoragePath(path_);
    EXPECT_EQ(PlayerPrefs::GetInt("parents_enabled", 1), 0) << bytes;
    EXPECT_EQ(PlayerPrefs::GetString("name"), "kept") << bytes;
    EXPECT_FALSE(log.warnings().empty()) << bytes;
    EXPECT_EQ(Files::ReadText(path_), bytes);  // loading wrote nothing
    // Memory now holds the backup's values while the main file is still damaged. Being dirty is
    // what makes the later Flush write at all.
    EXPECT_TRUE(PlayerPrefs::isDirty());
  }
  ASSERT_TRUE(PlayerPrefs::Flush());
  EXPECT_EQ(Files::ReadText(path_), good);
}

TEST_F(PlayerPrefsTest, BothFilesCorruptGiveAnEmptyStoreWithAWarning) {
  ASSERT_TRUE(Files::WriteTextAtomic(path_, "{\"a\": 1"));
  ASSERT_TRUE(Files::WriteTextAtomic(PlayerPrefs::BackupPathFor(path_), "{{{"));
  LogRecorder log;
  PlayerPrefs::SetStoragePath(path_);
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_GE(log.warnings().size(), 1u);
  // Even with no good copy left, loading leaves the damaged file as it was found.
  EXPECT_EQ(Files::ReadText(path_), "{\"a\": 1");
}

TEST_F(PlayerPrefsTest, EntriesOfOtherKindsAreSkippedTheRestKept) {
  ASSERT_TRUE(
      Files::WriteTextAtomic(path_, R"({"ok": 3, "list": [1], "obj": {}, "flag": true, "none": null,
                 "huge": 99999999999, "f": 1.5, "s": "t", "wide": 1e300})"));
  LogRecorder log;
  PlayerPrefs::SetStoragePath(path_);
  EXPECT_EQ(PlayerPrefs::GetInt("ok"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("s"), "t");
  // "huge" is above the int limit of 2147483647 and "wide" is above the float limit of about
  // 3.4e38. Both are skipped instead of being clamped.
  for (const char* key : {"list", "obj", "flag", "none", "huge", "wide"}) {
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  }
  // One warning for each of the six skipped entries.
  EXPECT_EQ(log.warnings().size(), 6u);
}

TEST_F(PlayerPrefsTest, MissingFilesStartEmptyAndQuietly) {
  LogRecorder log;
  PlayerPrefs::SetStoragePath(path_);
  EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
  // Having no file yet is the normal first start, so unlike damage it gives no warning.
  EXPECT_TRUE(log.warnings().empty());
}

TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefused) {
  LogRecorder log;
  PlayerPrefs::SetFloat("f", 1.0f);
  PlayerPrefs::SetFloat("f", std::numeric_limits<float>::infinity());
  PlayerPrefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  // A refused value leaves the earlier one in place instead of removing the key.
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.0f);
  EXPECT_EQ(log.warnings().size(), 2u);
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheStoreDirtyAndTheOldFile) {
  PlayerPrefs::SetStoragePath(path_);
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  // Put a folder where the file's temporary sibling cannot replace it.
  ASSERT_TRUE(Files::DeleteFile(path_));
  ASSERT_TRUE(Files::CreateDirectories(path_));
  LogRecorder log;
  PlayerPrefs::SetInt("a", 2);
  EXPECT_FALSE(PlayerPrefs::Save());
  // Staying dirty lets a later Flush try again, and the new value remains readable in memory
  // meanwhile.
  EXPECT_TRUE(PlayerPrefs::isDirty());
  EXPECT_FALSE(log.warnings().empty());
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

TEST_F(PlayerPrefsTest, WithoutAPathTheStoreIsMemoryOnly) {
  PlayerPrefs::SetInt("a", 1);
  // Save reports whether a file was written, so it fails without a path. Flush succeeds in the
  // same state even though a value has just been set.
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(PlayerPrefs::Flush());
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST(PlayerPrefsPathTest, DefaultPathLiesBesideThePersistentFolder) {
  EXPECT_EQ(PlayerPrefs::DefaultPathFor("/home/u/.local/share/zanthe"),
            "/home/u/.local/share/zanthe.prefs.json");
  // A trailing slash is dropped first; otherwise the name would end up inside the folder instead
  // of beside it.
  EXPECT_EQ(PlayerPrefs::DefaultPathFor("/home/u/.local/share/zanthe/"),
            "/home/u/.local/share/zanthe.prefs.json");
}

}  // namespace
}  // namespace engine
