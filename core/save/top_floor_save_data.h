#pragma once
// The top floor's room record: one "ever finished" flag per puzzle object.
// Body: int32 count, then per entry int32 magicObjectType and a one-byte bool isFinished.
#include <cstdint>
#include <vector>

#include "core/save/room_save_data.h"
#include "engine/base/text.h"

namespace zanthe {

// The puzzle objects of the top floor; stored as int32.
enum class TopFloorMagicObjectType : std::int32_t { None = 0, Cube = 1, TeaMachine = 2, FruitPot = 3 };
ENGINE_ENUM_NAMES(TopFloorMagicObjectType, {TopFloorMagicObjectType::None, "None"},
                  {TopFloorMagicObjectType::Cube, "Cube"},
                  {TopFloorMagicObjectType::TeaMachine, "TeaMachine"},
                  {TopFloorMagicObjectType::FruitPot, "FruitPot"})

class TopFloorSaveData final : public RoomSaveData {
 public:
  struct MagicObjectInfo {
    TopFloorMagicObjectType magicObjectType = TopFloorMagicObjectType::None;
    bool isFinished = false;
  };

  // One unfinished entry per puzzle object, in value order.
  TopFloorSaveData();

  std::vector<MagicObjectInfo> magicObjects;

  // The entry of that type, or null.
  MagicObjectInfo* GetInfo(TopFloorMagicObjectType magicObjectType);
  const MagicObjectInfo* GetInfo(TopFloorMagicObjectType magicObjectType) const;

  void WriteRoom(engine::BinaryWriter& writer) const override;
  // At most three entries are kept, matched by type; unknown types and surplus entries are
  // read and dropped. Entries the file lacks keep their defaults.
  void ReadRoom(engine::BinaryReader& reader, int version) override;
};

}  // namespace zanthe
