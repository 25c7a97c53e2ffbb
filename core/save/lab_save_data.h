#pragma once
// The laboratory's room record: the two tutorial flags, the mixes of the balloons on the rail,
// the mix last applied to the monster and the flask's mix.
// Body: bool table tutorial, bool throwing-station tutorial, int32 n + n mix records, then the
// last applied and the flask mix records; a mix record is int32 count + count int32 values.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "core/save/lab_mix.h"
#include "core/save/room_save_data.h"

namespace zanthe {

class LabSaveData final : public RoomSaveData {
 public:
  struct MixInfo {
    std::vector<LabFluidComponentType> mixItems;  // oldest first

    MixInfo() { mixItems.reserve(LabMix::MAX_MIX_COUNT); }
    // A copy of the mix's list; a null mix gives an empty record.
    explicit MixInfo(const LabMix* mix);
    MixInfo(std::initializer_list<LabFluidComponentType> items) : mixItems(items) {}

    bool operator==(const MixInfo&) const = default;
  };

  LabSaveData();

  void WriteRoom(engine::BinaryWriter& writer) const override;
  // Lists keep at most 42 entries (surplus entries are read and dropped). A negative balloon
  // count is an error; a negative value count is an empty mix. Values that are not one of the
  // seven components are dropped with a warning.
  void ReadRoom(engine::BinaryReader& reader, int version) override;

  // Null pointers give empty records.
  void UpdateMixesInfo(const LabMix* lastAppliedMix, const LabMix* flaskMix,
                       std::span<const LabMix* const> labMixes);
  // Each record rebuilt by adding its values one by one, so only the newest five remain.
  std::vector<LabMix> GetSavedMixes() const;
  LabMix GetLastAppliedMix() const;
  LabMix GetFlaskMix() const;

  bool IsDoingTableTutorial() const { return _isDoingTableTutorial; }
  void IsDoingTableTutorial(bool doing) { _isDoingTableTutorial = doing; }
  bool IsDoingThrowingTutorial() const { return _isDoingThrowingStationTutorial; }
  void IsDoingThrowingTutorial(bool doing) { _isDoingThrowingStationTutorial = doing; }

  const std::vector<MixInfo>& mixes() const { return _mixes; }
  const MixInfo& lastAppliedMix() const { return _lastAppliedMix; }
  const MixInfo& flaskMix() const { return _flaskMix; }

 private:
  static void WriteMix(engine::BinaryWriter& writer, const MixInfo& info);
  static MixInfo ReadMix(engine::BinaryReader& reader);
  static LabMix Rebuild(const MixInfo& info);

  bool _isDoingTableTutorial = true;
  bool _isDoingThrowingStationTutorial = true;
  std::vector<MixInfo> _mixes;
  MixInfo _lastAppliedMix;
  MixInfo _flaskMix;
};

}  // namespace zanthe
