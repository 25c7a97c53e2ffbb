#pragma once
// The save manager: one per process. It owns the four room records and the player record,
// reads them from the save file when it is made, honours the host's progress-reset request,
// and writes the whole body when asked.
//
// Body: int32 version (1); the room records in the fixed order top floor, laboratory,
// kitchen, basement (each int32 id + its body); the player record. Bytes after it are ignored.
//
// Reading parses into fresh records and commits them only when the whole body read. A main
// body that does not parse falls back to the backup; only when no file parses although one
// decompressed are the save files and the game's own settings wiped (the host's settings
// stay) and the scene reloaded. When no file reads and one of them could not be opened or
// read, the run plays on defaults and saves nothing: that file may hold the progress.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/basement_save_data.h"
#include "core/save/character_data.h"
#include "core/save/kitchen_save_data.h"
#include "core/save/lab_save_data.h"
#include "core/save/top_floor_save_data.h"
#include "engine/platform/binary_stream.h"

namespace zanthe {

// The saves a process tried, so that the host can say at the end whether the progress reached
// the disk.
struct SaveTally {
  int tried = 0;
  int failed = 0;
  bool lastFailed = false;
};

class ApplicationDataManager {
 public:
  static constexpr std::int32_t CURRENT_VERSION = 1;
  // The bound that room bodies apply to the list counts they read.
  static constexpr std::int32_t MAGIC_NUMBER_TO_CLAMP_ARRAY_READING_IN_CASE_OF_DATA_CORRUPTION = 42;

  // Stored setting the host's settings screen writes to ask for a progress reset.
  static constexpr std::string_view kResetRequestKey = "delete_zanthe_progress";
  static constexpr std::string_view kResetEvent = "[Settings]-Reset";

  // Everything a body holds, parsed apart from the records in use.
  struct SaveBody {
    std::int32_t version = CURRENT_VERSION;
    TopFloorSaveData topFloor;
    LabSaveData lab;
    KitchenSaveData kitchen;
    BasementSaveData basement;
    CharacterData character;
  };

  // The manager, made (and the file read) on first use.
  static ApplicationDataManager& Instance();
  // Ends the process-wide manager (shutdown, tests); the next Instance() makes a new one.
  static void ReleaseInstance();

  // Asked to load the active scene again after a wipe; set by the game root's wiring. It runs
  // inside the manager's construction, so it only asks for the load (which the scene manager
  // defers).
  static inline std::function<void()> reloadActiveScene;
  // Stored settings that belong to the host and the parents, kept by a wipe. The platform
  // services add the keys of their settings list.
  static std::vector<std::string>& HostOwnedSettingKeys();

  // Makes the records, becomes the player record's owner, loads, then checks the reset request.
  ApplicationDataManager();
  ~ApplicationDataManager();
  ApplicationDataManager(const ApplicationDataManager&) = delete;
  ApplicationDataManager& operator=(const ApplicationDataManager&) = delete;

  // Writes the file while the game is playing, after any save still being written. False,
  // with a warning, when it could not be written or saving is held (see above); the files then
  // hold the last good save. Never throws.
  bool SaveData();
  // As SaveData, but only the body is built before it returns: the files are written on a
  // worker, after any save still being written, and the outcome reaches the tally there.
  // False when nothing was queued (not playing, saving held, the body failed).
  bool SaveDataInBackground();
  // Blocks until the saves queued so far are on disk (or have failed).
  static void WaitForPendingSaves();
  // The saves this process tried while playing (those still being written not yet counted).
  static SaveTally saveTally();
  void SaveAllData(engine::BinaryWriter& writer) const;

  void LoadData();
  // Parses the body and commits it; false (records untouched) when it does not read.
  bool LoadAllData(engine::BinaryReader& reader);
  // The body's records, or nothing (with the reason in error) when it does not read to the end.
  static std::optional<SaveBody> ParseAllData(engine::BinaryReader& reader,
                                              std::string* error = nullptr);

  // Fresh room records and a fresh player record with one record per achievement.
  void SetDefaults();
  void CheckResetData();
  void DeleteAllDataHopingToFixSaveDataCorruption();
  void ResetData() { SetDefaults(); }
  void FixSave() { SetDefaults(); }

  // The first room record that is a T, or null.
  template <class T>
  T* GetRoomSaveData() {
    for (RoomSaveData* record : _roomSaveDatas) {
      if (T* typed = dynamic_cast<T*>(record)) return typed;
    }
    return nullptr;
  }
  CharacterData& GetCharacterData() { return _characterData; }
  const std::array<RoomSaveData*, 4>& roomSaveDatas() const { return _roomSaveDatas; }

 private:
  static void CountSave(bool saved);
  void Commit(SaveBody&& body);
  void ClearGameSettings();

  // Records are replaced in place, so pointers that rooms hold stay valid.
  TopFloorSaveData _topFloorSaveData;
  LabSaveData _labSaveData;
  KitchenSaveData _kitchenSaveData;
  BasementSaveData _basementSaveData;
  std::array<RoomSaveData*, 4> _roomSaveDatas{};
  CharacterData _characterData;
  bool savingHeld_ = false;

  static inline std::unique_ptr<ApplicationDataManager> _instance;
  static inline SaveTally _saveTally;  // under _tallyMutex: background saves count on a worker
  static inline std::mutex _tallyMutex;
};

}  // namespace zanthe
