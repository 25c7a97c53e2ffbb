#pragma once
// A component lives on exactly one GameObject, which owns it.
#include <vector>

#include "engine/base/object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
  ENGINE_OBJECT(Component, Object)

 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  bool CompareTag(std::string_view tag) const;

  // Instantiate of a live object, on each copied component after its declared fields were
  // copied and before the copy wakes: takes what the original holds beyond those fields (state
  // set at run time), so that the copy owns its own and does not lean on the original's.
  // `original` is of the same class.
  virtual void CopyLiveStateFrom(const Component& original) { (void)original; }

 protected:
  Component() = default;

  // Behaviours and other components with an enabled switch override this.
  virtual bool IsEnabledComponent() const { return true; }

 private:
  friend class GameObject;
  friend class Runtime;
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
