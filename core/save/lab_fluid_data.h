#pragma once
// The laboratory's fluid table: what each component combination contributes to a mix result,
// the special recipes that override it, and the hub that holds them. All editor data.
#include <string>
#include <string_view>
#include <vector>

#include "core/save/lab_mix.h"
#include "core/save/lab_mix_result.h"
#include "framework/pool/blueprint.h"

namespace zanthe {

class LabFluidData : public Blueprint, public IAutomaticBlueprint {
  ENGINE_OBJECT(LabFluidData, Blueprint)

 public:
  explicit LabFluidData(std::string name = {}) : Blueprint(std::move(name)) {}

  // One flag or several OR-ed together.
  LabFluidComponentType labFluidComponentType = LabFluidComponentType::Pink;
  // What this combination contributes to a mix result.
  LabMixResult labMixResult;

  // The number after "Data_" in the asset's name (up to the next "_"), else the combination.
  int GetBlueprintID() const override;

  template <class V>
  void Visit(V& v) {
    v("labFluidComponentType", labFluidComponentType);
    v("labMixResult", labMixResult);
  }
};

class LabFluidSpecialMixData : public LabFluidData {
  ENGINE_OBJECT(LabFluidSpecialMixData, LabFluidData)

 public:
  explicit LabFluidSpecialMixData(std::string name = {}) : LabFluidData(std::move(name)) {}

  std::vector<LabFluidComponentType> recipe;
  // True: equal entry by entry; false: the same components with the same counts, any order.
  bool matchOrder = false;

  bool IsMatch(const LabMix& mix);
  // The first recipe position holding type that is not yet marked found, which it then marks;
  // -1 when there is none.
  int IndexOf(LabFluidComponentType type);

  template <class V>
  void Visit(V& v) {
    LabFluidData::Visit(v);
    v("recipe", recipe);
    v("matchOrder", matchOrder);
  }

 private:
  std::vector<bool> _found;  // scratch, one per recipe entry
};

using LabFluidDataHubBase = BlueprintHub<LabFluidData>;

class LabFluidDataHub : public LabFluidDataHubBase {
  ENGINE_OBJECT(LabFluidDataHub, LabFluidDataHubBase)

 public:
  static constexpr std::string_view PATH =
      "Assets/ScriptableObjects/Laboratory/LabFluidDataHub.asset";
  static constexpr std::string_view BLUEPRINT_PATH = "Assets/ScriptableObjects/Laboratory/LabFluids";

  explicit LabFluidDataHub(std::string name = {}) : LabFluidDataHubBase(std::move(name)) {}

  // The base of every mix result.
  engine::Handle<LabFluidData> defaultFluidDataValues;
  // In priority order.
  std::vector<engine::Handle<LabFluidSpecialMixData>> specialMixes;

  std::string GetBlueprintPath() const override { return std::string(BLUEPRINT_PATH); }
  std::string GetHubPath() const override { return std::string(PATH); }

  template <class V>
  void Visit(V& v) {
    LabFluidDataHubBase::Visit(v);
    v("defaultFluidDataValues", defaultFluidDataValues);
    v("specialMixes", specialMixes);
  }
};

}  // namespace zanthe
