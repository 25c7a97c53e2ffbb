/*
 * Exercises Files against the real file system: creating, listing and deleting folders, bounded
 * reads, copies, moves and atomic writes. A test builds its starting state in a TempDir, mostly
 * through Write, then checks both the returned value and what is left on disk, because a failed
 * call must keep the old contents and leave no stray file behind. Three tests change state of the
 * whole process (working folder, effective user, file-size limit) and put it back before their
 * final checks.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::TempDir;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Setup goes through the atomic write that is itself under test, so a fault there shows up as
// failed ASSERTs across this suite.
bool Write(const std::string& path, const std::string& s) {
  return Files::WriteAllAtomic(path, Text(s));
}

TEST(FilesTest, FoldersAreCreatedWithParentsListedAndDeletedRecursively) {
  TempDir tmp;
  const std::string deep = tmp / "a/b/c";
  ASSERT_TRUE(Files::CreateDirectories(deep));
  EXPECT_TRUE(Files::CreateDirectories(deep));  // already there
  EXPECT_TRUE(Files::DirectoryExists(deep));
  EXPECT_FALSE(Files::Exists(deep));  // a folder is not a file
  ASSERT_TRUE(Write(tmp / "a/z.txt", "z"));
  ASSERT_TRUE(Write(tmp / "a/b/y.txt", "y"));

  // Lists are compared as vectors, so order counts. Names are relative to the listed folder, and
  // y.txt inside b does not appear: listing does not descend.
  EXPECT_EQ(Files::List(tmp / "a"), (std::vector<std::string>{"b", "z.txt"}));
  EXPECT_EQ(Files::ListFiles(tmp / "a"), (std::vector<std::string>{"z.txt"}));
  EXPECT_EQ(Files::ListDirectories(tmp / "a"), (std::vector<std::string>{"b"}));
  EXPECT_TRUE(Files::List(tmp / "missing").empty());

  EXPECT_FALSE(Files::DeleteDirectory(tmp / "a/z.txt"));  // not a folder: left alone
  EXPECT_TRUE(Files::Exists(tmp / "a/z.txt"));
  EXPECT_TRUE(Files::DeleteDirectory(tmp / "a"));
  EXPECT_FALSE(Files::DirectoryExists(tmp / "a"));
  EXPECT_TRUE(Files::DeleteDirectory(tmp / "a"));  // gone already
}

TEST(FilesTest, CreateDirectoriesFailsThroughAFile) {
  TempDir tmp;
  ASSERT_TRUE(Write(tmp / "file", "x"));
  EXPECT_FALSE(Files::CreateDirectories(tmp / "file/sub"));
}

TEST(FilesTest, DeleteFileLeavesFoldersAlone) {
  TempDir tmp;
  ASSERT_TRUE(Write(tmp / "f", "x"));
  ASSERT_TRUE(Files::CreateDirectories(tmp / "d"));
  EXPECT_TRUE(Files::DeleteFile(tmp / "f"));
  EXPECT_FALSE(Files::Exists(tmp / "f"));
  EXPECT_TRUE(Files::DeleteFile(tmp / "f"));  // nothing to delete
  EXPECT_FALSE(Files::DeleteFile(tmp / "d"));
  EXPECT_TRUE(Files::DirectoryExists(tmp / "d"));
}

TEST(FilesTest, BadPathsFailQuietly) {
  // The length is passed because a plain literal would end at the NUL: "/tmp/a" is 6 characters,
  // and the NUL and "b" make 8.
  const std::string withNul("/tmp/a\0b", 8);
  // The last path has no parent folder, so writing to it fails for root too.
  const std::string paths[] = {"", withNul, "/nonexistent-root-folder/x/y"};
  for (const std::string& p : paths) {
    EXPECT_FALSE(Files::Exists(p));
    EXPECT_FALSE(Files::DirectoryExists(p));
    EXPECT_FALSE(Files::ReadAll(p, 100).has_value());
    EXPECT_FALSE(Files::ReadText(p).has_value());
    EXPECT_FALSE(Files::WriteAllAtomic(p, Text("x")));
    EXPECT_FALSE(Files::Copy(p, p, true));
    EXPECT_FALSE(Files::Replace(p, p));
    EXPECT_TRUE(Files::List(p).empty());
  }
  // The missing-folder path is not tried here: root could really create it, and deleting a file
  // that is not there counts as success.
  EXPECT_FALSE(Files::CreateDirectories(withNul));
  EXPECT_FALSE(Files::DeleteFile(withNul));
}

// Run inside a scratch folder, so a failing guard could only delete that.
TEST(FilesTest, RefusesToDeleteTheWorkingFolder) {
  TempDir tmp;
  ASSERT_TRUE(Files::CreateDirectories(tmp / "sub"));
  ASSERT_TRUE(Write(tmp / "marker", "x"));
  // The working folder belongs to the whole process, so the results are collected first and
  // checked once it is restored.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(tmp.path());
  std::vector<bool> results;
  // "sub/.." leads back to the working folder only because sub exists, so a guard that compares
  // the text with "." would miss it.
  for (const char* p : {"", ".", "./", "sub/..", "sub/../"})
    results.push_back(Files::DeleteDirectory(p));
  std::filesystem::current_path(previous);
  for (const bool deleted : results) EXPECT_FALSE(deleted);
  EXPECT_TRUE(Files::Exists(tmp / "marker"));
}

TEST(FilesTest, ReadAllIsBoundedAndRefusesNonFiles) {
  TempDir tmp;
  ASSERT_TRUE(Write(tmp / "ten", "0123456789"));
  // The limit is inclusive: ten bytes pass with 10. With 9 the read fails outright instead of
  // returning the first nine.
  EXPECT_EQ(Files::ReadAll(tmp / "ten", 10), Text("0123456789"));
  EXPECT_FALSE(Files::ReadAll(tmp / "ten", 9).has_value());
  EXPECT_FALSE(Files::ReadAll(tmp.path(), 1000).has_value());   // a folder
  EXPECT_FALSE(Files::ReadAll("/dev/zero", 1000).has_value());  // never ends
  ASSERT_TRUE(Files::WriteAllAtomic(tmp / "empty", {}));
  // An empty file is a success holding no bytes, distinct from the empty optional that reports a
  // failure.
  EXPECT_EQ(Files::ReadAll(tmp / "empty", 0), Bytes{});
}

TEST(FilesTest, CopyHonoursOverwrite) {
  TempDir tmp;
  ASSERT_TRUE(Write(tmp / "a", "new"));
  ASSERT_TRUE(Write(tmp / "b", "old"));
  EXPECT_FALSE(Files::Copy(tmp / "a", tmp / "b", false));
  EXPECT_EQ(Files::ReadText(tmp / "b"), "old");
  EXPECT_TRUE(Files::Copy(tmp / "a", tmp / "b", true));
  EXPECT_EQ(Files::ReadText(tmp / "b"), "new");
  EXPECT_TRUE(Files::Copy(tmp / "a", tmp / "c", false));
  EXPECT_EQ(Files::ReadText(tmp / "c"), "new");
  EXPECT_FALSE(Files::Copy(tmp / "missing", tmp / "d", true));
  EXPECT_FALSE(Files::Exists(tmp / "d"));
  EXPECT_EQ(Files::List(tmp.path()), (std::vector<std::string>{"a", "b", "c"}));  // no temp left
}

TEST(FilesTest, MoveRefusesAnExistingTargetReplaceDoesNot) {
  TempDir tmp;
  ASSERT_TRUE(Write(tmp / "a", "A"));
  ASSERT_TRUE(Write(tmp / "b", "B"));
  EXPECT_FALSE(Files::Move(tmp / "a", tmp / "b"));
  EXPECT_EQ(Files::ReadText(tmp / "b"), "B");
  EXPECT_TRUE(Files::Replace(tmp / "a", tmp / "b"));
  EXPECT_EQ(Files::ReadText(tmp / "b"), "A");
  EXPECT_FALSE(Files::Exists(tmp / "a"));
  EXPECT_TRUE(Files::Move(tmp / "b", tmp / "c"));
  EXPECT_EQ(Files::ReadText(tmp / "c"), "A");
}

TEST(FilesTest, WriteAllAtomicReplacesAndLeavesNoTemporaryFile) {
  TempDir tmp;
  ASSERT_TRUE(Write(tmp / "f.json", "first"));
  ASSERT_TRUE(Write(tmp / "f.json", "second, longer"));
  // The last text is shorter than the one before, so an overwrite in place without truncating
  // would read back as "3econd, longer".
  ASSERT_TRUE(Write(tmp / "f.json", "3"));
  EXPECT_EQ(Files::ReadText(tmp / "f.json"), "3");
  EXPECT_EQ(Files::List(tmp.path()), (std::vector<std::string>{"f.json"}));
}

TEST(FilesTest, WriteAllAtomicKeepsTheOldFileWhenTheTargetIsAFolder) {
  TempDir tmp;
  ASSERT_TRUE(Files::CreateDirectories(tmp / "d"));
  EXPECT_FALSE(Write(tmp / "d", "x"));
  EXPECT_TRUE(Files::DirectoryExists(tmp / "d"));
  EXPECT_EQ(Files::List(tmp.path()), (std::vector<std::string>{"d"}));
  // The write does not create missing parent folders.
  EXPECT_FALSE(Write(tmp / "missing-folder/f", "x"));
}

// As root, permissions are tested under an unprivileged effective user for the write itself.
TEST(FilesTest, WriteAllAtomicKeepsTheOldFileInAnUnwritableFolder) {
  TempDir tmp;
  const std::string dir = tmp / "locked";
  ASSERT_TRUE(Files::CreateDirectories(dir));
  ASSERT_TRUE(Write(dir + "/f", "good"));
  // The unprivileged user must be able to pass through the scratch folder, so that only the locked
  // one, readable but closed to new entries, stops the write.
  ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  // Root ignores permission bits, so without the switch the write would succeed.
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(::seteuid(65534), 0);
  }
  const bool written = Write(dir + "/f", "bad");
  if (asRoot) {
    // Only the effective user was changed, which is why root can be taken back. It must be, before
    // the chmod: user 65534 does not own the folder.
    ASSERT_EQ(::seteuid(0), 0);
  }
  ::chmod(dir.c_str(), 0755);
  EXPECT_FALSE(written);
  EXPECT_EQ(Files::ReadText(dir + "/f"), "good");
  EXPECT_EQ(Files::List(dir), (std::vector<std::string>{"f"}));
}

// A write that fails half way (here: the file-size limit) must not touch the old file.
TEST(FilesTest, WriteAllAtomicKeepsTheOldFileWhenTheWriteFails) {
  TempDir tmp;
  const std::string path = tmp / "save";
  ASSERT_TRUE(Write(path, "good"));

  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct sigaction ignore {
  }, previous{};
  // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the code
  // can handle.
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
  struct rlimit small = old;
  // Only the soft limit drops. An unprivileged process could not raise a lowered hard limit again.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

  // 5000 bytes against a limit of 1000: the file can grow to 1000 bytes before writing fails, so
  // the failure comes part way through.
  const bool written = Files::WriteAllAtomic(path, Bytes(5000, 0x41));

  ::setrlimit(RLIMIT_FSIZE, &old);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(written);
  EXPECT_EQ(Files::ReadText(path), "good");
  EXPECT_EQ(Files::List(tmp.path()), (std::vector<std::string>{"save"}));
}

}  // namespace
}  // namespace engine
