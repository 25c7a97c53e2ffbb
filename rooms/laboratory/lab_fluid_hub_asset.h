#pragma once
// The laboratory's fluid table as a data file: the base result, the contribution of each
// component combination and the special recipes, built into the hub the mixing controller reads.
#include <memory>
#include <string>
#include <vector>

#include "core/save/lab_fluid_data.h"
#include "engine/scene/data_asset.h"

namespace zanthe {

class LabFluidHubAsset : public engine::DataAsset {
  ENGINE_OBJECT(LabFluidHubAsset, engine::DataAsset)

 public:
  struct FluidEntry {
    std::string name;
    LabFluidComponentType labFluidComponentType = LabFluidComponentType::Pink;
    std::vector<LabFluidComponentType> recipe;  // special recipes only
    bool matchOrder = false;
    LabMixResult labMixResult;

    template <class V>
    void Visit(V& v) {
      v("name", name);
      v("labFluidComponentType", labFluidComponentType);
      v("recipe", recipe);
      v("matchOrder", matchOrder);
      v("labMixResult", labMixResult);
    }
  };

  FluidEntry defaultFluidDataValues;
  std::vector<FluidEntry> fluidDatas;
  std::vector<FluidEntry> specialMixes;

  template <class V>
  void Visit(V& v) {
    v("defaultFluidDataValues", defaultFluidDataValues);
    v("fluidDatas", fluidDatas);
    v("specialMixes", specialMixes);
  }

  // Built on the first request (the file's entries, in file order).
  LabFluidDataHub* hub();

 protected:
  void Awake() override { Build(); }

 private:
  void Build();

  bool built_ = false;
  LabFluidDataHub hub_{"LabFluidDataHub"};
  std::vector<std::unique_ptr<LabFluidData>> datas_;
};

}  // namespace zanthe
