/*
 * Keeps settings in one in-memory map and moves them to and from a JSON file and its copy. Setters
 * and deletions change the map and raise the dirty flag; Flush reads that flag to decide whether
 * Save must write. SetStoragePath has to run before anything can reach the disk, and it replaces
 * the map with what the new path holds. All state sits behind one lock, and the file helpers
 * collect their warnings as text so that they are logged after the lock is released.
 */
#include "engine/platform/player_prefs.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
using Store = std::map<std::string, Value, std::less<>>;

struct PrefsState {
  // Recursive: a log listener running on this thread may read settings.
  std::recursive_mutex mutex;
  // The transparent comparison lets a string_view be looked up without building a string.
  Store values;
  std::string path;
  bool dirty = false;
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

// Null both for an absent key and for a value of another kind, which is how the getters come to
// answer their default. The pointer leads into the store, so use it only while the lock is held.
template <typename T>
const T* Find(const Store& store, std::string_view key) {
  const auto it = store.find(key);
  return it == store.end() ? nullptr : std::get_if<T>(&it->second);
}

// Replaces the value together with its kind: an int 1 set over a float 1.0 counts as a change.
// Setting an equal value of the same kind leaves the store clean, so settings rewritten every
// frame cause no file writes.
void Put(std::string_view key, Value value) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  const auto it = s.values.find(key);
  if (it != s.values.end() && it->second == value) return;
  s.values.insert_or_assign(std::string(key), std::move(value));
  s.dirty = true;
}

// The map iterates in key order, so equal stores give identical text. Invalid UTF-8 in a string is
// replaced, because the library's default handler would throw in the middle of a save.
std::string ToText(const Store& store) {
  Json object = Json::object();
  for (const auto& [key, value] : store) {
    if (const int* i = std::get_if<int>(&value)) {
      object[key] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      object[key] = JsonFloat(*f);
    } else {
      object[key] = std::get<std::string>(value);
    }
  }
  return object.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// A stored value of a kind the store keeps; nothing for any other JSON value.
std::optional<Value> FromJson(const Json& v) {
  if (v.is_string()) return Value(v.get<std::string>());
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The range is checked before narrowing, since converting a double beyond float's range is
    // undefined; 1e300 is dropped here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return Value(static_cast<float>(d));
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    // Large unsigned values are caught before the signed test, where they could wrap:
    // 18446744073709551615 read as int64 is -1 and would pass as a valid int.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > 0x7fffffffu) return std::nullopt;
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
      return std::nullopt;
    }
    return Value(static_cast<int>(i));
  }
  return std::nullopt;
}

// Parses one file; nothing when it is missing, unreadable or not a JSON object. Entries of
// another kind are skipped with a warning, the rest kept.
std::optional<Store> ReadStore(const std::string& path, std::string* problem,
                               std::vector<std::string>* warnings) {
  const auto text = Files::ReadText(path, PlayerPrefs::kMaxFileBytes);
  if (!text) {
    *problem = Files::Exists(path) ? "it cannot be read or is too large" : "";
    return std::nullopt;
  }
  std::string error;
  const auto json = ParseJson(*text, &error);
  if (!json || !json->is_object()) {
    *problem = json ? "it is not a JSON object" : error;
    return std::nullopt;
  }
  Store store;
  for (auto it = json->begin(); it != json->end(); ++it) {
    if (auto value = FromJson(it.value())) {
      store.emplace(it.key(), std::move(*value));
    } else {
      warnings->push_back("PlayerPrefs: skipped key \"" + it.key() + "\" in " + path +
                          ": not an int, float or string");
    }
  }
  return store;
}

// Loads path, else its last good copy, else nothing. Returns the log lines to write once the
// lock is released.
std::vector<std::string> Load(PrefsState& s) {
  std::vector<std::string> warnings;
  // Cleared first, so settings from an earlier path cannot survive a failed load.
  s.values.clear();
  s.dirty = false;
  if (s.path.empty()) return warnings;
  std::string problem;
  if (auto store = ReadStore(s.path, &problem, &warnings)) {
    s.values = std::move(*store);
    return warnings;
  }
  // A missing main file is normal on a first run and gives no warning; one that exists but could
  // not be read does.
  const bool mainExists = Files::Exists(s.path);
  if (mainExists) warnings.push_back("PlayerPrefs: " + s.path + " is corrupt (" + problem + ")");
  const std::string backup = PlayerPrefs::BackupPathFor(s.path);
  std::string backupProblem;
  if (auto store = ReadStore(backup, &backupProblem, &warnings)) {
    s.values = std::move(*store);
    // Rewrite the main file from the good copy at the next flush.
    s.dirty = true;
    if (mainExists) warnings.push_back("PlayerPrefs: restored the last good copy " + backup);
    return warnings;
  }
  if (mainExists || Files::Exists(backup)) {
    warnings.push_back("PlayerPrefs: no readable settings file at " + s.path +
                       "; starting with empty settings");
  }
  return warnings;
}

// Writes the main file, then the copy. Returns false when the main file could not be written.
bool WriteFiles(PrefsState& s, std::vector<std::string>* warnings) {
  // With no path the store stays dirty, so its changes are still pending.
  if (s.path.empty()) return false;
  const std::string text = ToText(s.values);
  if (!Files::WriteTextAtomic(s.path, text)) {
    warnings->push_back("PlayerPrefs: could not write " + s.path);
    return false;
  }
  // The main file alone decides whether the store is clean. A failed copy is only warned about and
  // is not retried until the next write. Writing the copy second means the older copy is still
  // intact while the main file is replaced.
  s.dirty = false;
  const std::string backup = PlayerPrefs::BackupPathFor(s.path);
  if (!Files::WriteTextAtomic(backup, text)) {
    warnings->push_back("PlayerPrefs: could not write the copy " + backup);
  }
  return true;
}

void LogAll(const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings) Debug::LogWarning(w);
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  const int* v = Find<int>(s.values, key);
  return v ? *v : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, Value(value)); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  const float* v = Find<float>(s.values, key);
  return v ? *v : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  // JSON has no text for NaN or infinity, so such a value could not be read back as a float.
  if (!std::isfinite(value)) {
    Debug::LogWarning("PlayerPrefs: refused a non-finite float for key \"" + std::string(key) +
                      "\"");
    return;
  }
  Put(key, Value(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  const std::string* v = Find<std::string>(s.values, key);
  return v ? *v : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Put(key, Value(std::string(value)));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  const auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  s.dirty = true;
}

// Files are untouched until the next write, which then stores an empty object. An already empty
// store is not marked dirty.
void PlayerPrefs::DeleteAll() {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.values.empty()) return;
  s.values.clear();
  s.dirty = true;
}

// Writes even when nothing changed, unlike Flush.
bool PlayerPrefs::Save() {
  std::vector<std::string> warnings;
  bool ok = false;
  {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    ok = WriteFiles(s, &warnings);
  }
  LogAll(warnings);
  return ok;
}

bool PlayerPrefs::Flush() {
  {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    // The lock is released before Save takes it again; a change made by another thread in between
    // is simply included in that write. Having no path counts as nothing to write, so Flush gives
    // true where Save gives false.
    if (!s.dirty || s.path.empty()) return true;
  }
  return Save();
}

bool PlayerPrefs::isDirty() {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  return s.dirty;
}

void PlayerPrefs::SetStoragePath(const std::string& path) {
  std::vector<std::string> warnings;
  {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    // Must come before the path changes and before Load, which clears the values and the dirty
    // flag.
    if (s.dirty && !s.path.empty()) WriteFiles(s, &warnings);
    if (!path.empty() && !Files::IsUsablePath(path)) {
      warnings.push_back("PlayerPrefs: unusable storage path; settings stay in memory only");
      s.path.clear();
    } else {
      s.path = path;
    }
    auto loaded = Load(s);
    warnings.insert(warnings.end(), loaded.begin(), loaded.end());
  }
  LogAll(warnings);
}

std::string PlayerPrefs::storagePath() {
  PrefsState& s = State();
  std::lock_guard lock(s.mutex);
  return s.path;
}

std::string PlayerPrefs::DefaultPathFor(const std::string& persistentDataPath) {
  std::filesystem::path folder = std::filesystem::path(persistentDataPath).lexically_normal();
  // A trailing separator leaves an empty filename, so it is stripped first: "/data/game/" becomes
  // "/data/game" and gives "/data/game.prefs.json". The root path is left alone because it has no
  // last folder to name.
  if (folder.filename().empty() && folder.has_parent_path() && folder != folder.root_path()) {
    folder = folder.parent_path();
  }
  return (folder.parent_path() / (folder.filename().string() + ".prefs.json")).string();
}

}  // namespace engine
