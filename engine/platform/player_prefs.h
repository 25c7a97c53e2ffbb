#pragma once
// The stored settings: a key-value store shared with the host. On desktop it lives in one JSON
// object file chosen by SetStoragePath (kept beside, never inside, the persistent data folder,
// which a progress wipe deletes). Values keep their kind: a key read as another kind answers the
// default.
//
// Durability: every write of the file is atomic (temporary file, flush, rename), and after the
// main file the same bytes go to "<file>.bak", the last good copy. A main file that is torn or
// corrupt is never trusted: loading falls back to the copy, then to an empty store, with a
// warning; nothing on disk is changed by loading.
//
// Thread-safe. Without a storage path the store is in memory only.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  // NaN and infinities cannot be stored; they are refused with a warning.
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the file now. False when it could not be written (the store stays dirty) or no
  // storage path is set.
  static bool Save();
  // Writes only when something changed since the last write (pause, quit, end of frame).
  // True when nothing needed writing or the write succeeded.
  static bool Flush();
  static bool isDirty();

  // Flushes pending changes to the current file, then switches to path and loads it. An empty
  // path leaves the store in memory only, and empty.
  static void SetStoragePath(const std::string& path);
  static std::string storagePath();
  static std::string BackupPathFor(const std::string& path) { return path + ".bak"; }
  // "<folder>.prefs.json" next to the given persistent data folder.
  static std::string DefaultPathFor(const std::string& persistentDataPath);
};

}  // namespace engine
