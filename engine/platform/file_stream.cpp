/*
 * Reads and writes one open file at a position the stream keeps itself. position_ is handed to
 * pread and pwrite as an explicit offset, so the descriptor's own offset plays no part and Seek
 * only assigns a number. Open closes the previous file, checks the new one and only then fills in
 * the members; fd_ is -1 while nothing is open, and Close returns the stream to that state.
 */
#include "engine/platform/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "engine/platform/files.h"

namespace engine {

FileStream::FileStream(const std::string& path, FileAccess access) { Open(path, access); }

FileStream::~FileStream() { Close(); }

FileStream::FileStream(FileStream&& other) noexcept
    : path_(std::move(other.path_)),
      position_(other.position_),
      fd_(other.fd_),
      access_(other.access_),
      lastError_(other.lastError_) {
  // Ownership has moved here; with the old number left in place, the other stream's destructor
  // would close this file.
  other.fd_ = -1;
  other.position_ = 0;
}

FileStream& FileStream::operator=(FileStream&& other) noexcept {
  if (this != &other) {
    Close();
    path_ = std::move(other.path_);
    position_ = other.position_;
    fd_ = other.fd_;
    access_ = other.access_;
    lastError_ = other.lastError_;
    other.fd_ = -1;
    other.position_ = 0;
  }
  return *this;
}

bool FileStream::Open(const std::string& path, FileAccess access) {
  Close();
  if (!Files::IsUsablePath(path)) {
    lastError_ = EINVAL;
    return false;
  }
  const int flags = access == FileAccess::Read ? O_RDONLY : O_RDWR | O_CREAT;
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    lastError_ = errno;
    return false;
  }
  struct stat st {};
  // Checked on the descriptor, so the answer concerns the very file opened. A folder opens under
  // O_RDONLY and is turned away here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    lastError_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  position_ = 0;
  access_ = access;
  lastError_ = 0;
  return true;
}

bool FileStream::Seek(std::int64_t position) {
  if (fd_ < 0 || position < 0) return false;
  position_ = position;
  return true;
}

std::int64_t FileStream::Length() const {
  if (fd_ < 0) return -1;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

bool FileStream::SetLength(std::int64_t length) {
  if (fd_ < 0 || length < 0) return false;
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return false;
  if (position_ > length) position_ = length;
  return true;
}

std::size_t FileStream::Read(std::uint8_t* buffer, std::size_t count) {
  if (fd_ < 0 || buffer == nullptr) return 0;
  lastError_ = 0;
  std::size_t total = 0;
  while (total < count) {
    // Each pass asks for the rest: at position 100 with count 50, a pread that returns 30 is
    // followed by one for 20 bytes at offset 130.
    const ssize_t n = ::pread(fd_, buffer + total, count - total,
                              static_cast<off_t>(position_ + static_cast<std::int64_t>(total)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) lastError_ = errno;
    if (n <= 0) break;
    total += static_cast<std::size_t>(n);
  }
  // Bytes that arrived before an error still count and still move the position.
  position_ += static_cast<std::int64_t>(total);
  return total;
}

bool FileStream::Write(const std::uint8_t* data, std::size_t count) {
  if (fd_ < 0) return false;
  if (count == 0) return true;
  if (data == nullptr) return false;
  lastError_ = 0;
  std::size_t total = 0;
  while (total < count) {
    const ssize_t n = ::pwrite(fd_, data + total, count - total,
                               static_cast<off_t>(position_ + static_cast<std::int64_t>(total)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so EIO stands in for it and the loop cannot spin.
      lastError_ = n < 0 ? errno : EIO;
      return false;
    }
    total += static_cast<std::size_t>(n);
  }
  position_ += static_cast<std::int64_t>(total);
  return true;
}

bool FileStream::Flush() { return fd_ >= 0 && ::fsync(fd_) == 0; }

void FileStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  position_ = 0;
  path_.clear();
}

}  // namespace engine
