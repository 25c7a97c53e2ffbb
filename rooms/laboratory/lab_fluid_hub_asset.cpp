/*
 * Turns the table's entries into heap-allocated data objects and registers them with the hub, on
 * wake-up or when the hub is first asked for. The hub is given raw pointers, while datas_ owns the
 * objects, so an entry must stay in datas_ for as long as the hub is used.
 */
#include "rooms/laboratory/lab_fluid_hub_asset.h"

namespace zanthe {

namespace {

template <class T>
std::unique_ptr<T> MakeData(const LabFluidHubAsset::FluidEntry& entry) {
  auto data = std::make_unique<T>(entry.name);
  data->labFluidComponentType = entry.labFluidComponentType;
  data->labMixResult = entry.labMixResult;
  return data;
}

}  // namespace

LabFluidDataHub* LabFluidHubAsset::hub() {
  if (!built_) Build();
  return &hub_;
}

void LabFluidHubAsset::Build() {
  built_ = true;
  auto base = MakeData<LabFluidData>(defaultFluidDataValues);
  hub_.defaultFluidDataValues = base.get();
  datas_.push_back(std::move(base));
  for (const FluidEntry& entry : fluidDatas) {
    auto data = MakeData<LabFluidData>(entry);
    hub_.AddBlueprint(data.get());
    // Moving the unique_ptr leaves the object where it is, so the pointer already handed to the
    // hub stays valid.
    datas_.push_back(std::move(data));
  }
  for (const FluidEntry& entry : specialMixes) {
    auto special = MakeData<LabFluidSpecialMixData>(entry);
    special->recipe = entry.recipe;
    special->matchOrder = entry.matchOrder;
    hub_.specialMixes.emplace_back(special.get());
    datas_.push_back(std::move(special));
  }
}

}  // namespace zanthe
