/*
 * Exercises FileStream on real files in temporary folders: reading, writing, seeking, resizing,
 * reopening, moving and the ways opening can fail. Failures show as false, 0 or -1 instead of
 * exceptions, with the system's error code in lastError. Several tests look at the file a second
 * time through Files or a new stream, so they check what reached the file and not just what the
 * stream reports.
 */
#include "engine/platform/file_stream.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "tests/engine/platform/test_support.h"
#include "tests/support/unprivileged_user.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::TempDir;

// Shrinks the buffer to the count actually read, so a short read shows up as a shorter vector.
Bytes ReadBack(FileStream& s, std::size_t count) {
  Bytes out(count);
  out.resize(s.Read(out.data(), count));
  return out;
}

TEST(FileStreamTest, CreatesMissingFileAndKeepsOneHandleForReadsAndWrites) {
  TempDir tmp;
  const std::string path = tmp / "data.bin";
  FileStream s(path);
  ASSERT_TRUE(s.IsOpen());
  EXPECT_EQ(s.Length(), 0);
  EXPECT_TRUE(Files::Exists(path));

  const Bytes body = {1, 2, 3, 4, 5};
  ASSERT_TRUE(s.Write(body.data(), body.size()));
  EXPECT_EQ(s.Position(), 5);
  EXPECT_EQ(s.Length(), 5);
  // Reads and writes share one position, so after writing five bytes the stream has to go back
  // before it can read any.
  ASSERT_TRUE(s.Seek(1));
  EXPECT_EQ(ReadBack(s, 10), (Bytes{2, 3, 4, 5}));  // short only at the end
  EXPECT_EQ(ReadBack(s, 10), Bytes{});
  // Flushed before the file is read by path, which does not go through this stream.
  ASSERT_TRUE(s.Flush());
  EXPECT_EQ(Files::ReadAll(path, 100), body);
}

TEST(FileStreamTest, SetLengthTruncatesAndClampsThePosition) {
  TempDir tmp;
  FileStream s(tmp / "f");
  const Bytes body(100, 7);
  ASSERT_TRUE(s.Write(body.data(), body.size()));
  ASSERT_TRUE(s.SetLength(10));
  EXPECT_EQ(s.Length(), 10);
  // The position was 100 and is pulled back to the new end.
  EXPECT_EQ(s.Position(), 10);
  ASSERT_TRUE(s.SetLength(0));
  EXPECT_EQ(s.Position(), 0);
  EXPECT_FALSE(s.SetLength(-1));
  EXPECT_FALSE(s.Seek(-1));
}

TEST(FileStreamTest, ReopenSeesTheSameContent) {
  TempDir tmp;
  const std::string path = tmp / "f";
  {
    // The inner scope closes the first stream before the file is opened again. Opening must keep
    // the existing bytes and start at 0.
    FileStream s(path);
    const Bytes body = {9, 9};
    ASSERT_TRUE(s.Write(body.data(), body.size()));
  }
  FileStream again(path);
  ASSERT_TRUE(again.IsOpen());
  EXPECT_EQ(again.Position(), 0);
  EXPECT_EQ(ReadBack(again, 4), (Bytes{9, 9}));
}

TEST(FileStreamTest, FailsByReturnValues) {
  TempDir tmp;
  FileStream closed;
  std::uint8_t b[4] = {};
  EXPECT_FALSE(closed.IsOpen());
  EXPECT_EQ(closed.Read(b, 4), 0u);
  EXPECT_FALSE(closed.Write(b, 4));
  EXPECT_FALSE(closed.Flush());
  EXPECT_EQ(closed.Length(), -1);
  EXPECT_FALSE(closed.Seek(0));

  FileStream folder;
  EXPECT_FALSE(folder.Open(tmp.path()));
  // Open creates a missing file but not a missing parent folder.
  EXPECT_FALSE(folder.Open(tmp / "missing/f"));
  EXPECT_FALSE(folder.Open(""));

  FileStream s(tmp / "f");
  EXPECT_EQ(s.Read(nullptr, 4), 0u);
  EXPECT_FALSE(s.Write(nullptr, 4));
  // With nothing to write the pointer is not needed, so null is accepted here though it fails for
  // four bytes.
  EXPECT_TRUE(s.Write(nullptr, 0));
}

TEST(FileStreamTest, ReadOnlyOpenCreatesNothingAndRefusesWrites) {
  TempDir tmp;
  FileStream s;
  EXPECT_FALSE(s.Open(tmp / "missing", FileAccess::Read));
  EXPECT_EQ(s.lastError(), ENOENT);
  EXPECT_FALSE(Files::Exists(tmp / "missing"));
  // A folder is refused even for reading, with an error distinct from the one for a missing file.
  EXPECT_FALSE(s.Open(tmp.path(), FileAccess::Read));
  EXPECT_EQ(s.lastError(), EISDIR);

  const std::string path = tmp / "f";
  ASSERT_TRUE(Files::WriteAllAtomic(path, Bytes{4, 5, 6}));
  ASSERT_TRUE(s.Open(path, FileAccess::Read));
  EXPECT_FALSE(s.CanWrite());
  // The successful open has cleared the error left by the failed one before it.
  EXPECT_EQ(s.lastError(), 0);
  EXPECT_EQ(ReadBack(s, 8), (Bytes{4, 5, 6}));
  const std::uint8_t byte = 1;
  EXPECT_FALSE(s.Write(&byte, 1));
  EXPECT_NE(s.lastError(), 0);
  EXPECT_FALSE(s.SetLength(0));
  // Neither the refused write nor the refused truncation may have touched the file.
  EXPECT_EQ(Files::ReadAll(path, 8), (Bytes{4, 5, 6}));
}

TEST(FileStreamTest, ReadOnlyFileOpensForReadingWithoutWriteAccess) {
  TempDir tmp;
  const std::string path = tmp / "f";
  ASSERT_TRUE(Files::WriteAllAtomic(path, Bytes{7}));
  namespace fs = std::filesystem;
  // Opens the folder to everyone, so that the file's own mode is what decides the outcome.
  fs::permissions(tmp.path(), fs::perms::all);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  testing_support::UnprivilegedUser user;
  // A privileged user such as root passes mode checks, and then the refusal below could not be
  // observed, so the test is skipped.
  if (auto why = user.WhyModesAreNotEnforced(path, O_RDWR)) GTEST_SKIP() << *why;
  FileStream s;
  // The default access includes writing, which the file's mode denies; asking for reading alone
  // then succeeds on the same stream object.
  EXPECT_FALSE(s.Open(path));
  EXPECT_EQ(s.lastError(), EACCES);
  ASSERT_TRUE(s.Open(path, FileAccess::Read));
  EXPECT_EQ(ReadBack(s, 4), Bytes{7});
}

TEST(FileStreamTest, MovedStreamOwnsTheFile) {
  TempDir tmp;
  FileStream a(tmp / "f");
  FileStream b(std::move(a));
  // The source must give up its handle, or both objects would close the same file.
  EXPECT_FALSE(a.IsOpen());  // NOLINT(bugprone-use-after-move): the moved-from state is defined
  ASSERT_TRUE(b.IsOpen());
  const std::uint8_t byte = 1;
  EXPECT_TRUE(b.Write(&byte, 1));
}

}  // namespace
}  // namespace engine
