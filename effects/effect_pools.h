#pragma once
// What the particle and trail pools share: the groups' name lookup and the making of copies.
// Entry names are lower-cased, so any mix of cases finds the same entry. A second entry whose
// name differs only in case is refused with an error and gets no copies; the first one stays.
#include <map>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/scene/template_asset.h"

namespace zanthe::effect_pools {

template <class Entry>
std::map<std::string, std::size_t> Build(std::vector<Entry>& entries, engine::Transform* parent, const std::string& group) {
  std::map<std::string, std::size_t> byName;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string key = engine::ToLower(entries[i].effectName);
    if (!byName.emplace(key, i).second) {
      engine::Debug::LogError(group + ": a second effect is named '" + entries[i].effectName + "'; it is left out");
      continue;
    }
    entries[i].Init(parent);
  }
  return byName;
}

template <class Entry>
Entry* Find(std::vector<Entry>& entries, const std::map<std::string, std::size_t>& byName, const std::string& name) {
  const auto it = byName.find(engine::ToLower(name));
  return it == byName.end() ? nullptr : &entries[it->second];
}

// poolAmount copies of the template under the parent, each at the template's own rotation in
// the world. A pool of no copies could not play: it gets one, said once. No template: said, and
// none.
std::vector<engine::GameObject*> MakeCopies(const engine::Template* original, engine::Transform* parent, int poolAmount,
                                            const std::string& effectName);

}  // namespace zanthe::effect_pools
