#pragma once
// A component lives on exactly one GameObject, which owns it.
#include <unordered_map>
#include <vector>

#include "engine/base/object.h"

namespace engine {

class GameObject;
class Transform;

// Original object -> its copy (objects and components of a subtree being copied).
using RemapTable = std::unordered_map<const Object*, Object*>;

class Component : public Object {
  ENGINE_OBJECT(Component, Object)

 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // The object's own active flag, copied here whenever it changes: a pass over components reads
  // it without loading the object.
  bool gameObjectActiveSelf() const { return objectActiveSelf_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  bool CompareTag(std::string_view tag) const;

  // Instantiate of a live object, on each copied component once the whole subtree is copied
  // and its references remapped, before the copy wakes: takes what the original holds beyond
  // its declared fields (state set at run time), so that the copy owns its own and does not
  // lean on the original's. `original` is of the same class; `copies` maps the subtree's
  // objects and components to their copies.
  virtual void CopyLiveStateFrom(const Component& original, const RemapTable& copies) {
    (void)original;
    (void)copies;
  }

 protected:
  Component() = default;

  // Behaviours and other components with an enabled switch override this.
  virtual bool IsEnabledComponent() const { return true; }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class Behaviour;
  bool objectActiveSelf_ = true;  // first two: they fit in the padding at the end of Object
  bool isBehaviour_ = false;      // set by Behaviour: the runtime's passes test it without a cast
  GameObject* gameObject_ = nullptr;
};

// Type test used by every query: the run-time type for engine types, dynamic_cast for interfaces.
template <class T>
T* ComponentCast(Component* c) {
  if (c == nullptr || c->IsDestroyed()) return nullptr;
  if constexpr (requires { T::StaticType(); }) {
    return c->GetType().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace engine
