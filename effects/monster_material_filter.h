/*
 * Pairs one kind of treatment with the shared materials it applies to, as plain data that a
 * renderer part keeps in a list.
 */
#pragma once
// How a monster's renderer parts treat some of its shared materials.
#include <vector>

#include "engine/base/text.h"
#include "engine/render/material.h"

namespace zanthe {

enum class MonsterMaterilFilterEnum : int { None = 0, IgnoreParameterSetting = 1, Cacheable = 2, Switchable = 3 };
ENGINE_ENUM_NAMES(MonsterMaterilFilterEnum, {MonsterMaterilFilterEnum::None, "None"},
                  {MonsterMaterilFilterEnum::IgnoreParameterSetting, "IgnoreParameterSetting"},
                  {MonsterMaterilFilterEnum::Cacheable, "Cacheable"},
                  {MonsterMaterilFilterEnum::Switchable, "Switchable"})

struct MonsterMaterialFilter {
  MonsterMaterilFilterEnum filter = MonsterMaterilFilterEnum::None;
  std::vector<engine::Handle<engine::Material>> sharedMaterials;

  template <class V>
  void Visit(V& v) {
    // The visitor knows the fields by these string keys, not by their member names, so renaming a
    // member does not require a new key.
    v("filter", filter);
    v("sharedMaterials", sharedMaterials);
  }
};

}  // namespace zanthe
