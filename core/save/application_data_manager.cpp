/*
 * Owns the four room records and the player record, and moves them between memory and one
 * compressed save file with a backup. Building the manager loads the files and then applies a
 * pending reset request. Loading parses a whole body before committing it, so a failed read leaves
 * the live records as they were. Direct and background saves write the same body and count their
 * outcome in a tally kept under a lock. When no file gives a usable body, the records start from
 * defaults, and depending on the cause saving is held back or the files are wiped.
 */
#include "core/save/application_data_manager.h"

#include <filesystem>
#include <variant>

#include "core/save/data_manager.h"
#include "core/save/file_paths.h"
#include "platform/tracking.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/platform/player_prefs.h"

namespace zanthe {
namespace {

using OmbrixStorage::DataManager;
using engine::PlayerPrefs;

struct KeptSetting {
  std::string key;
  std::variant<int, float, std::string> value;
};

// The store has no key listing, so a kept value's kind is found by asking with two defaults:
// a key of another kind answers the default each time.
std::optional<KeptSetting> Snapshot(const std::string& key) {
  if (!PlayerPrefs::HasKey(key)) return std::nullopt;
  const int i = PlayerPrefs::GetInt(key, 0);
  // A stored int 7 answers 7 both times and is kept as an int. A stored string answers 0 and then
  // 1 here and in the float test, so it falls through to the last return.
  if (i == PlayerPrefs::GetInt(key, 1)) return KeptSetting{key, i};
  const float f = PlayerPrefs::GetFloat(key, 0.0f);
  if (f == PlayerPrefs::GetFloat(key, 1.0f)) return KeptSetting{key, f};
  return KeptSetting{key, PlayerPrefs::GetString(key)};
}

void Restore(const KeptSetting& kept) {
  if (const int* i = std::get_if<int>(&kept.value)) {
    PlayerPrefs::SetInt(kept.key, *i);
  } else if (const float* f = std::get_if<float>(&kept.value)) {
    PlayerPrefs::SetFloat(kept.key, *f);
  } else {
    PlayerPrefs::SetString(kept.key, std::get<std::string>(kept.value));
  }
}

// Given to both write calls as their check. It parses into a body that is dropped, so the records
// in play are not touched.
bool BodyParses(engine::BinaryReader& reader) {
  return ApplicationDataManager::ParseAllData(reader).has_value();
}

}  // namespace

ApplicationDataManager& ApplicationDataManager::Instance() {
  if (!_instance) _instance = std::make_unique<ApplicationDataManager>();
  return *_instance;
}

void ApplicationDataManager::ReleaseInstance() {
  // Writes capture the manager, so pending ones are waited for while it still exists.
  DataManager::WaitForPendingWrites();
  _instance.reset();
}

std::vector<std::string>& ApplicationDataManager::HostOwnedSettingKeys() {
  static std::vector<std::string> keys{"parents_enabled", "cross_promotion_enabled",
                                       "music_enabled"};
  return keys;
}

ApplicationDataManager::ApplicationDataManager() {
  // This order is the file order: SaveAllData follows this list, and ParseAllData must read the
  // rooms in the same sequence.
  _roomSaveDatas = {&_topFloorSaveData, &_labSaveData, &_kitchenSaveData, &_basementSaveData};
  CharacterData::Instance = &_characterData;
  // Runs before the load: filling the new record's list sets the initialised flag, which a full
  // loaded list would not do.
  if (engine::Application::isPlaying()) Achievements::InitializeAchivementsList(_characterData);
  LoadData();
  // Last, so a requested reset also replaces what was just loaded.
  CheckResetData();
}

ApplicationDataManager::~ApplicationDataManager() {
  // The pointer may have been moved to another record since; it is cleared only while it is this
  // manager's.
  if (CharacterData::Instance == &_characterData) CharacterData::Instance = nullptr;
}

bool ApplicationDataManager::SaveData() {
  if (!engine::Application::isPlaying()) return false;
  bool saved = false;
  if (savingHeld_) {
    engine::Debug::LogWarning("Save file cannot be opened; progress is not saved over it");
  } else {
    try {
      saved = DataManager::WriteFile(
          FilePaths::ApplicationSaveData(),
          [this](engine::BinaryWriter& writer) { SaveAllData(writer); }, BodyParses);
    } catch (const std::exception& e) {
      // A failed save must not end the game; the files still hold the last good save.
      engine::Debug::LogWarning(std::string("Saving failed: ") + e.what());
    }
  }
  CountSave(saved);
  return saved;
}

bool ApplicationDataManager::SaveDataInBackground() {
  if (!engine::Application::isPlaying()) return false;
  if (savingHeld_) {
    engine::Debug::LogWarning("Save file cannot be opened; progress is not saved over it");
    CountSave(false);
    return false;
  }
  try {
    DataManager::WriteFileInBackground(
        FilePaths::ApplicationSaveData(), [this](engine::BinaryWriter& writer) { SaveAllData(writer); },
        BodyParses, [](bool saved) { CountSave(saved); });
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("Saving failed: ") + e.what());
    CountSave(false);
    return false;
  }
  // True means that the write was handed over; whether it succeeded reaches the tally through the
  // callback.
  return true;
}

void ApplicationDataManager::WaitForPendingSaves() { DataManager::WaitForPendingWrites(); }

SaveTally ApplicationDataManager::saveTally() {
  std::lock_guard lock(_tallyMutex);
  return _saveTally;
}

void ApplicationDataManager::CountSave(bool saved) {
  std::lock_guard lock(_tallyMutex);
  ++_saveTally.tried;
  if (!saved) ++_saveTally.failed;
  // After three saves of which the second failed, tried is 3, failed is 1 and lastFailed is false.
  _saveTally.lastFailed = !saved;
}

void ApplicationDataManager::SaveAllData(engine::BinaryWriter& writer) const {
  writer.WriteInt32(CURRENT_VERSION);
  for (const RoomSaveData* record : _roomSaveDatas) record->Write(writer);
  _characterData.Write(writer);
}

void ApplicationDataManager::LoadData() {
  const std::string path = FilePaths::ApplicationSaveData();
  bool anyDecompressed = false;
  bool anyUnreadable = false;
  savingHeld_ = false;
  for (const std::string& file : {path, DataManager::BackupPathFromPath(path)}) {
    // Each file alone, so that a body which decompresses but does not parse still falls back.
    DataManager::ReadResult result = DataManager::ReadResult::Missing;
    auto reader = DataManager::ReaderFromCompressedFile(file, /*backup=*/true, &result);
    anyUnreadable = anyUnreadable || result == DataManager::ReadResult::CannotRead;
    if (!reader) continue;
    anyDecompressed = true;
    std::string error;
    if (auto body = ParseAllData(*reader, &error)) {
      Commit(std::move(*body));
      return;
    }
    engine::Debug::LogWarning("Save file could not be read: " + error);
  }
  // Tested before anyDecompressed: if the main file cannot be opened and the backup decompresses
  // but does not parse, saving is held and nothing is deleted.
  if (anyUnreadable) {
    // A file the system would not let us read may hold the progress: neither wiped nor saved
    // over with defaults.
    savingHeld_ = true;
    engine::Debug::LogWarning("Save file cannot be opened; this run's progress is not saved");
    SetDefaults();
  } else if (anyDecompressed) {
    DeleteAllDataHopingToFixSaveDataCorruption();
  } else {
    // Neither file gave a reader and none was refused, as on a first run; the disk is left alone.
    SetDefaults();
  }
}

bool ApplicationDataManager::LoadAllData(engine::BinaryReader& reader) {
  auto body = ParseAllData(reader);
  if (!body) return false;
  Commit(std::move(*body));
  return true;
}

std::optional<ApplicationDataManager::SaveBody> ApplicationDataManager::ParseAllData(
    engine::BinaryReader& reader, std::string* error) {
  SaveBody body;
  try {
    // The version comes first because the Read of each record takes it.
    body.version = reader.ReadInt32();
    RoomSaveData* const rooms[] = {&body.topFloor, &body.lab, &body.kitchen, &body.basement};
    for (RoomSaveData* record : rooms) record->Read(reader, body.version);
    body.character.Read(reader, body.version);
  } catch (const std::exception& e) {
    if (error != nullptr) *error = e.what();
    return std::nullopt;
  }
  return body;
}

void ApplicationDataManager::Commit(SaveBody&& body) {
  // Assigned into the existing members, so CharacterData::Instance and the room list keep pointing
  // at the live records.
  _topFloorSaveData = std::move(body.topFloor);
  _labSaveData = std::move(body.lab);
  _kitchenSaveData = std::move(body.kitchen);
  _basementSaveData = std::move(body.basement);
  _characterData = std::move(body.character);
}

void ApplicationDataManager::SetDefaults() {
  _topFloorSaveData = TopFloorSaveData();
  _kitchenSaveData = KitchenSaveData();
  _basementSaveData = BasementSaveData();
  _labSaveData = LabSaveData();
  // The whole player record: a kept counter or blob list would unlock achievements again.
  _characterData = CharacterData();
  // Follows the assignment, which replaced the achievement list along with the rest of the record.
  Achievements::ResetAchievementList(_characterData);
}

void ApplicationDataManager::CheckResetData() {
  if (engine::PlayerPrefs::GetInt(kResetRequestKey, 0) == 0) return;
  SetDefaults();
  // Cleared so that the next start does not reset again.
  engine::PlayerPrefs::SetInt(kResetRequestKey, 0);
  Tracking::SendEvent(kResetEvent);
}

void ApplicationDataManager::DeleteAllDataHopingToFixSaveDataCorruption() {
  const std::string path = FilePaths::ApplicationSaveData();
  const std::string backup = DataManager::BackupPathFromPath(path);
  // Streams still open on the files could block their deletion on some systems.
  DataManager::fileStreamPool().ReleaseStream(path);
  DataManager::fileStreamPool().ReleaseStream(backup);
  ClearGameSettings();
  for (const std::string& file : {path, backup, DataManager::StagingPathFromPath(path),
                                  DataManager::StagingPathFromPath(backup)}) {
    engine::Files::DeleteFile(file);
  }
  // Only the save files go; the folder too when nothing else is in it.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (engine::Files::DirectoryExists(folder) && engine::Files::List(folder).empty()) {
    engine::Files::DeleteDirectory(folder);
  }
  SetDefaults();
  // Comes after the defaults, so the reloaded scene finds them in place.
  if (reloadActiveScene) reloadActiveScene();
}

void ApplicationDataManager::ClearGameSettings() {
  std::vector<KeptSetting> kept;
  for (const std::string& key : HostOwnedSettingKeys()) {
    // A key that is not stored gives no snapshot and stays absent after the wipe.
    if (auto setting = Snapshot(key)) kept.push_back(std::move(*setting));
  }
  engine::PlayerPrefs::DeleteAll();
  for (const KeptSetting& setting : kept) Restore(setting);
}

}  // namespace zanthe
