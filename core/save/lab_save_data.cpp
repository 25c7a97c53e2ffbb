/*
 * Moves the laboratory's state between live LabMix objects, plain lists of components and the
 * binary save body. UpdateMixesInfo copies live mixes into records and WriteRoom streams them;
 * ReadRoom refills the records and the getters rebuild mixes from them on request. WriteMix and
 * ReadMix share one record layout, and the stream carries no field tags, so a change to a writer
 * needs the same change, in the same order, in its reader.
 */
#include "core/save/lab_save_data.h"

#include <algorithm>
#include <string>

#include "core/save/application_data_manager.h"
#include "engine/base/log.h"

namespace zanthe {
namespace {

// Limits both the balloon list and the component list inside each mix when reading.
constexpr std::int32_t kBound =
    ApplicationDataManager::MAGIC_NUMBER_TO_CLAMP_ARRAY_READING_IN_CASE_OF_DATA_CORRUPTION;

}  // namespace

LabSaveData::MixInfo::MixInfo(const LabMix* mix) : MixInfo() {
  if (mix != nullptr) mixItems = mix->mix;
}

// A new record starts with two Cyan values as the last applied mix, while the balloon list and the
// flask start empty.
LabSaveData::LabSaveData()
    : _lastAppliedMix{LabFluidComponentType::Cyan, LabFluidComponentType::Cyan} {}

void LabSaveData::WriteRoom(engine::BinaryWriter& writer) const {
  writer.WriteBool(_isDoingTableTutorial);
  writer.WriteBool(_isDoingThrowingStationTutorial);
  writer.WriteInt32(static_cast<std::int32_t>(_mixes.size()));
  for (const MixInfo& info : _mixes) WriteMix(writer, info);
  WriteMix(writer, _lastAppliedMix);
  WriteMix(writer, _flaskMix);
}

void LabSaveData::ReadRoom(engine::BinaryReader& reader, int) {
  _isDoingTableTutorial = reader.ReadBool();
  _isDoingThrowingStationTutorial = reader.ReadBool();
  const std::int32_t count = reader.ReadInt32();
  // A throw here comes after both flags were replaced but before the mixes are touched.
  if (count < 0) throw SaveDataError("Negative balloon count " + std::to_string(count));
  _mixes.clear();
  // The cap keeps a corrupt count from reserving a huge block.
  _mixes.reserve(static_cast<std::size_t>(std::min(count, kBound)));
  save_reading::ReadBounded(count, kBound, [&](bool keep) {
    // The record is parsed before keep is tested: with a count of 50 and a bound of 42, the last 8
    // are consumed and discarded, so _lastAppliedMix starts at its own bytes.
    MixInfo info = ReadMix(reader);
    if (keep) _mixes.push_back(std::move(info));
  });
  _lastAppliedMix = ReadMix(reader);
  _flaskMix = ReadMix(reader);
}

void LabSaveData::UpdateMixesInfo(const LabMix* lastAppliedMix, const LabMix* flaskMix,
                                  std::span<const LabMix* const> labMixes) {
  _lastAppliedMix = MixInfo(lastAppliedMix);
  _flaskMix = MixInfo(flaskMix);
  _mixes.clear();
  for (const LabMix* mix : labMixes) _mixes.emplace_back(mix);
}

std::vector<LabMix> LabSaveData::GetSavedMixes() const {
  std::vector<LabMix> result;
  result.reserve(_mixes.size());
  for (const MixInfo& info : _mixes) result.push_back(Rebuild(info));
  return result;
}

LabMix LabSaveData::GetLastAppliedMix() const { return Rebuild(_lastAppliedMix); }

LabMix LabSaveData::GetFlaskMix() const { return Rebuild(_flaskMix); }

void LabSaveData::WriteMix(engine::BinaryWriter& writer, const MixInfo& info) {
  writer.WriteInt32(static_cast<std::int32_t>(info.mixItems.size()));
  for (LabFluidComponentType item : info.mixItems) writer.WriteInt32(static_cast<std::int32_t>(item));
}

LabSaveData::MixInfo LabSaveData::ReadMix(engine::BinaryReader& reader) {
  MixInfo info;
  // Counted over the whole list so that a mix gives at most one warning; surplus values are not
  // counted.
  int dropped = 0;
  save_reading::ReadBounded(reader.ReadInt32(), kBound, [&](bool keep) {
    const std::int32_t value = reader.ReadInt32();
    if (!keep) return;
    // The game writes only the seven members; anything else would poison the identifier.
    if (IsLabFluidComponent(value)) {
      info.mixItems.push_back(static_cast<LabFluidComponentType>(value));
    } else {
      ++dropped;
    }
  });
  if (dropped > 0) {
    engine::Debug::LogWarning("Laboratory save: dropped " + std::to_string(dropped) +
                              " unknown fluid component value(s)");
  }
  return info;
}

LabMix LabSaveData::Rebuild(const MixInfo& info) {
  LabMix mix;
  // Values go in oldest first, so that the mix's own limit pushes out the oldest.
  for (LabFluidComponentType item : info.mixItems) mix.Add(item);
  return mix;
}

}  // namespace zanthe
