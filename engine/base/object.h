#pragma once
// The root of everything the engine owns: instance id (never reused), name, run-time type,
// and a slot in the object table that weak handles resolve through.
#include <cstdint>
#include <string>

#include "engine/base/type_info.h"

namespace engine {

using InstanceId = std::int32_t;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  static const TypeInfo& StaticType();
  virtual const TypeInfo& GetType() const { return StaticType(); }

  InstanceId GetInstanceID() const { return id_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // True from the moment Destroy is asked for: handles read empty at once.
  bool IsDestroyed() const { return destroyed_; }

  // Deferred to the end of the current frame phase (objects: the whole subtree).
  static void Destroy(Object* object);

  std::uint32_t slotIndex() const { return slot_; }
  std::uint32_t slotGeneration() const { return generation_; }

 protected:
  explicit Object(std::string name = {});

 private:
  friend class Runtime;
  friend class GameObject;
  void MarkDestroyed() { destroyed_ = true; }

  std::string name_;
  InstanceId id_;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
  bool destroyed_ = false;
};

namespace detail {
// Resolves a handle: the object if the slot still holds the same generation, else null.
Object* LookupObject(std::uint32_t slot, std::uint32_t generation);
}  // namespace detail

// A weak reference that reads empty once its object is destroyed (or pending destruction).
// T may be an Object type or an interface implemented by one.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { Assign(target); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : slot_(other.slot_), generation_(other.generation_) {}

  T* Get() const {
    if (generation_ == 0) return nullptr;
    Object* o = detail::LookupObject(slot_, generation_);
    if (o == nullptr || o->IsDestroyed()) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(o);
    } else {
      return dynamic_cast<T*>(o);
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() { slot_ = 0, generation_ = 0; }

  // Identity, not liveness: a handle to a destroyed object still equals its old copies.
  template <class U>
  bool operator==(const Handle<U>& other) const {
    return slot_ == other.slot_ && generation_ == other.generation_;
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool Refers(const Object* object) const {
    return object != nullptr && slot_ == object->slotIndex() && generation_ == object->slotGeneration();
  }

 private:
  template <class U>
  friend class Handle;

  void Assign(T* target) {
    if (target == nullptr) return;
    const Object* o;
    if constexpr (std::is_base_of_v<Object, T>) {
      o = target;
    } else {
      o = dynamic_cast<const Object*>(target);
    }
    if (o == nullptr) return;
    slot_ = o->slotIndex();
    generation_ = o->slotGeneration();
  }

  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// False for null and for an object whose Destroy has been asked for (it stays in memory until
// the end of the current frame phase). Only for a pointer taken within the current call: a
// pointer kept longer may outlive its object, so keep a Handle instead.
inline bool IsAlive(const Object* o) { return o != nullptr && !o->IsDestroyed(); }

}  // namespace engine
