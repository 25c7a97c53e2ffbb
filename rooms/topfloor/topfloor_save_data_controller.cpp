/*
 * Reads and sets a puzzle's finished flag in the saved data. Every query fetches the record anew
 * through GetObjectInfo and SaveData, so a null at any link from the game to the entry reads as
 * not finished and turns a mark into a no-op.
 */
#include "rooms/topfloor/topfloor_save_data_controller.h"

#include "core/game/game.h"
#include "core/save/application_data_manager.h"
#include "engine/base/log.h"

namespace zanthe {

TopFloorSaveData* TopFloorSaveDataController::SaveData() {
  Game* game = Game::Instance();
  ApplicationDataManager* data = game != nullptr ? game->applicationDataManager : nullptr;
  TopFloorSaveData* record = data != nullptr ? data->GetRoomSaveData<TopFloorSaveData>() : nullptr;
  if (record == nullptr && !reportedMissing_) {
    // Never cleared again, so repeated queries without a record give one warning, not one each.
    reportedMissing_ = true;
    engine::Debug::LogWarning("top floor: no save record; finished puzzles are not kept");
  }
  return record;
}

TopFloorSaveData::MagicObjectInfo* TopFloorSaveDataController::GetObjectInfo(TopFloorMagicObjectType type) {
  TopFloorSaveData* record = SaveData();
  return record != nullptr ? record->GetInfo(type) : nullptr;
}

bool TopFloorSaveDataController::IsObjectCompleted(TopFloorMagicObjectType type) {
  const TopFloorSaveData::MagicObjectInfo* info = GetObjectInfo(type);
  return info != nullptr && info->isFinished;
}

void TopFloorSaveDataController::SetObjectCompleted(TopFloorMagicObjectType type) {
  // Changes the record in memory only; no write to storage is requested here.
  if (TopFloorSaveData::MagicObjectInfo* info = GetObjectInfo(type)) info->isFinished = true;
}

}  // namespace zanthe
