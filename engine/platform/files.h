#pragma once
// File and folder operations. Nothing here throws and no path crashes: every failure is a false,
// an empty list or an empty optional. Paths holding a NUL character are refused, since the
// operating system would silently cut them short and act on another path.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Files {
  // Largest file ReadText reads unless told otherwise.
  static constexpr std::size_t kDefaultTextLimit = 64u * 1024u * 1024u;

  // True for an existing path that is not a folder.
  static bool Exists(const std::string& path);
  static bool DirectoryExists(const std::string& path);
  // Creates the folder and any missing parents; true when the folder exists afterwards.
  static bool CreateDirectories(const std::string& path);

  // True when the file was removed or there was none; false for a folder or on failure.
  static bool DeleteFile(const std::string& path);
  // Removes the folder and everything in it; true when it is gone afterwards. Refuses an empty
  // path and a file-system root.
  static bool DeleteDirectory(const std::string& path);

  // Names (not paths) of the entries of a folder, sorted; empty when it cannot be read.
  static std::vector<std::string> List(const std::string& dir);
  static std::vector<std::string> ListFiles(const std::string& dir);
  static std::vector<std::string> ListDirectories(const std::string& dir);

  // Copies one file. Without overwrite an existing target makes it fail. The target is written
  // beside itself first and renamed into place, so it is never left half copied.
  static bool Copy(const std::string& from, const std::string& to, bool overwrite);
  // Renames; fails when the target exists.
  static bool Move(const std::string& from, const std::string& to);
  // Renames over an existing target in one atomic step (same file system).
  static bool Replace(const std::string& from, const std::string& to);

  // The whole file, or nothing when it is missing, unreadable or longer than maxBytes; then
  // *why (when given) says which ("No such file or directory", "longer than N bytes", ...).
  static std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path,
                                                          std::size_t maxBytes,
                                                          std::string* why = nullptr);
  static std::optional<std::string> ReadText(const std::string& path,
                                             std::size_t maxBytes = kDefaultTextLimit,
                                             std::string* why = nullptr);

  // Writes a temporary file in the same folder, flushes it to disk and renames it over path.
  // Until the rename the old file is untouched, so any failure leaves it as it was.
  static bool WriteAllAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
  static bool WriteTextAtomic(const std::string& path, std::string_view text);

  // False for an empty path or one holding a NUL character.
  static bool IsUsablePath(std::string_view path);
};

}  // namespace engine
