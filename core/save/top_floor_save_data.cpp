/*
 * Keeps a finished flag per puzzle object and streams the flags as pairs of type and bool. The
 * constructor lays down the entries, and ReadRoom looks each stored type up through GetInfo and
 * changes only its flag. Loading therefore neither adds nor reorders entries.
 */
#include "core/save/top_floor_save_data.h"

#include "core/save/achievements.h"

namespace zanthe {

TopFloorSaveData::TopFloorSaveData() {
  magicObjects = {{TopFloorMagicObjectType::Cube, false},
                  {TopFloorMagicObjectType::TeaMachine, false},
                  {TopFloorMagicObjectType::FruitPot, false}};
}

TopFloorSaveData::MagicObjectInfo* TopFloorSaveData::GetInfo(TopFloorMagicObjectType type) {
  for (MagicObjectInfo& info : magicObjects) {
    if (info.magicObjectType == type) return &info;
  }
  return nullptr;
}

const TopFloorSaveData::MagicObjectInfo* TopFloorSaveData::GetInfo(
    TopFloorMagicObjectType type) const {
  for (const MagicObjectInfo& info : magicObjects) {
    if (info.magicObjectType == type) return &info;
  }
  return nullptr;
}

void TopFloorSaveData::WriteRoom(engine::BinaryWriter& writer) const {
  writer.WriteInt32(static_cast<std::int32_t>(magicObjects.size()));
  for (const MagicObjectInfo& info : magicObjects) {
    writer.WriteInt32(static_cast<std::int32_t>(info.magicObjectType));
    writer.WriteBool(info.isFinished);
  }
}

void TopFloorSaveData::ReadRoom(engine::BinaryReader& reader, int) {
  const std::int32_t count = reader.ReadInt32();
  save_reading::ReadBounded(count, Achievements::TOTAL_PUZZLES_COUNT, [&](bool keep) {
    // The enum has a fixed int32 base, so an unknown number is still a valid value; GetInfo then
    // returns null and the pair is ignored. If a type occurs twice among the kept pairs, the later
    // flag wins.
    const auto type = static_cast<TopFloorMagicObjectType>(reader.ReadInt32());
    const bool finished = reader.ReadBool();
    if (!keep) return;
    if (MagicObjectInfo* info = GetInfo(type)) info->isFinished = finished;
  });
}

}  // namespace zanthe
