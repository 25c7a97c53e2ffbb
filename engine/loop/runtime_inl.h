/*
 * Walks the scenes' object trees depth-first, parent before children, and gathers the components
 * found on the way.
 */
#pragma once
// Template members of Runtime that need the object types.
#include "engine/object/game_object.h"
#include "engine/object/scene.h"

namespace engine {

template <class F>
void Runtime::ForEachObject(bool includeInactive, F&& f) const {
  auto walk = [&](auto& self, GameObject& g) -> void {
    // Returning here skips the whole subtree, so a destroyed object hides its children even when
    // inactive ones are included.
    if (g.IsDestroyed() || (!includeInactive && !g.activeInHierarchy())) return;
    f(g);
    for (std::size_t i = 0; i < g.children().size(); ++i) self(self, *g.children()[i]);
  };
  for (const auto& scene : scenes_) {
    for (GameObject* root : scene->GetRootGameObjects()) walk(walk, *root);
  }
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachObject(includeInactive, [&](GameObject& g) { g.GetComponents(out); });
  return out;
}

}  // namespace engine
