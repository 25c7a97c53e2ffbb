#pragma once
// A file opened for reading and writing (created when missing), or for reading only, and kept
// open, so one stream can serve every later read and write of its path. Unbuffered: Write hands
// the bytes to the operating system at once, Flush makes them durable. Errors are reported by
// return values, with the system's error number in lastError().
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

enum class FileAccess {
  ReadWrite,  // created when missing
  Read,       // an existing file only; asks for no write access, so a read-only file opens
};

class FileStream {
 public:
  FileStream() = default;
  // Same as Open; check IsOpen afterwards.
  explicit FileStream(const std::string& path, FileAccess access = FileAccess::ReadWrite);
  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  FileStream(FileStream&& other) noexcept;
  FileStream& operator=(FileStream&& other) noexcept;

  // Opens path (its folder must exist), position 0; with ReadWrite a missing file is created.
  // Closes any file open before. Only regular files open.
  bool Open(const std::string& path, FileAccess access = FileAccess::ReadWrite);
  bool IsOpen() const { return fd_ >= 0; }
  bool CanWrite() const { return fd_ >= 0 && access_ == FileAccess::ReadWrite; }
  // The error number of the last Open, Read or Write that failed, 0 when the last one did not.
  // It tells a read that stopped on an error from one that reached the end.
  int lastError() const { return lastError_; }
  const std::string& path() const { return path_; }

  // Bytes from the start; 0 when closed.
  std::int64_t Position() const { return position_; }
  // Any position >= 0 is allowed, also past the end (a later write fills the gap with zeros).
  bool Seek(std::int64_t position);
  // -1 when closed or on failure.
  std::int64_t Length() const;
  // Truncates or extends (with zeros); a position past the new end moves to the end.
  bool SetLength(std::int64_t length);

  // Reads up to count bytes at the position and advances it; fewer at the end of the file or
  // on an error (then lastError() is set). 0 at the end, when closed, on a null buffer or on
  // failure.
  std::size_t Read(std::uint8_t* buffer, std::size_t count);
  // Writes all count bytes at the position and advances it. False when any byte could not be
  // written: the position stays, though some bytes may have reached the file.
  bool Write(const std::uint8_t* data, std::size_t count);
  // Forces written bytes to disk.
  bool Flush();
  void Close();

 private:
  std::string path_;
  std::int64_t position_ = 0;
  int fd_ = -1;
  FileAccess access_ = FileAccess::ReadWrite;
  int lastError_ = 0;
};

}  // namespace engine
