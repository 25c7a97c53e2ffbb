/*
 * Reads a fluid asset's number from its name and tests a potion against a special recipe. For
 * unordered recipes IsMatch clears the found marks, then each IndexOf call claims one entry.
 */
#include "core/save/lab_fluid_data.h"

#include "engine/base/text.h"

namespace zanthe {

int LabFluidData::GetBlueprintID() const {
  const auto fallback = static_cast<int>(labFluidComponentType);
  const std::string& text = name();
  const std::size_t marker = text.find("Data_");
  if (marker == std::string::npos) return fallback;
  const std::size_t start = marker + 5;
  // "LabFluidData_12_Pink" gives 12. Without a closing "_" the combination is used.
  const std::size_t end = text.find('_', start + 1);
  if (end == std::string::npos) return fallback;
  const auto parsed = engine::ParseInt(std::string_view(text).substr(start, end - start));
  return parsed ? *parsed : fallback;
}

bool LabFluidSpecialMixData::IsMatch(const LabMix& mix) {
  // Resized whenever the recipe's length differs, so a changed recipe can never index past it.
  _found.assign(recipe.size(), false);
  // Equal lengths and one claim per entry make counts matter: recipe {Pink, Pink, Salt} rejects
  // {Pink, Salt, Salt}, as the second Salt finds no free entry.
  if (mix.mix.size() != recipe.size()) return false;
  for (std::size_t i = 0; i < mix.mix.size(); ++i) {
    const bool ok = matchOrder ? mix.mix[i] == recipe[i] : IndexOf(mix.mix[i]) >= 0;
    if (!ok) return false;
  }
  return true;
}

int LabFluidSpecialMixData::IndexOf(LabFluidComponentType type) {
  if (_found.size() != recipe.size()) _found.assign(recipe.size(), false);
  for (std::size_t i = 0; i < recipe.size(); ++i) {
    if (!_found[i] && recipe[i] == type) {
      _found[i] = true;
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace zanthe
