/*
 * Helpers for renderer parts: a search by exact object name that tests a parent before its
 * children, and a bounds union that skips renderers that are gone.
 */
#include "effects/monster_renderer.h"

#include "engine/object/game_object.h"

namespace zanthe {

engine::Transform* FindDepthFirst(engine::Transform* from, std::string_view name) {
  if (from == nullptr) return nullptr;
  if (from->gameObject()->name() == name) return from;
  for (int i = 0; i < from->childCount(); ++i) {
    if (engine::Transform* found = FindDepthFirst(from->GetChild(i), name)) return found;
  }
  return nullptr;
}

engine::Bounds CombinedBounds(const std::vector<engine::Handle<engine::Renderer>>& renderers) {
  engine::Bounds all;
  bool any = false;
  for (const auto& h : renderers) {
    const engine::Renderer* r = h.Get();
    if (r == nullptr) continue;
    if (any) {
      all.Encapsulate(r->bounds());
    } else {
      // Replaces the default bounds instead of growing them, which would pull the origin into the
      // union.
      all = r->bounds();
      any = true;
    }
  }
  return all;
}

}  // namespace zanthe
