#pragma once
// The common part of the four room records of the save file: an int32 id, then the room's own
// body. Readers throw on bad data (engine::EndOfStreamError for data that runs short,
// SaveDataError for a value the format does not allow); the save manager catches both.
#include <cstdint>
#include <stdexcept>

#include "engine/platform/binary_stream.h"

namespace zanthe {

class SaveDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RoomSaveData {
 public:
  // 0 in a new record, otherwise the value last read from the file.
  std::int32_t id = 0;

  virtual ~RoomSaveData() = default;

  virtual void Write(engine::BinaryWriter& writer) const {
    writer.WriteInt32(id);
    WriteRoom(writer);
  }
  virtual void Read(engine::BinaryReader& reader, int version) {
    id = reader.ReadInt32();
    ReadRoom(reader, version);
  }

  virtual void WriteRoom(engine::BinaryWriter& writer) const = 0;
  virtual void ReadRoom(engine::BinaryReader& reader, int version) = 0;

 protected:
  RoomSaveData() = default;
  RoomSaveData(const RoomSaveData&) = default;
  RoomSaveData& operator=(const RoomSaveData&) = default;
  RoomSaveData(RoomSaveData&&) = default;
  RoomSaveData& operator=(RoomSaveData&&) = default;
};

namespace save_reading {

// Reads `count` records where only the first `bound` are kept: readOne(keep) reads one record
// and stores it when keep is set. A surplus record is still read, so the fields after the list
// come from their own bytes; a count of 0 or less reads nothing. Every record takes at least
// one byte, so a hostile count ends at the end of the data.
template <class ReadOne>
void ReadBounded(std::int32_t count, std::int32_t bound, ReadOne&& readOne) {
  for (std::int32_t i = 0; i < count; ++i) readOne(i < bound);
}

}  // namespace save_reading

}  // namespace zanthe
