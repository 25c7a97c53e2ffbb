#pragma once
// The basement's room record: the id alone, its body is empty.
#include "core/save/room_save_data.h"

namespace zanthe {

class BasementSaveData final : public RoomSaveData {
 public:
  void WriteRoom(engine::BinaryWriter&) const override {}
  void ReadRoom(engine::BinaryReader&, int) override {}
};

}  // namespace zanthe
