#pragma once
// The name lookup of an effect group: entry names lower-cased, so any mix of cases finds the
// same entry. A second entry whose name differs only in case is refused with an error and gets
// no copies; the first one stays.
#include <map>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/object/transform.h"

namespace zanthe::effect_dictionary {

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

// The pool size to build: at least one copy (a pool of none cannot play), said once.
inline int PoolSize(int poolAmount, const std::string& effectName) {
  if (poolAmount >= 1) return poolAmount;
  engine::Debug::LogError("effects: the pool of '" + effectName + "' has size " + std::to_string(poolAmount) +
                          "; it gets 1 copy");
  return 1;
}

}  // namespace zanthe::effect_dictionary
