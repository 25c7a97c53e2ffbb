#pragma once
// Shared by the draggers: finding the drag interfaces on an object and calling them. Handles
// are kept so that a hook on an object destroyed mid-drag is skipped, never called.
#include <vector>

#include "engine/base/object.h"
#include "engine/object/game_object.h"
#include "kits/drag/i_draggable.h"

namespace zanthe {

// Replaces `out` with the T components of `object`, or of `fallback` when `object` has none.
template <class T>
void CollectFromObjectOr(const engine::GameObject* object, const engine::GameObject* fallback,
                         std::vector<engine::Handle<T>>& out) {
  out.clear();
  for (const engine::GameObject* from : {object, fallback}) {
    if (from == nullptr) continue;
    for (const auto& c : from->components()) {
      if (T* t = engine::ComponentCast<T>(c.get())) out.emplace_back(t);
    }
    if (!out.empty()) return;
  }
}

// Each live control in order, each given the previous one's result.
inline engine::Vector3 LimitDragPosition(const std::vector<engine::Handle<IDraggableExtraControl>>& limits,
                                         engine::Vector3 position) {
  for (const auto& limit : limits) {
    if (IDraggableExtraControl* l = limit.Get()) position = l->LimitDraggerPosition(position);
  }
  return position;
}

template <void (IDraggable::*Hook)(engine::Vector3, ObjectDragger*)>
void CallDragHook(const std::vector<engine::Handle<IDraggable>>& draggables, engine::Vector3 position,
                  ObjectDragger* dragger) {
  // Indexed: a hook may end the drag and clear the list.
  for (std::size_t i = 0; i < draggables.size(); ++i) {
    if (IDraggable* d = draggables[i].Get()) (d->*Hook)(position, dragger);
  }
}

inline void CallDragStart(const std::vector<engine::Handle<IDraggable>>& d, engine::Vector3 p, ObjectDragger* o) {
  CallDragHook<&IDraggable::OnDragStart>(d, p, o);
}
inline void CallDragUpdate(const std::vector<engine::Handle<IDraggable>>& d, engine::Vector3 p, ObjectDragger* o) {
  CallDragHook<&IDraggable::OnDragUpdate>(d, p, o);
}
inline void CallDragEnd(const std::vector<engine::Handle<IDraggable>>& d, engine::Vector3 p, ObjectDragger* o) {
  CallDragHook<&IDraggable::OnDragEnd>(d, p, o);
}

// Destroys a dragger's own object when it still exists and an engine runs.
void DestroyDraggerObject(const engine::Handle<engine::GameObject>& go);

}  // namespace zanthe
