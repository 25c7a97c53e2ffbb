#pragma once
// The top floor's save record during play: which puzzles were ever finished. The record is the
// save manager's; this reads and marks it in place.
#include "core/save/top_floor_save_data.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class TopFloorSaveDataController : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorSaveDataController, MasterBehaviour)

 public:
  bool IsObjectCompleted(TopFloorMagicObjectType magicObjectType);
  // Once set, a flag stays set; a type without an entry changes nothing.
  void SetObjectCompleted(TopFloorMagicObjectType magicObjectType);
  TopFloorSaveData::MagicObjectInfo* GetObjectInfo(TopFloorMagicObjectType magicObjectType);

 private:
  // The game root's record, asked for on each use: a wipe and reload may replace it. None
  // (logged once) without a save manager.
  TopFloorSaveData* SaveData();

  bool reportedMissing_ = false;
};

}  // namespace zanthe
