/*
 * Carries out file and folder operations on POSIX calls and std::filesystem, turning errors into
 * return values. Copy and WriteAllAtomic, which WriteTextAtomic uses, both go through TempFile:
 * bytes gather in a hidden neighbour of the target, Commit syncs and renames it, and any earlier
 * exit lets the destructor delete it. Copy and ReadAll open their source through
 * OpenRegularForRead, and the three listing calls share ListWhere. Paths pass IsUsablePath before
 * they reach the system.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 64u * 1024u;

// Writes all bytes, riding over short writes and signals.
bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Best effort: makes a rename inside the folder durable.
void SyncFolderOf(const fs::path& file) {
  fs::path dir = file.parent_path();
  // A bare name such as save.dat has no parent path; its folder is the working directory.
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A file written beside its target and renamed over it once complete.
class TempFile {
 public:
  // For target dir/save.dat, process 42 and a first use, the name is dir/.save.dat.tmp-42-0. The
  // same folder keeps the rename within one file system, and the counter keeps two writers in this
  // process apart.
  explicit TempFile(const std::string& target) : target_(target) {
    static std::atomic<unsigned> counter{0};
    const fs::path t(target);
    const std::string name = "." + t.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                             "-" + std::to_string(counter.fetch_add(1));
    path_ = (t.parent_path() / name).string();
    // O_EXCL refuses a name already taken instead of writing into that file; ok() is then false.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { Abort(); }

  bool ok() const { return fd_ >= 0; }
  bool Write(const std::uint8_t* data, std::size_t size) {
    if (fd_ < 0) return false;
    if (!WriteFully(fd_, data, size)) {
      Abort();
      return false;
    }
    return true;
  }

  // Flush, close, rename. On any failure the temporary file is removed and the target kept.
  bool Commit(bool overwrite) {
    // A Write that failed has already aborted and set fd_ to -1, so Commit cannot publish a
    // partial file.
    if (fd_ < 0) return false;
    const bool synced = ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    // Cleared even when close failed, so Abort does not close the same number twice.
    fd_ = -1;
    if (!synced || !closed) return Abort();
    std::error_code ec;
    // symlink_status looks at the link itself, so a link pointing nowhere also counts as an
    // existing target.
    if (!overwrite && fs::exists(fs::symlink_status(target_, ec))) return Abort();
    if (::rename(path_.c_str(), target_.c_str()) != 0) return Abort();
    // The temporary name is gone after the rename; an empty path_ leaves the destructor nothing to
    // unlink.
    path_.clear();
    SyncFolderOf(target_);
    return true;
  }

 private:
  bool Abort() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    return false;
  }

  std::string target_;
  std::string path_;
  int fd_ = -1;
};

// Opens a regular file for reading; -1 for folders, devices and pipes, which could block or
// never end.
// The file open for reading, or -1 with errno set (EISDIR for a folder, EINVAL for another
// kind of file that is no regular one).
int OpenRegularForRead(const std::string& path, off_t* size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    // Set after close, which may itself change errno; ReadAll turns this value into its reason
    // text.
    errno = error;
    return -1;
  }
  *size = st.st_size;
  return fd;
}

// A kind of 0 keeps files and folders alike, 1 leaves out folders, 2 keeps only folders. Links are
// followed, so a link to a folder counts as a folder; an entry whose type cannot be read counts as
// none. The names are sorted because directory order is unspecified.
std::vector<std::string> ListWhere(const std::string& dir, int kind) {
  std::vector<std::string> names;
  if (!Files::IsUsablePath(dir)) return names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeEc;
    const bool isDir = it->is_directory(typeEc);
    if (kind == 1 && isDir) continue;
    if (kind == 2 && !isDir) continue;
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Tells whether DeleteDirectory must refuse p. The path is normalised as text first, so a/..
// becomes . and /a/.. becomes /, and both are refused. A trailing slash leaves an empty filename,
// so for a/b/ the name checked is b.
bool IsProtectedFolder(const fs::path& p) {
  const fs::path normal = p.lexically_normal();
  if (normal.empty() || normal == normal.root_path()) return true;
  const fs::path last =
      normal.filename().empty() ? normal.parent_path().filename() : normal.filename();
  return last == "." || last == ".." || normal.relative_path().empty();
}

}  // namespace

bool Files::IsUsablePath(std::string_view path) {
  return !path.empty() && path.find('\0') == std::string_view::npos;
}

bool Files::Exists(const std::string& path) {
  if (!IsUsablePath(path)) return false;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool Files::DirectoryExists(const std::string& path) {
  if (!IsUsablePath(path)) return false;
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool Files::CreateDirectories(const std::string& path) {
  if (!IsUsablePath(path)) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  return DirectoryExists(path);
}

bool Files::DeleteFile(const std::string& path) {
  if (!IsUsablePath(path)) return false;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  // A missing entry may come with or without an error code; both mean there is nothing left to
  // remove.
  if (ec || !fs::exists(st)) return !ec || ec == std::errc::no_such_file_or_directory;
  if (fs::is_directory(st)) return false;
  return fs::remove(path, ec) && !ec;
}

bool Files::DeleteDirectory(const std::string& path) {
  if (!IsUsablePath(path) || IsProtectedFolder(path)) return false;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st)) return !ec || ec == std::errc::no_such_file_or_directory;
  if (!fs::is_directory(st)) return false;
  fs::remove_all(path, ec);
  return !ec && !fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> Files::List(const std::string& dir) { return ListWhere(dir, 0); }
std::vector<std::string> Files::ListFiles(const std::string& dir) { return ListWhere(dir, 1); }
std::vector<std::string> Files::ListDirectories(const std::string& dir) {
  return ListWhere(dir, 2);
}

bool Files::Copy(const std::string& from, const std::string& to, bool overwrite) {
  if (!IsUsablePath(from) || !IsUsablePath(to)) return false;
  // An early refusal that saves the copying; Commit checks again just before the rename.
  if (!overwrite && (Exists(to) || DirectoryExists(to))) return false;
  off_t size = 0;
  const int in = OpenRegularForRead(from, &size);
  if (in < 0) return false;
  TempFile out(to);
  std::vector<std::uint8_t> buffer(kChunk);
  bool ok = out.ok();
  while (ok) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    // End of file leaves ok true, so an empty source yields an empty target; an error has cleared
    // it and skips Commit.
    if (n <= 0) break;
    ok = out.Write(buffer.data(), static_cast<std::size_t>(n));
  }
  ::close(in);
  return ok && out.Commit(overwrite);
}

bool Files::Move(const std::string& from, const std::string& to) {
  if (!IsUsablePath(from) || !IsUsablePath(to)) return false;
  std::error_code ec;
  // rename would silently replace an existing file, so the target is checked first.
  if (fs::exists(fs::symlink_status(to, ec))) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool Files::Replace(const std::string& from, const std::string& to) {
  if (!IsUsablePath(from) || !IsUsablePath(to)) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  SyncFolderOf(to);
  return true;
}

std::optional<std::vector<std::uint8_t>> Files::ReadAll(const std::string& path,
                                                        std::size_t maxBytes, std::string* why) {
  const auto fail = [why](std::string reason) -> std::optional<std::vector<std::uint8_t>> {
    if (why != nullptr) *why = std::move(reason);
    return std::nullopt;
  };
  const std::string tooLong = "longer than " + std::to_string(maxBytes) + " bytes";
  if (!IsUsablePath(path)) return fail("not a usable path");
  off_t size = 0;
  const int fd = OpenRegularForRead(path, &size);
  if (fd < 0) return fail(errno == EINVAL ? "not a regular file" : std::strerror(errno));
  // A longer file is refused before any memory is set aside, which also bounds the reserve below.
  // A file of exactly maxBytes passes.
  if (static_cast<std::uint64_t>(size) > maxBytes) {
    ::close(fd);
    return fail(tooLong);
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  std::uint8_t chunk[8192];
  std::string failure;
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failure = std::strerror(errno);
    if (n <= 0) break;
    // The file may grow while it is read; the bound holds for what is read, not what was seen.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
      // With maxBytes 10000 and a file that has grown to 10001, a first chunk of 8192 fits, but
      // 1809 more would exceed the bound, and the whole result is dropped.
      failure = tooLong;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  if (!failure.empty()) return fail(failure);
  return bytes;
}

std::optional<std::string> Files::ReadText(const std::string& path, std::size_t maxBytes,
                                           std::string* why) {
  auto bytes = ReadAll(path, maxBytes, why);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Files::WriteAllAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (!IsUsablePath(path)) return false;
  TempFile out(path);
  if (!out.ok()) return false;
  // Empty input skips the write and still commits, leaving an empty file.
  if (!bytes.empty() && !out.Write(bytes.data(), bytes.size())) return false;
  return out.Commit(true);
}

bool Files::WriteTextAtomic(const std::string& path, std::string_view text) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  return WriteAllAtomic(path, std::span<const std::uint8_t>(data, text.size()));
}

}  // namespace engine
